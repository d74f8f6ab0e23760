#pragma once
// The shop on the account model: the account fixture's World with a small shop table set, the
// shop's table lookups, texts that read as their keys, a rewarded-ad network whose outcome the test
// scripts, and a lobby that records what the screens ask of it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "equipment_shop/ShopLobby.hpp"
#include "foundation/localization/LocalizingManager.hpp"
#include "foundation/lookups/ShopDataManager.hpp"
#include "online/services/AdManager.hpp"
#include "online/services/AdXManager.hpp"
#include "online/services/AnalyticsManager.hpp"
#include "platform/services/Services.hpp"
#include "progress/AccountTestSupport.hpp"

namespace qm::test {

// Keeps texts and badge numbers in the order they came, but only the latest callback of each kind.
// Nothing is answered by itself: a question stays open until the test calls Yes, which lets a test
// change the clock or the purse in between.
class FakeShopLobby : public ShopLobby {
  public:
    std::vector<std::string> toasts, oks, questions;
    std::function<void()> yes, okAction;
    std::vector<int32_t> badges;
    bool touchTop = true;
    // No purse in these tests is negative, so -1 means that the amount was never set.
    int64_t topCash = -1, topGold = -1;

    void Toast(const std::string& t) override { toasts.push_back(t); }
    // Button labels and the action for no are dropped. A second question replaces the pending yes,
    // while both stay in questions.
    void YesNo(const std::string& title, const std::string& text, const std::string&, const std::string&,
               std::function<void()> y, std::function<void()>) override {
        questions.push_back(title + "|" + text);
        yes = std::move(y);
    }
    // Only the text is recorded. The action is left for the test to run, as the popup would when
    // it is closed.
    void Ok(const std::string&, const std::string& text, std::function<void()> a) override {
        oks.push_back(text);
        okAction = std::move(a);
    }
    void SetTopCash(int64_t c) override { topCash = c; }
    void SetTopGold(int64_t g) override { topGold = g; }
    void NewCheckIndividual(int32_t d) override { badges.push_back(d); }
    void SetTouchTop(bool b) override { touchTop = b; }
    bool TouchTop() override { return touchTop; }
    // Answers the open question with yes.
    void Yes() {
        // The action is taken out before it runs, so it may open a new question without that one
        // being wiped, and a second Yes without a question fails. The assertion leaves only this
        // function; the test itself goes on.
        auto y = std::move(yes);
        yes = nullptr;
        ASSERT_TRUE(y) << "no question is open";
        y();
    }
};

inline EquipmentData Equip(const char* no, int32_t part, int32_t cls) {
    EquipmentData e;
    e.No = no;
    e.Equip_Part = part;
    e.Class = cls;
    // Items of one part share a group: part 1 gives 101 and part 2 gives 201.
    e.Group = part * 100 + 1;
    e.Item_Name = std::string("name_") + no;
    return e;
}

// A buy limit of 0 means that the product can be bought again, and 0 hours that it does not run
// out.
inline ShopProductData Product(const char* no, int32_t cost, int32_t qty, int32_t buyLimit = 0,
                               float hours = 0) {
    ShopProductData p;
    p.Product_No = no;
    p.Name = std::string("product_") + no;
    p.Cost_Type = cost;
    p.Cost_Qty = qty;
    p.Buy_Limit = buyLimit;
    p.Time_Limit = hours;
    return p;
}

// The reward's third field is fixed at 1 for all products.
inline ShopProductRewardData ProductReward(const char* no, int32_t index, int32_t type, const char* item,
                                           int32_t qty) {
    return ShopProductRewardData{no, index, 1, type, item, qty};
}

// Weapons of class 1 to 3 and a class-2 armour. The normal box holds the class-1 and class-2
// weapons and the armour, the special box the class-3 weapon (weight 1) and the class-1 weapon
// (weight 3).
inline std::shared_ptr<JsonData_Total> ShopTables() {
    // Builds on the account tests' tables and makes a new set at each call, so a test may change
    // its copy freely.
    auto t = SmallTables();
    t->listEquipmentData = {Equip("41010101", 1, 1), Equip("41010102", 1, 2), Equip("41010103", 1, 3),
                            Equip("41020102", 2, 2)};
    ShopBoxData normal, special;
    normal.Chest_No = 61001;
    normal.Is_Item = 1;
    normal.One_Cost_Type = normal.One_More_Cost_Type = normal.Ten_Cost_Type = normal.Ten_More_Cost_Type = 20;
    normal.One_Cost_Qty = 150;
    normal.One_More_Cost_Qty = 140;
    normal.Ten_Cost_Qty = 1350;
    normal.Ten_More_Cost_Qty = 1300;
    // The copy takes over the cost type and the item flag; only the number and the four prices
    // differ.
    special = normal;
    special.Chest_No = 61002;
    special.One_Cost_Qty = 300;
    special.One_More_Cost_Qty = 290;
    special.Ten_Cost_Qty = 2700;
    special.Ten_More_Cost_Qty = 2600;
    t->listShopBoxData = {normal, special};
    // Each entry is one piece of equipment (type 41). With the weights of the special box, 1 and
    // 3, the class-3 weapon stands for 1 draw in 4; the three entries of the normal box weigh the
    // same.
    auto box = [](int32_t chest, int32_t index, float rate, const char* no) {
        return ShopBoxRewardData{chest, index, rate, 41, no, 1};
    };
    t->listShopBoxRewardData = {box(61001, 1, 1, "41010101"), box(61001, 2, 1, "41010102"),
                                box(61001, 3, 1, "41020102"), box(61002, 1, 1, "41010103"),
                                box(61002, 2, 3, "41010101")};
    // Number, cost type, price, buy limit and hours. Type 20 is paid in cash, 10 in gold and 81 by
    // watching an ad, while 99 is free. 70101 therefore costs 300 cash, once, within 24 hours.
    t->listShopProductData = {Product("70001", 20, 100), Product("70101", 20, 300, 1, 24),
                              Product("75001", 20, 100, 1), Product("71009", 10, 500),
                              // package rows
                              Product("72301", 20, 50), Product("72302", 81, 0), Product("72701", 10, 500),
                              Product("73011", 20, 300), Product("73021", 20, 300), Product("73031", 20, 300),
                              Product("73041", 20, 300), Product("74011", 20, 800), Product("75002", 99, 0),
                              Product("75003", 99, 0)};
    // Each product has exactly one reward. Type 11 pays out gold and 21 cash, so 71009 turns 500
    // gold into 20 cash.
    t->listShopProductRewardData = {
        ProductReward("70001", 1, 11, "0", 5000),  ProductReward("70101", 1, 42, "43002", 5),
        ProductReward("75001", 1, 11, "0", 20000), ProductReward("71009", 1, 21, "0", 20),
        ProductReward("72301", 1, 31, "0", 10),    ProductReward("72302", 1, 11, "0", 1000),
        ProductReward("72701", 1, 21, "0", 5),     ProductReward("73011", 1, 11, "0", 3000),
        ProductReward("73021", 1, 11, "0", 3000),  ProductReward("73031", 1, 11, "0", 3000),
        ProductReward("73041", 1, 11, "0", 3000),  ProductReward("74011", 1, 21, "0", 80),
        ProductReward("75002", 1, 21, "0", 50),    ProductReward("75003", 1, 11, "0", 700)};
    // Product, group and place in the group. Only Wednesday (3) and Sunday (7) have daily rows,
    // which gives the tests days with an empty tab.
    t->listPopupShopDailyData = {{"72301", 3, 1}, {"72302", 3, 2}, {"72701", 7, 1}};
    // One product for each of the four groups, so the product shown tells which group was chosen.
    t->listPopupShopWeeklyData = {{"73011", 1, 1}, {"73021", 2, 1}, {"73031", 3, 1}, {"73041", 4, 1}};
    t->listPopupShopLimitData = {{"74011", 1, 1}};
    t->listPopupShopFirstData = {{"75002", 1, 1}, {"75003", 1, 2}};
    return t;
}

// Base of the shop fixtures. A derived SetUp has to call this one first, since the world, the
// account and the lobby exist only after it.
class ShopTest : public AccountTest {
  protected:
    void SetUp() override {
        AccountTest::SetUp();
        // Installed before the account starts, so that a screen never meets a missing lobby.
        ShopLobby::Install(&lobby);
        StartAccount(ShopTables());
    }
    void TearDown() override {
        // The lobby is a member of the fixture, so the global pointer is cleared before the object
        // goes away.
        ShopLobby::Install(nullptr);
        AccountTest::TearDown();
    }

    // The tables, the lookups, texts that read as their keys and the ad service, then a sign-in.
    void StartAccount(std::shared_ptr<JsonData_Total> t) {
        // Kept in the fixture so that a test can start the app again with the same tables.
        tables = t;
        account->Init(tables);
        account->_listNormalBoxRegenTime = {0, 3600};
        auto* go = world->CreateObject("Shop tables");
        shopData = go->AddComponent<ShopDataManager>();
        shopData->Init(tables);
        auto* loc = go->AddComponent<LocalizingManager>();
        for (const char* key :
             {"local0055", "local0056", "local0057", "local0058", "local0017", "local0026", "local0028",
              "local0059", "local0061", "local0065", "local0066", "local0067", "local0068", "local0075",
              "local0077", "local0078", "local0088", "local0094"}) {
            // Most texts read as their key in brackets. The day sign is a plain "d", as in "1d
            // 01:00:00", and the ad counter keeps its {0} so that the number shows.
            const std::string text = key == std::string("local0061")   ? "d"
                                     : key == std::string("local0088") ? "ads {0}"
                                                                       : std::string("[") + key + "]";
            // The same text fills all five text columns, so the chosen language makes no
            // difference.
            loc->_listLocalizingData.push_back({key, text, text, text, text, text});
        }
        ASSERT_TRUE(SignIn());
        auto* ads = world->CreateObject("Ads");
        ads->AddComponent<AnalyticsManager>();
        ads->AddComponent<AdManager>();
        // One frame lets the new components start before an ad is asked for. Frame then waits for
        // the load, so the first tap on an ad offer finds one ready.
        world->Step(0.02f);
        AdXManager::_this()->LoadRewardedAd_ADX();
        Frame();
        // Drops what the sign-in sent, so request 0 is the first one that the test causes.
        server.requests.clear();
        // A purse and an inventory the tests count from.
        SetCash(0);
        SetGold(0);
        account->GetGameData_Inven_Equip().clear();
    }

    void Frame() {
        // The worker has to finish first, because its results are handed over during the frame
        // that follows.
        world->Get<platform::Services>().WaitForWorker();
        world->Step(0.02f);
    }
    // The next ad closes with its reward; the reward arrives on the next frame.
    void ScriptAdReward() {
        // Holds for the next show only and must come before the tap that shows the ad.
        world->Get<platform::Services>().headlessAds().ScriptShow(platform::AdShowScript::CloseWithReward);
    }
    void AfterAd() {
        Frame();
        Frame();  // the next ad loads
    }

    void AdvanceSeconds(double s) { clock->AdvanceSeconds(s); }
    // The setters write the stored amount, while Cash and Gold read the account's totals, so the
    // checks go through the same sums as the game.
    void SetCash(int64_t c) { account->_inGameData_Normal._iCash = c; }
    void SetGold(int64_t g) { account->_inGameData_Normal._iGold = g; }
    int64_t Cash() const { return account->GetTotalCash(); }
    int64_t Gold() const { return account->GetTotalGold(); }
    int32_t Mat(const std::string& no) { return account->FindGameData_Inven_Mat(no)->_iCount; }
    std::size_t Items() { return account->GetGameData_Inven_Equip().size(); }
    // A reference into the account's save data, so tests can also plant or clear entries through
    // it.
    SaveGameData_Purchase& Purchase() { return *account->GetSaveGameData_Purchase(); }

    // The indices of the requests that carried the part, in order.
    std::vector<std::size_t> RequestsWith(SaveDataType type) const {
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < server.requests.size(); ++i)
            for (const auto& item : server.requests[i].items)
                if (item.type == std::to_string(static_cast<int>(type))) out.push_back(i);
        return out;
    }
    // Gives an empty string when the request does not carry the part. An index past the end
    // throws.
    std::string PartOf(std::size_t request, SaveDataType type) const {
        for (const auto& item : server.requests.at(request).items)
            if (item.type == std::to_string(static_cast<int>(type))) return item.data;
        return {};
    }
    // Answers the waiting requests with success, each of them once, and remembers how far it got.
    // A test that clears server.requests must set confirmed back to 0.
    void ConfirmAll() {
        for (std::size_t i = confirmed; i < server.requests.size(); ++i)
            if (server.requests[i].completion) server.requests[i].completion(true);
        confirmed = server.requests.size();
    }
    std::size_t confirmed = 0;

    // Trace lines that contain the given text, copied in their order.
    std::vector<std::string> TraceLines(const std::string& part) {
        std::vector<std::string> out;
        for (const auto& line : world->trace().lines())
            if (line.find(part) != std::string::npos) out.push_back(line);
        return out;
    }

    std::shared_ptr<JsonData_Total> tables;
    // Belongs to the world, like the other components; the fixture only points to it.
    ShopDataManager* shopData = nullptr;
    FakeShopLobby lobby;
};

}  // namespace qm::test
