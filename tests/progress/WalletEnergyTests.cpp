// Wallet, energy regeneration on the game clock, inventory, characters and the account level.
#include <gtest/gtest.h>

#include "AccountTestSupport.hpp"
#include "progress/SaveRecordJson.hpp"

namespace qm::test {
namespace {

class LiveAccountTest : public AccountTest {
protected:
    // Both logs are emptied after the sign-in, so the tests count only requests and top bar calls
    // they cause themselves.
    void SetUp() override {
        AccountTest::SetUp();
        ASSERT_TRUE(SignIn());
        server.requests.clear();
        services.calls.clear();
    }
};

TEST_F(LiveAccountTest, SpendsAboveTheBalanceChangeNothingAndAddsDoNotCap) {
    struct Case {
        int64_t balance;
        int32_t amount;
        int64_t expect;
    };
    // Spending 500 from 300 is refused as a whole, not cut to 0, while 500 from 500 is allowed.
    // The third case ends above the limit of 99,999,999 that the overflow check uses, so adding
    // does not enforce it.
    for (const Case c : {Case{300, -500, 300}, Case{500, -500, 0}, Case{99'999'000, 2000, 100'001'000}, Case{0, 0, 0}}) {
        account->_inGameData_Normal._iGold = c.balance;
        account->UseGold(c.amount);
        EXPECT_EQ(account->GetTotalGold(), c.expect) << c.balance << " " << c.amount;
        account->_inGameData_Normal._iCash = c.balance;
        account->UseCash_NoUI(c.amount);
        EXPECT_EQ(account->GetTotalCash(), c.expect);
    }
    EXPECT_TRUE(services.calls.empty()) << "no top bar outside the lobby";
    // In the lobby the plain methods report the change, not the new balance, to the top bar; the
    // _NoUI variant changes the gold silently.
    services.lobby = true;
    account->UseGold(5);
    account->UseCash(1);
    account->UseGold_NoUI(1);
    EXPECT_EQ(services.calls, (std::vector<std::string>{"gold 5", "cash 1"}));

    account->_inGameData_Normal._iGold = 99'999'990;
    EXPECT_EQ(account->IsOverCountCheck_Gold(9), 0);
    // 99,999,990 + 15 = 100,000,005, which is 6 above 99,999,999. The check returns the excess,
    // and 0 when the amount fits.
    EXPECT_EQ(account->IsOverCountCheck_Gold(15), 6);
    // Purchased cash is kept in a field of its own but counts towards the limit, as the next check
    // shows.
    account->PurchaseCash_NoUI(50);
    EXPECT_EQ(account->GetInGameData_Normal()._iCash_Purchase, 50);
    EXPECT_EQ(account->IsOverCountCheck_Cash(999'999), 1 + 50) << "1 from UseCash, 50 purchased";
}

// Unlike gold, energy is not refused when too much is spent: 2 - 3 ends at 0. Additions stop at
// 99, well above the 5 shown as the maximum in "99/5".
TEST_F(LiveAccountTest, EnergyIsClampedBetweenZeroAndItsCap) {
    account->_inGameData_Energy._iEnergy = 2;
    account->UseEnergy(-3);
    EXPECT_EQ(account->GetInGameData_Energy()._iEnergy, 0);
    account->_inGameData_Energy._iEnergy = 5;
    services.lobby = true;
    account->UseEnergy(200);
    EXPECT_EQ(account->GetInGameData_Energy()._iEnergy, 99);
    EXPECT_EQ(services.calls, std::vector<std::string>{"99/5"});
}

TEST_F(LiveAccountTest, EnergyRegeneratesOnTheGameClock) {
    auto& energy = account->_inGameData_Energy;
    // Stamps are written relative to the game clock, which stands still during the table, so they
    // can be compared as exact text.
    const auto ago = [&](double seconds) { return AccountClock::Write(Now().AddSeconds(-seconds)); };
    struct Case {
        int32_t energy;
        std::string stamp;
        int32_t expectEnergy;
        std::string expectStamp;
        std::size_t uploads;
    };
    const std::vector<Case> cases = {
        {2, ago(6000), 4, ago(1200), 1},               // two points, 1,200 s carry over
        {4, ago(3 * 3600), 5, "", 1},                  // full: the stamp is cleared
        {7, ago(10), 7, "", 1},                        // above the maximum: stamp cleared
        {7, "", 7, "", 0},                             // nothing to do
        {2, "", 2, AccountClock::Write(Now()), 1},      // regeneration starts now
        {3, ago(2399), 3, ago(2399), 0},               // not a full period yet
    };
    // One point takes 2,400 s. After 6,000 s two points are due and the stamp moves on by 4,800 s,
    // which keeps the remaining 1,200 s. After 10,800 s four are due, but regeneration stops at 5.
    // A change of energy or stamp is uploaded; a call that changes neither sends nothing.
    for (const auto& c : cases) {
        server.requests.clear();
        energy._iEnergy = c.energy;
        energy._strUseEnergyTime = c.stamp;
        account->AutoChargeEnergy();
        EXPECT_EQ(energy._iEnergy, c.expectEnergy) << c.energy << " " << c.stamp;
        EXPECT_EQ(energy._strUseEnergyTime, c.expectStamp) << c.energy << " " << c.stamp;
        ASSERT_EQ(server.requests.size(), c.uploads) << c.energy << " " << c.stamp;
        if (c.uploads) {
            EXPECT_EQ(server.TypesOf(0), "1");
        }
    }

    // Frame after frame on the clock: one point per 2,400 s, no upload in between.
    server.requests.clear();
    energy._iEnergy = 3;
    energy._strUseEnergyTime.clear();
    // This first call only sets the missing stamp, which is uploaded, so the count is taken after
    // it.
    account->AutoChargeEnergy();
    std::size_t uploads = server.requests.size();
    for (int minute = 1; minute <= 40; ++minute) {
        clock->AdvanceSeconds(60);
        account->AutoChargeEnergy();
        // At minute 39 only 2,340 s have passed; the point and its upload come with minute 40.
        if (minute < 40) {
            EXPECT_EQ(server.requests.size(), uploads) << minute;
        }
    }
    EXPECT_EQ(energy._iEnergy, 4);
    EXPECT_EQ(server.requests.size(), uploads + 1);
    const auto uploaded = nlohmann::json::parse(server.requests.back().items[0].data);
    EXPECT_EQ(uploaded["_iEnergy"], 4) << "the upload carries the mirror's energy";
}

TEST_F(LiveAccountTest, MaterialsStackByNumberAndEquipmentIsSharedWithTheNewList) {
    auto& mats = account->GetGameData_Inven_Mat();
    // Looking up a material that is not held adds an entry with count 0 and returns that very
    // object, so a lookup can change the list.
    auto key = account->FindGameData_Inven_Mat("43003");
    EXPECT_EQ(key->_iCount, 0);
    ASSERT_EQ(mats.size(), 1u);
    EXPECT_EQ(mats[0], key);
    account->AddGameData_Inven_Mat(InGameData_Mat_Info::Create("42002", 10));
    account->AddGameData_Inven_Mat(InGameData_Mat_Info::Create("42002", 5));
    EXPECT_EQ(account->FindGameData_Inven_Mat("42002")->_iCount, 15);
    EXPECT_EQ(mats.size(), 2u);
    EXPECT_EQ(account->GetGameData_Inven_Mat_Upgrade().size(), 1u);
    EXPECT_EQ(account->IsOverCountCheck_Material("42002", 9984), 0);
    // 15 held + 9,990 = 10,005, which is 6 above the limit of 9,999; 9,984 more would just fit.
    EXPECT_EQ(account->IsOverCountCheck_Material("42002", 9990), 6);
    // The argument has the same number and count but is another object, so nothing is removed.
    account->DeleteGameData_Inven_Mat(InGameData_Mat_Info::Create("42002", 15));
    EXPECT_EQ(mats.size(), 2u) << "only that very entry is removed";

    auto sword = InGameData_Equip_Info::Create("41010102", *account->Tables());
    ASSERT_TRUE(sword);
    EXPECT_EQ(sword->_iClass, 2);
    EXPECT_EQ(sword->_iLv, 1);
    EXPECT_FALSE(InGameData_Equip_Info::Create("00000000", *account->Tables()));
    account->AddGameData_Inven_Equip(sword);
    EXPECT_EQ(account->GetSaveLocalData_Etc()->_listNewEquip.back(), sword);
    // The inventory, the new list and this pointer share one object, so a change made here appears
    // in the next upload without another call.
    sword->_iLv = 4;
    const auto part = nlohmann::json::parse(account->GetSaveGameData(SaveDataType::INVEN).data);
    EXPECT_EQ(part["_listSaveData_Equip"].size(), 2u);
    EXPECT_EQ(part["_listSaveData_Equip"][1]["_iLv"], 4);
    EXPECT_EQ(account->GetSaveGameData(SaveDataType::INVEN), account->GetSaveGameData(SaveDataType::INVEN));
    EXPECT_EQ(account->GetSaveGameData(SaveDataType::LOCAL_ETC), (SetGameDataInfo2{"12", ""}));
    // With two pieces held, adding none is still within the limit and adding one is over it.
    account->_iLimitEquip = 2;
    EXPECT_FALSE(account->IsOverCountCheck_Equip(0));
    EXPECT_TRUE(account->IsOverCountCheck_Equip(1));
    account->DeleteGameData_Inven_Equip(sword);
    EXPECT_EQ(account->GetGameData_Inven_Equip().size(), 1u);

    auto hero = account->FindSaveData_Server_Inven_Char("10002");
    ASSERT_TRUE(hero);
    // This character is already held, and adding it again must not create a second entry.
    account->AddSaveData_Inven_Character(hero);
    account->AddSaveData_Inven_Character(InGameData_Character_Info::Create("10001"));
    EXPECT_EQ(account->GetSaveData_Server_Inven_Char().size(), 2u);
    EXPECT_EQ(account->FindSaveData_Server_Inven_Char("10001")->_iLv, 1);
    EXPECT_FALSE(account->FindSaveData_Server_Inven_Char("10009"));
    ASSERT_TRUE(LookupContext::GetCharacterInUse());
    EXPECT_EQ(LookupContext::GetCharacterInUse()->number, "10002");
}

TEST_F(LiveAccountTest, LevelFollowsTheExperienceAndStopsAtTheTop) {
    // The last experience value does not fit in 32 bits and still has to give the top level.
    for (auto [exp, level] : {std::pair{int64_t{99}, 1}, {100, 2}, {299, 2}, {300, 3}, {5'000'000'000LL, 3}})
        EXPECT_EQ(account->GetUserLv(exp), level) << exp;
    // Experience is cut to 300, the amount that reaches the top level, so nothing beyond it is
    // stored.
    account->SetExp(1000);
    EXPECT_EQ(account->GetSaveGameData_UserLevel()._iUserExp, 300);
    EXPECT_EQ(account->GetSaveGameData_UserLevel()._iUserLv, 3);
    account->SetExp(0);
    // Despite its name, the call adds a positive amount: 0 + 150 gives level 2.
    account->UseExp(150);
    EXPECT_EQ(account->GetUserLv(), 2);
    EXPECT_EQ(LookupContext::GetUserLv(), 2);
    EXPECT_EQ(account->GetUserLvData_ByLv(3)->Exp_Sum, 0);
    EXPECT_EQ(account->GetUserLvData_ByLv(4), nullptr);
    EXPECT_FLOAT_EQ(account->GetCoeDataValue(1), 1.5f);
}

}  // namespace
}  // namespace qm::test
