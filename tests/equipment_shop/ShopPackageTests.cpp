// The package shop: the daily group by weekday, the weekly group by week rotation, the limited sale,
// the period re-check at purchase, prices, ad packages and the bonus claim's double tap.
#include <gtest/gtest.h>

#include "ShopTestSupport.hpp"
#include "equipment_shop/MainScene_Popup_PopupShop.hpp"
#include "online/ServerDefine.hpp"

namespace qm::test {
namespace {

// Tab numbers as the popup takes them in BtnCategory. The same numbers index the four _goNew and
// _goCategory entries that SetUp fills, so both must keep this order.
constexpr int kLimit = 0, kDaily = 1, kWeekly = 2, kFirst = 3;

// Each test moves the game clock with At, opens the popup and reads the product numbers on its
// rows. A purchase goes from BtnPurchase on a row, through lobby.Yes where a question is asked, to
// Settle for the pause, and ends in ConfirmAll once the server should answer.
class PackageShopTest : public ShopTest {
  protected:
    void SetUp() override {
        ShopTest::SetUp();
        // The popup's rows are built from this template, so it is registered before a test can
        // open the popup. Cost and the five forms are what a row needs to draw itself here.
        world->RegisterTemplate("PopupShop_Slot", [](platform::World& w, platform::Transform* parent) {
            auto* go = w.CreateObject("PackageRow", parent);
            auto* slot = go->AddComponent<MainScene_Popup_PopupShop_Slot>();
            for (int i = 0; i < 5; ++i) slot->_goBtn.emplace_back(w.CreateObject("Form", go->transform()));
            slot->_txtBtnCost = w.CreateObject("Cost", go->transform())->AddComponent<platform::Text>();
            return go;
        });
        // Daily and weekly sales get a period that covers the tests' dates. LIMIT_PACK is left out
        // on purpose, so the limited tab stays empty until a test adds its row.
        SetConfig(ConfigDataType::DAILY_PACK);
        SetConfig(ConfigDataType::WEEKLY_PACK);
        popupObject = world->CreateObject("PopupShop");
        // The popup stays inactive while its fields are filled below; Open makes it active.
        popupObject->SetActive(false);
        popup = popupObject->AddComponent<MainScene_Popup_PopupShop>();
        for (int i = 0; i < 4; ++i) {
            popup->_goNew.emplace_back(world->CreateObject("New", popupObject->transform()));
            popup->_goCategory.emplace_back(world->CreateObject("Tab", popupObject->transform()));
            // The tab object doubles as the parent of its own rows.
            popup->_goSlotParent.emplace_back(popup->_goCategory.back());
        }
        popup->_goNoPakage = world->CreateObject("NoPackage", popupObject->transform());
        popup->_txtRemainTime =
            world->CreateObject("Clock", popupObject->transform())->AddComponent<platform::Text>();
        popup->_txtTitle =
            world->CreateObject("Title", popupObject->transform())->AddComponent<platform::Text>();
    }
    // Stores one config row whose period runs from 2020 to the given end, 2030 by default. The
    // limited sale is the case that also needs the two values.
    void SetConfig(ConfigDataType type, std::string value1 = "", std::string value2 = "",
                   platform::DateTime end = platform::DateTime::FromParts(2030, 1, 1).value()) {
        ConfigData row;
        row._iType = static_cast<int32_t>(type);
        row._strValue1 = std::move(value1);
        row._strValue2 = std::move(value2);
        row._strStartTime = "2020-01-01 00:00:00";
        row._strEndTime = AccountClock::Write(end);
        store->SetConfigData(row);
    }
    // The game clock moved to this server time.
    void At(const char* serverTime) {
        // Login time and running timer get the same server time, so both agree on the new now.
        // Lists already drawn are not touched: a test selects the tab again, or opens the popup
        // again, to see the new period.
        FunctionManager::SetLoginTime(serverTime);
        FunctionManager::TimerStart(serverTime);
    }
    // After this the lists of all four tabs can be read, with no BtnCategory call. BtnCategory is
    // needed to re-check a tab after the clock, the config or the bought lists have changed.
    void Open() {
        popupObject->SetActive(true);
        popup->SetData();
    }
    // Gives the popup's own list, not a copy. The default branch serves kFirst.
    std::vector<platform::Ref<MainScene_Popup_PopupShop_Slot>>& Rows(int tab) {
        switch (tab) {
            case kLimit:
                return popup->_listSlot_Limit;
            case kDaily:
                return popup->_listSlot_Daily;
            case kWeekly:
                return popup->_listSlot_Weekly;
            default:
                return popup->_listSlot_First;
        }
    }
    // The products of the rows shown, in order ("72301 72302").
    std::string Shown(int tab) {
        std::string out;
        // Hidden rows stay in the list, so only active ones count as shown. An empty string means
        // that the tab offers nothing.
        for (auto& r : Rows(tab))
            if (r && r->gameObject()->activeSelf())
                out += (out.empty() ? "" : " ") + r->_productData->Product_No;
        return out;
    }
    // Unlike Shown, this also finds a hidden row, and gives null when no row carries the product.
    MainScene_Popup_PopupShop_Slot* RowOf(int tab, const std::string& no) {
        for (auto& r : Rows(tab))
            if (r && r->_productData && r->_productData->Product_No == no) return r.get();
        return nullptr;
    }
    void Settle() {
        // Ten frames of 0.02 s make 0.2 s, twice the pause, so rounding in the frame times cannot
        // leave the routine waiting.
        for (int i = 0; i < 10; ++i) world->Step(0.02f);  // the purchase routine's 0.1 s
    }

    platform::GameObject* popupObject = nullptr;
    MainScene_Popup_PopupShop* popup = nullptr;
};

TEST_F(PackageShopTest, DailyTabShowsTheWeekdaysGroup) {
    // Daily groups are numbered from Monday as 1, so Wednesday takes group 3 (72301 and 72302) and
    // Sunday takes group 7 (72701).
    At("2024-03-13 10:00:00");  // a Wednesday
    Open();
    EXPECT_EQ(Shown(kDaily), "72301 72302");
    At("2024-03-17 10:00:00");  // a Sunday
    popup->BtnCategory(kDaily);
    EXPECT_EQ(Shown(kDaily), "72701");
    EXPECT_EQ(popup->_txtTitle->text(), "[local0056]");
    // The daily clock runs to the next midnight: from 10:00 that is 14 hours.
    popup->SetDate();
    popup->SetTime();
    EXPECT_EQ(popup->_txtRemainTime->text(), "14:00:00");
}

TEST_F(PackageShopTest, WeeklyTabTakesTheGroupsInTurnFromTheFirstMonday) {
    struct Case {
        const char* now;
        const char* shown;
    };
    // Weeks count from Monday 2020-06-01 and the four groups repeat, so the group is the week
    // modulo 4, plus 1. Week 10 gives 10 % 4 + 1 = 3, which is 73031. The second case is the exact
    // start of a Monday and already belongs to the new week.
    const Case cases[] = {{"2020-06-03 12:00:00", "73011"},   // week 0
                          {"2020-06-08 00:00:00", "73021"},   // week 1
                          {"2020-06-29 09:00:00", "73011"},   // week 4
                          {"2020-08-10 09:00:00", "73031"}};  // week 10
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        At(c.now);
        Open();
        EXPECT_EQ(Shown(kWeekly), c.shown);
        // Closed again so that the next case opens the popup from its inactive state.
        popupObject->SetActive(false);
    }
}

TEST_F(PackageShopTest, ADailyPackageBoughtTodayIsOfferedAgainAfterMidnight) {
    At("2024-03-13 10:00:00");
    SetCash(100);
    Open();
    // The tap only opens the question. The 50 cash leave the purse after the yes and the pause,
    // which is why Settle comes before the checks.
    RowOf(kDaily, "72301")->BtnPurchase();
    lobby.Yes();
    Settle();
    EXPECT_EQ(Cash(), 50);
    EXPECT_EQ(Purchase()._listPurchasePopupShopList_Daily, (std::vector<std::string>{"72301"}));
    // The save is answered and one frame runs before the tab is selected again; the bought package
    // is then left out.
    ConfirmAll();
    world->Step(0.02f);
    popup->BtnCategory(kDaily);
    EXPECT_EQ(Shown(kDaily), "72302");
    // Thursday is group 4, which has no rows in the table set, so this step checks the bought list
    // and not the rows.
    At("2024-03-14 00:00:01");
    popup->BtnCategory(kDaily);
    EXPECT_TRUE(Purchase()._listPurchasePopupShopList_Daily.empty()) << "a new day empties the bought list";
    At("2024-03-20 10:00:00");  // the next Wednesday
    popup->BtnCategory(kDaily);
    EXPECT_EQ(Shown(kDaily), "72301 72302");
}

// The period is checked twice: when the row is listed and again when the purchase is carried out.
// The question here is opened on Sunday and answered on Monday, when 72701 is no longer in the
// day's group, and the refusal has to come before any gold is taken.
TEST_F(PackageShopTest, AGoldPackageConfirmedAfterMidnightIsRefusedAndTheTabRebuilt) {
    At("2024-03-17 23:59:58");  // Sunday: 72701 for 500 gold
    SetGold(500);
    Open();
    popup->BtnCategory(kDaily);
    RowOf(kDaily, "72701")->BtnPurchase();
    At("2024-03-18 00:00:03");  // Monday, before the answer
    lobby.Yes();
    Settle();
    ASSERT_EQ(lobby.oks.size(), 1u);
    EXPECT_EQ(lobby.oks[0], "[local0059]");
    EXPECT_EQ(Gold(), 500);
    EXPECT_TRUE(RequestsWith(SaveDataType::INVEN).empty()) << "nothing granted";
    // Closing the message runs the action that lists the tab anew.
    lobby.okAction();
    EXPECT_EQ(Shown(kDaily), "") << "Monday's group has no rows in this table set";
    EXPECT_TRUE(popup->_goNoPakage->activeSelf());
}

// Both purses are one short of the price: 499 of 500 gold, then 49 of 50 cash. The price is
// checked at the tap, so no question opens, and each currency has its own message.
TEST_F(PackageShopTest, APriceThePlayerCannotPayToasts) {
    At("2024-03-17 10:00:00");
    SetGold(499);
    Open();
    RowOf(kDaily, "72701")->BtnPurchase();
    EXPECT_EQ(lobby.toasts.back(), "[local0026]");
    EXPECT_TRUE(lobby.yes == nullptr);
    At("2024-03-13 10:00:00");
    popup->BtnCategory(kDaily);
    SetCash(49);
    RowOf(kDaily, "72301")->BtnPurchase();
    EXPECT_EQ(lobby.toasts.back(), "[local0028]");
}

TEST_F(PackageShopTest, AnAdPackageIsBoughtByTheAdsRewardAndClearsTheDailyMark) {
    At("2024-03-13 10:00:00");
    Open();
    popup->BtnCategory(kDaily);
    // The mark stands for the ad package alone. It goes out at the end of the test although 72301
    // can still be bought for cash.
    EXPECT_TRUE(popup->_goNew[kDaily]->activeSelf()) << "an ad package is on offer";
    // The outcome is scripted before the tap, because the tap is what shows the ad. AfterAd then
    // delivers the reward and Settle lets the purchase finish.
    ScriptAdReward();
    RowOf(kDaily, "72302")->BtnPurchase();
    AfterAd();
    Settle();
    EXPECT_EQ(Gold(), 1000);
    const auto saves = RequestsWith(SaveDataType::PURCHASE);
    ASSERT_FALSE(saves.empty());
    // The bought mark has to travel in the save, or the same ad package would be on offer again
    // after a restart.
    EXPECT_NE(PartOf(saves.back(), SaveDataType::PURCHASE).find("72302"), std::string::npos);
    ConfirmAll();
    EXPECT_FALSE(popup->_goNew[kDaily]->activeSelf());
}

TEST_F(PackageShopTest, BonusClaimsGrantOncePerRowWhateverTheTaps) {
    Open();
    popup->BtnCategory(kFirst);
    auto* cash = RowOf(kFirst, "75002");
    auto* gold = RowOf(kFirst, "75003");
    ASSERT_TRUE(cash && gold);
    // Bonus rows cost nothing and ask no question, so the pause is the only gap in which a second
    // tap can land. The gold row is tapped once while the cash claim still waits and once after
    // it; whichever tap counts, its 700 gold may arrive only once.
    cash->BtnPurchase();
    cash->BtnPurchase();
    gold->BtnPurchase();
    Settle();
    gold->BtnPurchase();
    Settle();
    EXPECT_EQ(Cash(), 50);
    EXPECT_EQ(Gold(), 700);
    // One save for each claimed row, and none for the extra taps.
    EXPECT_EQ(RequestsWith(SaveDataType::PURCHASE).size(), 2u);
    EXPECT_EQ(Purchase()._listPurchasePopupShopList_First, (std::vector<std::string>{"75002", "75003"}));
    ConfirmAll();
    world->Step(0.02f);
    // With both bonus rows claimed the tab is empty, and the check behind the tab's mark agrees.
    EXPECT_TRUE(popup->_goNoPakage->activeSelf());
    EXPECT_FALSE(NewCheck_PopupShop(PopupShopIndex::FIRST));
}

TEST_F(PackageShopTest, ClosingDuringThePauseBuysNothing) {
    Open();
    popup->BtnCategory(kFirst);
    RowOf(kFirst, "75002")->BtnPurchase();
    // The exit falls inside the 0.1 s pause, before anything is granted or sent.
    popup->BtnExit();
    Settle();
    EXPECT_EQ(Cash(), 0);
    EXPECT_TRUE(server.requests.empty());
    // Leaving the popup makes the lobby check badge 2 again.
    EXPECT_EQ(lobby.badges.back(), 2);
    // The second round shows that the stopped claim left neither a bought mark nor a pending state
    // behind.
    Open();
    popup->BtnCategory(kFirst);
    RowOf(kFirst, "75002")->BtnPurchase();
    Settle();
    EXPECT_EQ(Cash(), 50) << "a stopped purchase leaves the row buyable";
}

TEST_F(PackageShopTest, LimitedSaleStartsRunsOutAndIsAbsentWithoutItsRow) {
    Open();
    EXPECT_EQ(Shown(kLimit), "");
    EXPECT_TRUE(popup->_goNoPakage->activeSelf());
    EXPECT_EQ(popup->_txtRemainTime->text(), "");

    // The fixture's time is 2024-03-10 09:00:00, so the sale ends on 2024-03-11 at 10:00:00. The
    // clock readings below are one second before that end and exactly on it.
    const platform::DateTime end = Now().AddHours(25);
    SetConfig(ConfigDataType::LIMIT_PACK, "1", "7", end);
    // 74011 is entered as bought before the sale is first seen. The stored sale value is not yet
    // "7", so the list is taken as left from another sale and emptied; otherwise the package would
    // be hidden.
    Purchase()._listPurchasePopupShopList_Limit = {"74011"};
    popup->BtnCategory(kLimit);
    EXPECT_TRUE(Purchase()._listPurchasePopupShopList_Limit.empty()) << "a new sale empties the bought list";
    EXPECT_EQ(Purchase()._strProductPurchase_Limit, "7");
    EXPECT_EQ(Shown(kLimit), "74011");
    popup->SetTime();
    EXPECT_EQ(popup->_txtRemainTime->text(), "1d 01:00:00");
    // From here SetTime is not called: the frame itself redraws the clock.
    At("2024-03-11 09:59:59");
    world->Step(0.02f);
    EXPECT_EQ(popup->_txtRemainTime->text(), "0d 00:00:01");
    At("2024-03-11 10:00:00");
    world->Step(0.02f);
    EXPECT_EQ(popup->_txtRemainTime->text(), "0d 00:00:00");
    EXPECT_FALSE(popup->_bTime) << "the clock stops";
}

TEST_F(PackageShopTest, TablesTheRulesDoNotExpectShowNothing) {
    // A fresh table set, so the changes stay inside this test. Only the lookups are initialised
    // with it; the account keeps the tables from SetUp.
    auto t = ShopTables();
    t->listPopupShopWeeklyData.clear();
    t->listPopupShopFirstData.push_back({"79999", 1, 3});  // no product row
    shopData->Init(t);
    // A first value that is not a number must lead to an empty tab and not to a failure.
    SetConfig(ConfigDataType::LIMIT_PACK, "one", "2");
    Open();
    EXPECT_EQ(Shown(kWeekly), "");
    EXPECT_EQ(Shown(kLimit), "");
    // The row without a product is skipped and its neighbours stay.
    EXPECT_EQ(Shown(kFirst), "75002 75003");
}

TEST_F(PackageShopTest, AReviewBuildListsEachProductOnceWithoutPeriods) {
    auto t = ShopTables();
    // 72301 now stands in groups 3 and 5. With periods ignored both groups are listed, so the
    // product would appear twice if the rows were not reduced to one for each product.
    t->listPopupShopDailyData.push_back({"72301", 5, 1});
    shopData->Init(t);
    ServerDefine::_gAppType = 3;
    Open();
    EXPECT_EQ(Shown(kDaily), "72301 72302 72701");
    // Shown although no LIMIT_PACK row exists.
    EXPECT_EQ(Shown(kLimit), "74011");
    SetCash(100);
    At("2024-03-13 10:00:00");
    RowOf(kDaily, "72301")->BtnPurchase();
    // A week passes between question and answer, and the purchase still goes through.
    At("2024-03-20 10:00:00");
    lobby.Yes();
    Settle();
    EXPECT_EQ(Cash(), 50);
    // The app type is a static value that outlives the fixture, so it is put back for the tests
    // that follow.
    ServerDefine::_gAppType = 0;
}

}  // namespace
}  // namespace qm::test
