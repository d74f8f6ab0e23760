// The reward pipeline: the cap test and its warning codes, the grant with random rewards, the
// upload of the touched parts and the list shown once the server confirmed.
#include <gtest/gtest.h>

#include <algorithm>

#include "AccountTestSupport.hpp"

namespace qm::test {
namespace {

using R = RewardListData;

// Follows a reward list from the cap test to the popup. The cap test only adds up amounts and
// raises a warning; a grant changes the account at once, uploads the parts it touched, and shows
// the list and runs the caller's completion only after the server confirms. The tests play the
// server themselves by calling the completion stored in a recorded request, which lets them delay,
// refuse or repeat an answer. Battle rewards take another path: they are granted without an upload
// and wait until the lobby shows them.
class RewardTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        // Random reward rows: "RM" three upgrade materials, "RS" one material, "RE" the sword.
        auto tables = SmallTables();
        auto row = [](std::string group, std::string no, float rate) {
            ShopRandomRewardData r;
            r.Random_Reward_No = std::move(group);
            r.Reward_No = std::move(no);
            r.Rate = rate;
            return r;
        };
        // A group with a single row makes its pick certain, so "RS" and "RE" allow exact
        // expectations. "RM" has three rows of equal rate and serves where the mix of picks
        // matters.
        tables->listShopRandomRewardData = {row("RM", "42001", 1), row("RM", "42003", 1), row("RM", "42005", 1),
                                            row("RS", "42004", 1), row("RE", "41010102", 1)};
        // The account must have the extended tables before any grant, because random rewards are
        // drawn from these rows.
        account->Init(tables);
        ASSERT_TRUE(SignIn());
        server.requests.clear();
        services.calls.clear();
    }
    // Returns the count of the first entry with that number, or -1 when there is none, which keeps
    // a missing entry apart from one with count 0. If a grant split a material over two entries,
    // the result would be too low and the tests would notice.
    int32_t MatCount(const std::string& no) {
        for (const auto& m : account->GetGameData_Inven_Mat())
            if (m->_strNo == no) return m->_iCount;
        return -1;
    }
    void Confirm(std::size_t request) { server.requests.at(request).completion(true); }
};

// "code:number:amount" per line, for short expectations.
std::string Lines(const std::vector<RewardListData>& list) {
    // Entries are joined by a single space, and an empty number leaves two colons side by side, as
    // in "10::1200".
    std::string out;
    for (const auto& r : list)
        out += (out.empty() ? "" : " ") + std::to_string(r._iType) + ":" + r._strNo + ":" + std::to_string(r._iAmount);
    return out;
}

TEST_F(RewardTest, CapTestSumsEachKindAndReportsEveryOverflowOnceInOrder) {
    struct Case {
        const char* name;
        int64_t gold, cash;
        int32_t energy, items, mat43002, mat42003;
        std::vector<R> list;
        // Expected warning codes, in the order in which the reward list first goes over each cap.
        std::vector<int32_t> codes;  // empty: fits
    };
    // Adding 600 gives 100,000,100, which is over the gold cap of 99,999,999; a start of
    // 99,998,999 leaves room for exactly 1,000.
    const int64_t fullGold = 99'999'500;
    // Amounts of one kind are added before they are compared, so two rewards that fit alone can
    // fail together: energy 90 + 5 + 5 = 100 is over, while 94 + 5 = 99 fits. A random amount
    // counts in full against a material it may give: 9,998 + 2 = 10,000 is refused, while 9,997 +
    // 1 + 1 = 9,999 passes.
    const std::vector<Case> cases = {
        {"gold over", fullGold, 0, 0, 0, 0, 0, {R::Create(11, "", 600), R::Create(20, "", 5)}, {0}},
        {"gold and cash over", fullGold, 999'999, 0, 0, 0, 0, {R::Create(11, "", 600), R::Create(20, "", 5)}, {0, 1}},
        {"room for 1,000, two of 600", 99'998'999, 0, 0, 0, 0, 0, {R::Create(10, "", 600), R::Create(12, "", 600)}, {0}},
        {"room for 1,000, 600 and 400", 99'998'999, 0, 0, 0, 0, 0, {R::Create(10, "", 600), R::Create(12, "", 400)}, {}},
        {"cash kinds add up", 0, 999'000, 0, 0, 0, 0, {R::Create(21, "", 600), R::Create(22, "", 600)}, {1}},
        {"energy adds up", 0, 0, 90, 0, 0, 0, {R::Create(31, "", 5), R::Create(31, "", 5)}, {2}},
        {"energy to the cap", 0, 0, 94, 0, 0, 0, {R::Create(31, "", 5)}, {}},
        {"material twice, reported once", 0, 0, 0, 0, 500, 0,
         {R::Create(42, "43002", 300), R::Create(42, "43002", 300)}, {10}},
        {"material without a cap", 0, 0, 0, 0, 0, 0, {R::Create(42, "49999", 1'000'000)}, {}},
        {"random materials", 0, 0, 0, 0, 0, 9998, {R::Create(101, "RM", 2)}, {6}},
        {"random materials with a material", 0, 0, 0, 0, 0, 9997,
         {R::Create(42, "42003", 1), R::Create(101, "RM", 1)}, {}},
        {"random materials after a material", 0, 0, 0, 0, 0, 9998,
         {R::Create(42, "42003", 1), R::Create(101, "RM", 1)}, {6}},
        {"items, characters and unknown codes count as equipment", 0, 0, 0, 997, 0, 0,
         {R::Create(41, "41010102", 1), R::Create(10000, "10003", 1), R::Create(7777, "", 1)}, {3}},
        {"everything over, in list order", fullGold, 999'999, 99, 999, 999, 0,
         {R::Create(42, "43002", 1), R::Create(31, "", 1), R::Create(41, "x", 1), R::Create(10, "", 600),
          R::Create(20, "", 1)},
         {10, 2, 3, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one account, so each balance and inventory is set anew; otherwise the
        // amounts of the previous case would shift the sums.
        account->_inGameData_Normal._iGold = c.gold;
        account->_inGameData_Normal._iCash = c.cash;
        account->_inGameData_Energy._iEnergy = c.energy;
        auto& items = account->GetGameData_Inven_Equip();
        items.clear();
        // The equipment cap counts entries, so the inventory is filled with separate copies of one
        // item. From 997, three more rewards make 1,000 and are refused.
        for (int i = 0; i < c.items; ++i) items.push_back(InGameData_Equip_Info::Create("41010102", *account->Tables()));
        account->GetGameData_Inven_Mat().clear();
        // A zero means that no entry exists at all, so these cases also cover a material the
        // account does not own yet.
        if (c.mat43002) account->AddGameData_Inven_Mat(InGameData_Mat_Info::Create("43002", c.mat43002));
        if (c.mat42003) account->AddGameData_Inven_Mat(InGameData_Mat_Info::Create("42003", c.mat42003));
        services.warnings.clear();

        EXPECT_EQ(account->IsAcquireReward(1, c.list), c.codes.empty());
        if (c.codes.empty()) {
            EXPECT_TRUE(services.warnings.empty());
        } else {
            // Several overflows still give one warning that carries all codes. The size is
            // asserted first because the next lines read element 0.
            ASSERT_EQ(services.warnings.size(), 1u);
            EXPECT_EQ(services.warnings[0].codes, c.codes);
            EXPECT_EQ(services.warnings[0].type, 1);
        }
    }
    EXPECT_TRUE(server.requests.empty()) << "the test grants and saves nothing";
}

TEST_F(RewardTest, LimitWarningGoesToTheLobbyWhileItsPopupsExist) {
    // With gold exactly at its limit, a single coin is enough to fail the test.
    account->_inGameData_Normal._iGold = account->_lLimitCoin;
    const std::vector<R> list{R::Create(10, "", 1)};
    EXPECT_FALSE(account->IsAcquireReward(0, list));
    // The same list is tested again with only this flag and the type argument changed, so the two
    // warnings must differ in target and type alone.
    services.lobbyPopups = true;
    EXPECT_FALSE(account->IsAcquireReward(1, list));
    ASSERT_EQ(services.warnings.size(), 2u);
    EXPECT_FALSE(services.warnings[0].lobby);
    EXPECT_EQ(services.warnings[0].type, 0);
    EXPECT_TRUE(services.warnings[1].lobby);
    EXPECT_EQ(services.warnings[1].type, 1);
}

// The parts depend on the codes alone and come out in the order of the part numbers: 10000, 42,
// 12, 31 gives normal, energy, inventory, character. A code that maps to no part is skipped, so a
// list of such codes yields no parts.
TEST_F(RewardTest, AutomaticSaveNamesThePartsTheCodesTouch) {
    struct Case {
        std::vector<int32_t> codes;
        std::vector<SaveDataType> parts;
    };
    using T = SaveDataType;
    const std::vector<Case> cases = {
        {{20}, {T::NORMAL}},
        {{31, 10000}, {T::ENERGY, T::CHARACTER}},
        {{10000, 42, 12, 31}, {T::NORMAL, T::ENERGY, T::INVEN, T::CHARACTER}},
        {{101}, {T::INVEN}},
        {{250}, {T::INVEN}},
        {{9903}, {T::INVEN}},
        {{607, 9907, 7777}, {}},
    };
    for (const Case& c : cases) {
        std::vector<R> list;
        // An amount of 0 is enough here, since the choice of parts does not look at amounts.
        for (int32_t code : c.codes) list.push_back(R::Create(code, "", 0));
        EXPECT_EQ(GameDataManager::GetRewardSaveTypes(list), c.parts) << c.codes.front();
    }
    account->AquireReward_SaveFinish({R::Create(31, "", 1), R::Create(10000, "10003", 1)}, nullptr);
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(server.TypesOf(0), "1,3");
    // Gold alone would select only the normal part. The explicit list replaces that choice, which
    // lets a caller save another changed part in the same request.
    account->AquireReward_SaveFinish({R::Create(10, "", 1)}, nullptr,
                                     {SaveDataType::NORMAL, SaveDataType::ACHIEVEMENT});
    EXPECT_EQ(server.TypesOf(1), "0,5") << "given parts are uploaded as given";
}

TEST_F(RewardTest, GrantsAndShowsEachKind) {
    struct Case {
        const char* name;
        std::vector<R> list;
        // What the popup must show in the form built by Lines; an empty string means that the
        // popup call still comes, with an empty list.
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"gold summed per code", {R::Create(10, "", 500), R::Create(10, "", 700), R::Create(11, "", 1)},
         "10::1200 11::1"},
        {"one item whatever the amount", {R::Create(41, "41010102", 3)}, "41:41010102:1"},
        {"materials summed per number", {R::Create(42, "43002", 5), R::Create(42, "43002", 3)}, "42:43002:8"},
        {"random picks of one row", {R::Create(101, "RS", 3)}, "42:42004:3"},
        {"random equipment", {R::Create(201, "RE", 2)}, "41:41010102:1 41:41010102:1"},
        {"character", {R::Create(10000, "10003", 1)}, "10000:10003:1"},
        {"character already owned", {R::Create(10000, "10003", 1)}, "10000:10003:1"},
        {"nothing to show", {R::Create(10, "", 0), R::Create(7777, "", 4), R::Create(101, "none", 2)}, ""},
    };
    // Taken before the loop because the cases build on one another: the item and the two random
    // swords together add three entries.
    const std::size_t items = account->GetGameData_Inven_Equip().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.rewardLists.clear();
        account->AquireReward_SaveFinish(c.list, nullptr);
        EXPECT_TRUE(services.rewardLists.empty()) << "nothing is shown before the server confirmed";
        // Requests pile up over the cases, so the newest one is the last. Confirming an older one
        // would not show this case's list.
        Confirm(server.requests.size() - 1);
        ASSERT_EQ(services.rewardLists.size(), 1u);
        EXPECT_EQ(Lines(services.rewardLists[0]), c.shown);
    }
    // The first case adds 500 + 700 + 1 = 1,201 and no later case gives gold.
    EXPECT_EQ(account->GetTotalGold(), 3000 + 1201);
    EXPECT_EQ(account->GetGameData_Inven_Equip().size(), items + 3);
    EXPECT_EQ(MatCount("43002"), 8);
    EXPECT_EQ(MatCount("42004"), 3) << "picks merge into one owned entry";
    const auto& owned = account->GetSaveData_Server_Inven_Char();
    // The character is granted in two cases, but the second grant must leave the owned list as it
    // is even though the popup shows the character again.
    EXPECT_EQ(std::count_if(owned.begin(), owned.end(), [](const CharacterPtr& c) { return c->_strNo == "10003"; }), 1)
        << "no duplicate character";
}

TEST_F(RewardTest, RandomMaterialsAreShownAsTheirPicksMergedInFirstPickOrder) {
    account->GetGameData_Inven_Mat().clear();
    // This step grants and records each pick without showing anything, so the test can read the
    // raw draw before the popup merges it.
    account->AcquireRewardBeforeSave({R::Create(101, "RM", 12)});
    std::vector<std::string> picks;
    for (const auto& m : account->_listBeforeRewardList_Mat) picks.push_back(m->_strNo);
    ASSERT_EQ(picks.size(), 12u);

    // A vector of pairs keeps the order of first appearance, which a sorted map would lose. Picks
    // of 42003, 42001, 42003 must be shown as 42003 twice, then 42001 once.
    std::vector<std::pair<std::string, int>> expect;
    for (const auto& no : picks) {
        auto it = std::find_if(expect.begin(), expect.end(), [&](const auto& e) { return e.first == no; });
        if (it == expect.end())
            expect.emplace_back(no, 1);
        else
            ++it->second;
    }
    // If all twelve picks were the same row, the order check below would prove nothing.
    ASSERT_GT(expect.size(), 1u) << "a seeded draw that mixes the rows";
    std::string want;
    for (const auto& [no, n] : expect) {
        want += (want.empty() ? "" : " ") + std::string("42:") + no + ":" + std::to_string(n);
        EXPECT_EQ(MatCount(no), n);
    }
    // The same reward list is passed again, but the popup must use the picks recorded above. A
    // second draw could show materials that the account never received.
    account->AquireReward({R::Create(101, "RM", 12)}, nullptr);
    ASSERT_EQ(services.rewardLists.size(), 1u);
    EXPECT_EQ(Lines(services.rewardLists[0]), want);
    EXPECT_TRUE(account->_listBeforeRewardList_Mat.empty());
}

// The popup adds 500 and 700 to 1,200 and merges the two material rewards to 4. That merging has
// to work on entries of its own, because the caller may still use the list it passed.
TEST_F(RewardTest, ShownListDoesNotChangeTheCallersEntries) {
    const std::vector<R> list{R::Create(10, "", 500), R::Create(10, "", 700), R::Create(42, "43001", 2),
                              R::Create(42, "43001", 2)};
    const std::vector<R> before = list;
    account->AquireReward_SaveFinish(list, nullptr);
    Confirm(0);
    EXPECT_EQ(list, before);
    EXPECT_EQ(Lines(services.rewardLists.at(0)), "10::1200 42:43001:4");
}

TEST_F(RewardTest, CompletionRunsOnceAfterARetriedSaveAndNeverOnFailure) {
    int calls = 0;
    bool last = false;
    account->AquireReward_SaveFinish({R::Create(20, "", 5)}, [&](bool ok) {
        ++calls;
        last = ok;
    });
    ASSERT_EQ(server.requests.size(), 1u);
    // The account starts with 300 cash, so 305 shows that the grant does not wait for the answer.
    // The same value at the end proves that neither the retry nor the repeat grants again.
    EXPECT_EQ(account->GetTotalCash(), 305) << "granted before the upload";
    // A copy of the completion lets one request be answered three times, as a retrying server
    // layer would do.
    auto completion = server.requests[0].completion;
    // A refusal must leave the pending popup and callback in place, since a later success of the
    // same request still needs them.
    completion(false);  // the first attempt is refused: the server layer retries
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(services.rewardLists.empty());
    completion(true);  // the retry is confirmed
    completion(true);  // a repeated confirmation of the same request
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(last);
    EXPECT_EQ(services.rewardLists.size(), 1u);
    EXPECT_EQ(account->GetTotalCash(), 305);
}

TEST_F(RewardTest, TwoGrantsInFlightEachShowTheirOwnListAndCompletion) {
    std::vector<std::string> done;
    account->GetGameData_Inven_Mat().clear();
    account->AquireReward_SaveFinish({R::Create(10, "", 100), R::Create(101, "RS", 2)},
                                     [&](bool) { done.push_back("first"); });
    // The second grant starts before the first is confirmed. If both kept their random picks in
    // one shared list, the first popup could show the sword or lose its materials.
    account->AquireReward_SaveFinish({R::Create(20, "", 7), R::Create(201, "RE", 1)},
                                     [&](bool) { done.push_back("second"); });
    ASSERT_EQ(server.requests.size(), 2u);
    Confirm(0);
    Confirm(1);
    EXPECT_EQ(done, (std::vector<std::string>{"first", "second"}));
    ASSERT_EQ(services.rewardLists.size(), 2u);
    EXPECT_EQ(Lines(services.rewardLists[0]), "10::100 42:42004:2");
    EXPECT_EQ(Lines(services.rewardLists[1]), "20::7 41:41010102:1");
}

TEST_F(RewardTest, AShownGrantKeepsNothingOfItsCaller) {
    // The callback holds a copy of this pointer, so the use count tells whether anything still
    // keeps the callback alive.
    auto token = std::make_shared<int>(0);
    int calls = 0;
    account->AquireReward_SaveFinish({R::Create(20, "", 5)}, [token, &calls](bool) { ++calls; });
    EXPECT_GT(token.use_count(), 1);
    Confirm(0);
    EXPECT_EQ(calls, 1);
    // Confirm does not remove the request, whose completion stays stored in the server list. The
    // count can fall to 1 only if that completion gives up the caller's callback after running it.
    EXPECT_EQ(token.use_count(), 1) << "the completion is let go once it ran; no later call can reach it";
}

TEST_F(RewardTest, LobbyShowRefreshesTheTopBarAndBadges) {
    services.lobby = true;
    account->AquireReward_SaveFinish({R::Create(10, "", 5), R::Create(31, "", 1), R::Create(42, "43001", 1)}, nullptr);
    // Drops what the grant itself reported, so the expected calls are just those made on
    // confirmation, in their exact order.
    services.calls.clear();
    Confirm(0);
    const int32_t energy = account->GetInGameData_Energy()._iEnergy;
    EXPECT_EQ(services.calls, (std::vector<std::string>{"gold 3005", std::to_string(energy) + "/5", "badge 6"}));
}

TEST_F(RewardTest, BattleRewardsAreGrantedAtOnceAndShownOnceInTheLobby) {
    // With nothing reserved, the call must not open an empty popup.
    account->PlayReservationAquireReward();
    EXPECT_TRUE(services.rewardLists.empty());

    account->GetGameData_Inven_Mat().clear();
    // The grant happens right here and only the popup is put off, so the gold and material counts
    // are already right before the lobby is reached.
    account->ReservationAquireRewardGameSceneToMainScene({R::Create(11, "", 40), R::Create(101, "RS", 2)});
    EXPECT_EQ(account->GetTotalGold(), 3040);
    EXPECT_EQ(MatCount("42004"), 2);
    EXPECT_TRUE(server.requests.empty()) << "the battle's end saves its own parts";
    // A lobby grant in between keeps its own picks.
    account->AquireReward_SaveFinish({R::Create(201, "RE", 1)}, nullptr);
    Confirm(0);

    // The first call shows the reserved list and uses it up; the second finds nothing. The two
    // popups counted are therefore the sword grant and the battle list, in that order.
    account->PlayReservationAquireReward();
    account->PlayReservationAquireReward();
    ASSERT_EQ(services.rewardLists.size(), 2u);
    EXPECT_EQ(Lines(services.rewardLists[1]), "11::40 42:42004:2");
}

}  // namespace
}  // namespace qm::test
