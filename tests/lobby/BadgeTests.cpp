// The lobby's badge rules for new equipment, claimable achievements, unspent talent points, and
// mail and invitations (lit only by the new-mail reply), each lit and cleared through the lobby.
#include <gtest/gtest.h>

#include <functional>

#include "devserver/DevServer.hpp"
#include "devserver/DevStore.hpp"
#include "equipment_shop/MainScene_Popup_PopupShop.hpp"
#include "foundation/lookups/ShopDataManager.hpp"
#include "foundation/tables/RewardRows.hpp"
#include "lobby/MainScene_World.hpp"
#include "online/ServerDefine.hpp"
#include "progress/AccountClock.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/InGameData.hpp"
#include "progress/SaveGameData.hpp"
#include "progress/SaveLocalData.hpp"
#include "support/LobbyFixture.hpp"

namespace qm::test {
namespace {

constexpr const char* kWorld = "MainCanvas/Bottom_2/BtnWorld";
constexpr const char* kEquip = "MainCanvas/Bottom_2/BtnEquip";

struct BadgeTest : LobbyFixture {
    MainScene_World& Main() { return *MainScene_World::_this; }
    void Lobby() {
        ASSERT_TRUE(ReachLobby());
        ASSERT_TRUE(Settle());
        ASSERT_TRUE(FinishTutorials());
        Seconds(1.5f);
        ASSERT_TRUE(FinishTutorials());
        Seconds(0.5f);
        ASSERT_TRUE(Settle());
        errors.clear();
    }
    std::int64_t Me() const { return std::stoll(ServerDefine::_gUserId); }
    // Both clocks moved on to a time of the game's calendar.
    void To(const char* when) { AdvanceWall((AccountClock::Read(when) - AccountClock::Now()).TotalSeconds()); }
    int NewMailRequests() {
        int n = 0;
        for (const auto& r : dev->requests()) n += r.page == "9_new_mail.php";
        return n;
    }
};

TEST_F(BadgeTest, EachRuleLightsAndClearsItsBadge) {
    Lobby();
    struct Case {
        const char* what;
        int badge;
        std::function<void(GameDataManager&)> shape;
        bool lit;
    };
    auto talentLevels = [](GameDataManager& g, std::vector<int32_t> lv) { g.GetSaveGameData_UserLevel()._listCommonStatLv = lv; };
    const Case cases[] = {
        {"no new equipment", 0, [](GameDataManager& g) { g.GetSaveLocalData_Etc()->_listNewEquip.clear(); }, false},
        {"one new item", 0,
         [](GameDataManager& g) {
             auto item = std::make_shared<InGameData_Equip_Info>();
             item->_strNo = "101001";
             g.GetSaveLocalData_Etc()->_listNewEquip.push_back(item);
         },
         true},
        {"no achievement reached", 3, [](GameDataManager& g) { *g.GetSaveGameData_Achievement() = SaveGameData_Achievement{}; },
         false},
        {"level-up achievements reached", 3, [](GameDataManager& g) { g.GetSaveGameData_Achievement()->_iCharacterLvUpCount = 100000; },
         true},
        {"talents at account level 1", 7,
         [&](GameDataManager& g) {
             g.SetExp(0);
             talentLevels(g, {0, 0, 0, 0, 0, 0, 0, 0});
         },
         false},
        {"talents at account level 3, none spent", 7, [](GameDataManager& g) { g.SetExp(600); }, true},
        {"three points spent of three", 7, [&](GameDataManager& g) { talentLevels(g, {1, 2, 0, 0, 0, 0, 0, 0}); }, false},
        {"a character reached its first talent row", 7,
         [](GameDataManager& g) { g.FindSaveData_Server_Inven_Char("10001")->_iLv = 5; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.shape(Account());
        Main().NewCheckIndividual(c.badge);
        EXPECT_EQ(Main().IsNewBadge(c.badge), c.lit);
    }
    // The main screen recomputes them on a switch of its middle area.
    Account().GetSaveLocalData_Etc()->_listNewEquip.clear();
    ASSERT_TRUE(Tap(kEquip));
    Frame();
    EXPECT_FALSE(Main().IsNewBadge(0));
    EXPECT_TRUE(Main().IsNewBadge(7));
}

TEST_F(BadgeTest, MailAndInvitationBadgesWaitForTheNewMailReply) {
    Lobby();
    dev->AddMail(Me(), devserver::Mail{0, 1, "hello", "", {}, true});
    dev->WithStore([&](devserver::Store& s) {
        const devserver::Account friendAccount = s.CreateAccount("guest", "friend-device", "FRIEND01", "en", "2024-01-01 09:00:00");
        s.SetRecommendedBy(friendAccount.userId, Me());
    });
    ASSERT_TRUE(Tap(kEquip));
    Seconds(0.5f);
    ASSERT_TRUE(FinishTutorials());  // the equipment tab's first visit
    Seconds(0.5f);
    dev->ClearRequests();
    waitReplies = false;  // the reply comes in a later frame
    ASSERT_TRUE(Tap(kWorld));
    Frame();
    EXPECT_FALSE(Main().IsNewBadge(5)) << "hidden until the reply";
    EXPECT_FALSE(Main().IsNewBadge(9));
    waitReplies = true;
    ASSERT_TRUE(Settle());
    EXPECT_EQ(NewMailRequests(), 2) << "one request for each of the two badges";
    EXPECT_TRUE(Main().IsNewBadge(5));
    EXPECT_TRUE(Main().IsNewBadge(9));

    // A failed request leaves both hidden.
    ASSERT_TRUE(Tap(kEquip));
    Seconds(0.5f);
    EXPECT_TRUE(Shown("MainCanvas/Mid/Mid_Inven/Inventory")) << "the equipment tab opens again after the world";
    dev->ClearRequests();
    dev->InjectFault("9_new_mail.php", devserver::Fault::Reply("0", "401").Times(2));
    ASSERT_TRUE(Tap(kWorld));
    Seconds(0.5f);
    for (int i = 0; i < 600 && !Settle(1); ++i) {
        if (Shown("ServerCanvas/ServerPopup/BtnOkGroup/BtnOk")) Tap("ServerCanvas/ServerPopup/BtnOkGroup/BtnOk");
        Frame();
    }
    EXPECT_EQ(NewMailRequests(), 2);
    EXPECT_FALSE(Main().IsNewBadge(5));
    EXPECT_FALSE(Main().IsNewBadge(9));
}

}  // namespace
}  // namespace qm::test

namespace qm::test {
namespace {

// The package-shop badge rolls its periods over when asked: the daily list at midnight, the
// weekly list and its new mark on Monday (the lobby's clock starts on Monday 2024-01-01 09:00).
TEST_F(BadgeTest, PackageShopPeriodsRollOverAtMidnightAndOnMonday) {
    Lobby();
    SaveLocalData_Etc& etc = *Account().GetSaveLocalData_Etc();
    SaveGameData_Purchase& p = *Account().GetSaveGameData_Purchase();
    const ShopDataManager& shop = *ShopDataManager::_this;
    auto buyDaily = [&](int32_t group) {
        for (const PopupShopRewardData& r : shop._listProductShopData_Daily)
            if (r.Group == group) p._listPurchasePopupShopList_Daily.push_back(r.Product_No);
    };
    // Nothing new: the periods begun and their marks seen, every first package and every one of
    // Monday's taken.
    Main().NewCheckIndividual(2);
    buyDaily(1);
    etc._bPopupShopNew_Limit = false;
    etc._bPopupShopNew_Weekly = false;
    for (const PopupShopRewardData& r : shop._listProductShopData_First) p._listPurchasePopupShopList_First.push_back(r.Product_No);
    Main().NewCheckIndividual(2);
    EXPECT_FALSE(Main().IsNewBadge(2));

    p._listPurchasePopupShopList_Daily = {"bought"};
    To("2024-01-02 00:00:00");
    Main().NewCheckIndividual(2);
    EXPECT_TRUE(Main().IsNewBadge(2)) << "a new day's first check";
    EXPECT_TRUE(p._listPurchasePopupShopList_Daily.empty());
    // Later that day only an unbought ad row of Tuesday's group lights it.
    buyDaily(2);
    Main().NewCheckIndividual(2);
    EXPECT_FALSE(Main().IsNewBadge(2));

    p._listPurchasePopupShopList_Weekly = {"bought"};
    To("2024-01-07 23:59:59");  // Sunday, the same week
    EXPECT_FALSE(NewCheck_PopupShop(PopupShopIndex::WEEKLY));
    EXPECT_EQ(p._listPurchasePopupShopList_Weekly.size(), 1u);
    dev->ClearRequests();
    To("2024-01-08 00:00:00");
    EXPECT_TRUE(NewCheck_PopupShop(PopupShopIndex::WEEKLY));
    EXPECT_TRUE(etc._bPopupShopNew_Weekly);
    EXPECT_TRUE(p._listPurchasePopupShopList_Weekly.empty());
    EXPECT_TRUE(NewCheck_PopupShop(PopupShopIndex::WEEKLY)) << "the mark stays until the tab is chosen";
    ASSERT_TRUE(Settle());
    std::string stored;
    dev->WithStore([&](devserver::Store& st) { stored = st.GetPart(Me(), 9).data; });
    EXPECT_NE(stored.find("2024-01-08 00:00:00"), std::string::npos) << "the new week reached the server";
}

}  // namespace
}  // namespace qm::test
