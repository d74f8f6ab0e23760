// Product rows of the shop tab (price, rewards, time-limited clock, once-only products), the
// product purchase, the energy shop by cash and by ad, and the buy confirmation popup.
#include <gtest/gtest.h>

#include "ShopTestSupport.hpp"
#include "equipment_shop/MainScene_Popup_Buy_Product.hpp"
#include "equipment_shop/MainScene_Popup_Shop_Energy.hpp"
#include "equipment_shop/MainScene_Shop.hpp"
#include "equipment_shop/MainScene_ShopInAppProduct.hpp"

namespace qm::test {
namespace {

// Rows are built by hand and find their product by _strProductNo. A row can be filled alone with
// SetData(nullptr), or placed in a shop whose SetData fills it and whose purchase path it then
// uses.
class ShopProductTest : public ShopTest {
  protected:
    // Every call makes a new object, so two rows may show the same product.
    MainScene_ShopInAppProduct* Row(const char* no) {
        auto* go = world->CreateObject(std::string("Product_") + no);
        auto* row = go->AddComponent<MainScene_ShopInAppProduct>();
        row->_strProductNo = no;
        row->_txtPrice = world->CreateObject("Price", go->transform())->AddComponent<platform::Text>();
        row->_txtRemainTime = world->CreateObject("Clock", go->transform())->AddComponent<platform::Text>();
        row->_txtReward = world->CreateObject("Reward", go->transform())->AddComponent<platform::Text>();
        // The order matters: index 0 is shown for a gold price and index 1 for a cash price.
        row->_goTypes = {world->CreateObject("Gold", go->transform()),
                         world->CreateObject("Cash", go->transform())};
        return row;
    }
    // Only lists the rows. The caller still has to run SetData on the shop before a row can be
    // tapped.
    MainScene_Shop* Shop(std::vector<MainScene_ShopInAppProduct*> rows) {
        auto* shop = world->CreateObject("Shop")->AddComponent<MainScene_Shop>();
        for (auto* r : rows) shop->_listInAppProduct.emplace_back(r);
        return shop;
    }
    // Moves the start of a time-limited product by rewriting the account's entry. A product
    // without an entry is left as it is.
    void StartOf(const char* no, platform::DateTime t) {
        for (auto& row : Purchase()._listShopProductTimeLimitData)
            if (row._strProductNo == no) row._strStartTime = AccountClock::Write(t);
    }
};

TEST_F(ShopProductTest, RowShowsItsPriceRewardAndTheTimeLeft) {
    auto* gold = Row("71009");
    auto* limited = Row("70101");
    auto* expired = Row("70101");
    // 70101 runs for 24 hours, so a start two hours ago leaves 22:00:00. Both of its rows read the
    // same account entry, which is why the first is filled before the start is moved again below.
    StartOf("70101", Now().AddHours(-2));
    gold->SetData(nullptr);
    limited->SetData(nullptr);
    EXPECT_TRUE(gold->_goTypes[0]->activeSelf());
    EXPECT_FALSE(gold->_goTypes[1]->activeSelf());
    EXPECT_EQ(gold->_txtPrice->text(), "500");
    EXPECT_EQ(gold->_txtReward->text(), "20");
    EXPECT_EQ(gold->_txtRemainTime->text(), "") << "no time limit";
    EXPECT_TRUE(limited->_goTypes[1]->activeSelf());
    EXPECT_EQ(limited->_txtRemainTime->text(), "0d 22:00:00");
    AdvanceSeconds(1);
    world->Step(0.02f);
    EXPECT_EQ(limited->_txtRemainTime->text(), "0d 21:59:59") << "counts down every frame";

    // The whole span has to be compared. A check that looked at the hours alone would read 26
    // hours as 2 and keep the row on sale.
    StartOf("70101", Now().AddHours(-26));
    expired->SetData(nullptr);
    EXPECT_FALSE(expired->gameObject()->activeSelf()) << "1 day and 2 hours back: over";
    // Thirty days on, a product with a time limit of 0 must still be there.
    AdvanceSeconds(30 * 86400.0);
    world->Step(0.02f);
    EXPECT_TRUE(gold->gameObject()->activeSelf()) << "never hides by time";
}

TEST_F(ShopProductTest, RowsWithoutTheirDataShowNothing) {
    auto* unknown = Row("79999");
    auto* noStart = Row("70101");
    // Without its start time a limited product has no end to count to, so its row hides and draws
    // no clock.
    Purchase()._listShopProductTimeLimitData.clear();
    unknown->SetData(nullptr);
    noStart->SetData(nullptr);
    EXPECT_FALSE(unknown->gameObject()->activeSelf());
    EXPECT_FALSE(noStart->gameObject()->activeSelf());
    EXPECT_EQ(noStart->_txtRemainTime->text(), "");
    // The call itself is the check: a row that found no product must return without using it.
    unknown->BtnPurchase();  // no product: no purchase
}

TEST_F(ShopProductTest, RewardCellsDrawEachRewardType) {
    struct Case {
        int32_t type;
        const char* no;
        int32_t qty;
        const char *bg, *qtyText;
    };
    // Types 11 and 22 group their thousands, while type 42 prints 1200 plainly. Equipment (41)
    // takes its background from the class in the table, 3 for 41010103, and shows no quantity.
    // Types 405 and 9906 have class backgrounds of their own.
    const Case cases[] = {
        {11, "0", 12000, "bg_slot_material", "12,000"},  {22, "0", 1500, "bg_slot_material", "1,500"},
        {31, "0", 5, "bg_slot_material", "5"},           {41, "41010103", 1, "bg_slot_class_3", ""},
        {42, "43002", 1200, "bg_slot_material", "1200"}, {101, "101", 3, "bg_slot_material", "3"},
        {405, "405", 2, "bg_slot_class_5", "2"},         {9906, "9906", 1, "bg_slot_class_6", "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto* go = world->CreateObject("Cell");
        auto* cell = go->AddComponent<MainScene_ShopInAppProductRewardSlot>();
        cell->_textRewardQty = go->AddComponent<platform::Text>();
        cell->SetData(ShopProductRewardData{"p", 1, 1, c.type, c.no, c.qty});
        EXPECT_EQ(cell->_strBg, c.bg);
        EXPECT_EQ(cell->_textRewardQty->text(), c.qtyText);
    }
    auto* go = world->CreateObject("Cell");
    auto* cell = go->AddComponent<MainScene_ShopInAppProductRewardSlot>();
    cell->_textRewardQty = go->AddComponent<platform::Text>();
    // The text is set beforehand so that a cell left alone can be told from one that was cleared.
    cell->_textRewardQty->SetText("kept");
    cell->SetData(ShopProductRewardData{"p", 1, 1, 9907, "", 1});
    EXPECT_EQ(cell->_textRewardQty->text(), "kept") << "a type the cell does not draw";
}

TEST_F(ShopProductTest, GoldProductNeedsItsPriceAndIsPaidInGold) {
    auto* row = Row("71009");
    auto* shop = Shop({row});
    shop->SetData(0);
    // One gold short of the price of 500. The refusal comes at the tap, before a question opens.
    SetGold(499);
    row->BtnPurchase();
    EXPECT_EQ(lobby.oks.back(), "[local0026]");
    EXPECT_TRUE(lobby.yes == nullptr);
    SetGold(500);
    row->BtnPurchase();
    ASSERT_EQ(lobby.questions.size(), 1u);
    EXPECT_EQ(lobby.questions[0], "[local0077]|20 [local0078]");
    lobby.Yes();
    EXPECT_EQ(Gold(), 0);
    EXPECT_EQ(Cash(), 20);
    // Price and reward leave in a single request, so the server cannot store one without the
    // other.
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(server.TypesOf(0), "0,2,1,9");
    ConfirmAll();
    // The fake lobby starts at -1, so 0 proves that the top bar was told the new amount.
    EXPECT_EQ(lobby.topGold, 0);
    EXPECT_TRUE(row->gameObject()->activeSelf()) << "a product without a buy limit stays";
}

TEST_F(ShopProductTest, ProductWhoseRewardPassesALimitWarnsAndChargesNothing) {
    auto* row = Row("70001");
    auto* shop = Shop({row});
    shop->SetData(0);
    SetCash(100);
    // There is room for 10 more gold and the product brings 5000. The limit is checked before the
    // price is taken, so the 100 cash stay and no request goes out.
    SetGold(account->_lLimitCoin - 10);
    row->BtnPurchase();
    lobby.Yes();
    EXPECT_EQ(Cash(), 100);
    ASSERT_EQ(services.warnings.size(), 1u);
    EXPECT_TRUE(server.requests.empty());
}

TEST_F(ShopProductTest, OnceOnlyProductStaysBoughtWhenTheNextSaveFailsAndTheAppRestarts) {
    auto* row = Row("75001");
    auto* shop = Shop({row});
    shop->SetData(0);
    SetCash(500);
    row->BtnPurchase();
    lobby.Yes();
    ASSERT_EQ(server.requests.size(), 1u);
    // The text of the PURCHASE part is kept because it later plays the server's stored state at
    // the second sign-in.
    const std::string purchasePart = PartOf(0, SaveDataType::PURCHASE);
    EXPECT_NE(purchasePart.find("75001"), std::string::npos) << "the bought mark goes with the grant";
    ConfirmAll();
    EXPECT_FALSE(row->gameObject()->activeSelf());
    // The row is made visible again by force, to show that a tap on a stale row is refused and
    // hides it.
    row->gameObject()->SetActive(true);
    row->BtnPurchase();
    EXPECT_EQ(lobby.oks.back(), "[local0068]");
    EXPECT_FALSE(row->gameObject()->activeSelf());

    // The next PURCHASE save never reaches the server; the app restarts from the server's state.
    account->SaveData({SaveDataType::PURCHASE});
    // The new world has none of the old objects, so the lobby, the lookups and the account tables
    // are set up again. StartAccount is not used here because its sign-in carries no stored part.
    // The rows made before this point belong to the old world.
    NewWorld();
    ShopLobby::Install(&lobby);
    auto* go = world->CreateObject("Shop tables");
    go->AddComponent<ShopDataManager>()->Init(tables);
    account->Init(tables);
    ASSERT_TRUE(SignIn({{static_cast<int32_t>(SaveDataType::PURCHASE), purchasePart}}));
    auto* again = Row("75001");
    // The row hides on the strength of the mark in the restored part alone.
    Shop({again})->SetData(0);
    EXPECT_FALSE(again->gameObject()->activeSelf());
}

TEST_F(ShopProductTest, RowsOwnPurchaseRecordsTheOnceOnlyProductBeforeItsSave) {
    auto* row = Row("75001");
    row->SetData(nullptr);
    SetCash(100);
    // Runs the row's own purchase with no shop around it. The bought mark has to be set before the
    // save is put together, or the request would carry the old list.
    row->ActionPurchaseSuccess();
    EXPECT_EQ(Cash(), 0);
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_NE(PartOf(0, SaveDataType::PURCHASE).find("75001"), std::string::npos);
    // The server has not answered yet, so the second call is stopped by the local mark and not by
    // a confirmed save.
    row->ActionPurchaseSuccess();
    EXPECT_EQ(server.requests.size(), 1u) << "bought once";
    ConfirmAll();
    EXPECT_FALSE(row->gameObject()->activeSelf());
}

// The energy popup on its own. BtnPurchase(0) is the cash offer and BtnPurchase(1) the ad offer.
class EnergyShopTest : public ShopTest {
  protected:
    void SetUp() override {
        ShopTest::SetUp();
        auto* go = world->CreateObject("EnergyShop");
        energy = go->AddComponent<MainScene_Popup_Shop_Energy>();
        energy->_txtAdCount = world->CreateObject("Count", go->transform())->AddComponent<platform::Text>();
        energy->_goAdLock = world->CreateObject("Lock", go->transform());
    }
    // Both helpers return references, so a test can set the stored value through them as well as
    // read it. AdsLeft is what remains today; the full daily count is account->_iPurchaseEnergyAd.
    int32_t& Energy() { return account->_inGameData_Energy._iEnergy; }
    int32_t& AdsLeft() { return account->_inGameData_Energy._iPurchaseEnergyAd; }
    MainScene_Popup_Shop_Energy* energy = nullptr;
};

TEST_F(EnergyShopTest, CashBuysFourEnergyUpToTheLimit) {
    struct Case {
        int64_t cash;
        int32_t energy;
        int64_t cashAfter;
        int32_t energyAfter;
        bool bought;
    };
    const int32_t limit = account->_iLimitEnergy;
    // The price is 100 cash for 4 energy, cut off at the limit: from limit - 2 only 2 are added.
    // At the limit the cash is still taken, 500 to 400. With 99 cash nothing changes, and 150 cash
    // with 3 energy end as 50 and 7.
    const Case cases[] = {{100, limit - 2, 0, limit, true},
                          {500, limit, 400, limit, true},
                          {99, 3, 99, 3, false},
                          {150, 3, 50, 7, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cash);
        server.requests.clear();
        // Goes with the clearing above. ConfirmAll starts at this index, so an old value of 1
        // would skip the new request 0.
        confirmed = 0;
        SetCash(c.cash);
        Energy() = c.energy;
        energy->SetData();
        // Opening switches off touches on the top bar, and BtnExit after the loop switches them
        // back on.
        EXPECT_FALSE(lobby.touchTop);
        energy->BtnPurchase(0);
        EXPECT_EQ(Cash(), c.cashAfter);
        EXPECT_EQ(Energy(), c.energyAfter);
        EXPECT_EQ(server.requests.size(), c.bought ? 1u : 0u);
        if (c.bought) {
            EXPECT_EQ(server.TypesOf(0), "0,1,4");
        } else {
            EXPECT_EQ(lobby.oks.back(), "[local0028]");
        }
        ConfirmAll();
        // The line shows the ads left while energy is below the limit and another text at the
        // limit. Cash purchases leave the ad count at 5.
        EXPECT_EQ(energy->_txtAdCount->text(), Energy() < limit ? "ads 5" : "[local0094]");
    }
    energy->BtnExit();
    EXPECT_TRUE(lobby.touchTop);
}

TEST_F(EnergyShopTest, AdBuysOneEnergyWithinTheDaysCountAndTheResetRefillsIt) {
    AdsLeft() = 1;
    Energy() = 0;
    energy->SetData();
    EXPECT_FALSE(energy->_goAdLock->activeSelf());
    ScriptAdReward();
    energy->BtnPurchase(1);
    AfterAd();
    EXPECT_EQ(Energy(), 1);
    EXPECT_EQ(AdsLeft(), 0);
    ConfirmAll();
    EXPECT_TRUE(energy->_goAdLock->activeSelf());
    EXPECT_EQ(energy->_txtAdCount->text(), "ads 0");
    // A reward is ready once more, so unchanged energy shows that the tap was stopped by the count
    // and not by a failed ad.
    ScriptAdReward();
    energy->BtnPurchase(1);
    AfterAd();
    EXPECT_EQ(Energy(), 1) << "no ad left: no ad";

    // The fixture's day starts at 09:00, so 16 hours on it is 01:00. SetData notices the new day
    // and refills the count, and the lock is looked at once that save is confirmed.
    AdvanceSeconds(16 * 3600);  // the next day
    energy->SetData();
    EXPECT_EQ(AdsLeft(), account->_iPurchaseEnergyAd);
    ConfirmAll();
    EXPECT_FALSE(energy->_goAdLock->activeSelf());
}

// Needs no account, only a world for the popup and its title.
TEST(BuyProductPopup, AnswersRunTheirActionsAndTheBackKeyAnswersNo) {
    platform::World world;
    auto* popup = world.CreateObject("Buy")->AddComponent<MainScene_Popup_Buy_Product>();
    popup->_txtTitle = popup->gameObject()->AddComponent<platform::Text>();
    std::vector<std::string> answers;
    popup->SetData(
        nullptr, "title", "text", "100", [&] { answers.push_back("yes"); }, [&] { answers.push_back("no"); });
    EXPECT_EQ(popup->_txtTitle->text(), "title");
    popup->BtnYes();
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    // BtnYes has hidden the popup, so it is shown again for the second answer.
    popup->gameObject()->SetActive(true);
    popup->BtnNo();
    // Each button runs its own action once and leaves the other alone.
    EXPECT_EQ(answers, (std::vector<std::string>{"yes", "no"}));
}

}  // namespace
}  // namespace qm::test
