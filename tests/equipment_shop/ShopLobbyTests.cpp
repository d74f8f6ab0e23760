// The shop in the lobby scene through the real path: the title, the development server, taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "devserver/DevServer.hpp"
#include "foundation/lookups/ShopDataManager.hpp"
#include "foundation/tables/RewardRows.hpp"
#include "lobby/MainScene_World.hpp"
#include "online/ServerDefine.hpp"
#include "online/ServerManager.hpp"
#include "platform/io/Json.hpp"
#include "platform/ui/UiDriver.hpp"
#include "progress/AccountClock.hpp"
#include "progress/GameDataManager.hpp"
#include "support/LobbyFixture.hpp"

namespace qm::test {
namespace {

// These tests tap through the shop of a running lobby and compare three views of the result: the
// client's account, the save parts stored by the development server and the uploads it received. A
// test that needs another account replaces seedAccount before InLobby, and changes table rows only
// after it. Taps are followed by Settle, or by single frames where the moment in between matters.
// Restart starts the app again, so what is read afterwards shows what was really kept.
constexpr const char* kShopTab = "MainCanvas/Bottom_2/BtnShop";
constexpr const char* kOnceOnlyRow = "MainCanvas/Mid/Mid_Shop/Shop/Products/Product_71005";
constexpr const char* kYes = "PopupCanvas/PopupNormal/BtnYesNo/BtnYes";
constexpr const char* kWorldTab = "MainCanvas/Bottom_2/BtnWorld";
constexpr const char* kBoxNormal = "MainCanvas/Mid/Mid_Shop/Shop/BoxNormal";
constexpr const char* kOne = "PopupCanvas/Popup_ShopBox_One";
constexpr const char* kTen = "PopupCanvas/Popup_ShopBox_Ten";

struct ShopLobby : LobbyFixture {
    void SetUp() override {
        LobbyFixture::SetUp();
        // Past chapter 1 (the shop tab is open), with cash to spend.
        seedAccount = [](GameDataManager& a) {
            a._saveGameDataProgress->_iFinalClearChapter = 1;
            a._inGameData_Normal._iCash = 1000;
        };
    }
    // The order matters: the tutorials can be finished only in a lobby that has come to rest, and
    // finishing them starts work that has to settle as well. The first step that fails stops the
    // chain.
    bool InLobby() { return ReachLobby() && Settle() && FinishTutorials() && Settle(); }
    // The server's copy of a save part.
    std::string ServerPart(SaveDataType type) {
        // The text is copied out inside the store's callback, so nothing refers to the store after
        // it returns. The user id must be a number by then, since stoll throws on an empty string.
        std::string data;
        const int64_t user = std::stoll(ServerDefine::_gUserId);
        dev->WithStore([&](devserver::Store& s) { data = s.GetPart(user, static_cast<int>(type)).data; });
        return data;
    }
    // Returns a reference into the current account. Call it again after Restart instead of keeping
    // the result.
    const std::vector<std::string>& OnceOnly() {
        return Account().GetSaveGameData_Purchase()->_listPurchaseOneChancePackage;
    }
    platform::Json ServerJson(SaveDataType type) {
        // The last argument turns parse exceptions off; text that cannot be read gives a discarded
        // value, which the two helpers below treat as "not done" and "no items".
        return platform::Json::parse(ServerPart(type), nullptr, false);
    }
    // The server's tutorial mark of the normal box's first opening, and its count of items.
    bool ServerFirstBoxDone() {
        const platform::Json p = ServerJson(SaveDataType::PROGRESS);
        // Tutorial values count from 1 and the saved list from 0, hence the minus one.
        const auto i = static_cast<size_t>(TUTORIAL_TYPE::ShopBox_Normal) - 1;
        // An entry of -1 means not done yet. The size is checked first, so a list too short to
        // hold the mark also counts as not done.
        return p.contains("_listTutorial") && p["_listTutorial"].size() > i &&
               p["_listTutorial"][i].get<int>() != -1;
    }
    size_t ServerItems() {
        const platform::Json inven = ServerJson(SaveDataType::INVEN);
        return inven.contains("_listSaveData_Equip") ? inven["_listSaveData_Equip"].size() : 0;
    }
    // The part types of each upload the server took.
    std::vector<std::vector<int>> Uploads() {
        std::vector<std::vector<int>> out;
        for (const auto& r : dev->requests()) {
            // Other pages are skipped, so the size of the result is the number of save requests
            // and can be compared before and after an action.
            if (r.page != "5_set_gamedata.php") continue;
            const platform::Json j = platform::Json::parse(r.json, nullptr, false);
            std::vector<int> types;
            // A request without readable parts still adds an empty list below, which keeps one
            // entry for each upload.
            if (j.is_object() && j.contains("game_data"))
                for (const auto& item : j["game_data"]) types.push_back(std::stoi(item.value("type", "-1")));
            out.push_back(types);
        }
        return out;
    }
    size_t Items() { return Account().GetGameData_Inven_Equip().size(); }
    // Opens the box of the popup shown and waits for its reveal to end.
    void OpenAndReveal(const char* popup) {
        ASSERT_GE(FramesUntil([&] { return Shown(popup); }, 120), 0);
        // The trace keeps the lines of earlier openings, so the wait is for the count to grow, not
        // for a line to exist. The single and ten-box popups word the line differently, and the
        // sum serves both.
        const size_t shown = TraceWith("results shown").size() + TraceWith("result shown").size();
        ASSERT_TRUE(Tap(std::string(popup) + "/Box/BtnBox"));
        ASSERT_GE(
            FramesUntil(
                [&] { return TraceWith("results shown").size() + TraceWith("result shown").size() > shown; },
                300),
            0);
        Frame();
    }
    // The shop's box rows and box contents replaced for the test (the lookups read the spans).
    std::vector<ShopBoxData> boxes;
    std::vector<ShopBoxRewardData> contents;
    // Call this again after each change to the vectors. The lookups hold views of them, and a
    // push_back may move the rows and leave the old view pointing at freed memory.
    void UseTables() {
        ShopDataManager& data = *ShopDataManager::_this;
        data._listShopBoxData = boxes;
        data._listShopBoxRewardData = contents;
    }
    // Call this before UseTables. Afterwards the views point into these same vectors, and a vector
    // must not be assigned from its own elements.
    void CopyTables() {
        ShopDataManager& data = *ShopDataManager::_this;
        boxes.assign(data._listShopBoxData.begin(), data._listShopBoxData.end());
        contents.assign(data._listShopBoxRewardData.begin(), data._listShopBoxRewardData.end());
    }
};

TEST_F(ShopLobby, AOnceOnlyProductStaysBoughtWhenTheNextPurchaseSaveFailsAndTheAppRestarts) {
    ASSERT_TRUE(InLobby());
    ASSERT_TRUE(Tap(kShopTab));
    Frame();
    ASSERT_TRUE(Shown(kOnceOnlyRow));
    ASSERT_TRUE(Tap(std::string(kOnceOnlyRow) + "/BtnPurchase"));
    Frame();
    ASSERT_TRUE(Tap(kYes));
    ASSERT_TRUE(Settle());
    // The seeded 1000 less the product's price of 300.
    EXPECT_EQ(Account().GetTotalCash(), 700);
    EXPECT_FALSE(Shown(kOnceOnlyRow));
    EXPECT_NE(ServerPart(SaveDataType::PURCHASE).find("71005"), std::string::npos)
        << "the bought mark reached the server with the grant";

    // The next PURCHASE save never gets through; the app is killed and starts again.
    devserver::Fault down = devserver::Fault::Status(500);
    dev->InjectFault("5_set_gamedata.php", down);
    Account().SaveData({SaveDataType::PURCHASE});
    // Gives the save time to go out and fail while the fault is still in place.
    Frames(30);
    // The fault has to go before the restart, as the new start must be able to talk to the server
    // normally.
    dev->ClearFaults();
    Restart();
    ASSERT_TRUE(ReachLobby() && Settle());
    // The list is checked before the row: a hidden row alone would not prove that the bought mark
    // was loaded again.
    EXPECT_NE(std::find(OnceOnly().begin(), OnceOnly().end(), "71005"), OnceOnly().end());
    ASSERT_TRUE(Tap(kShopTab));
    Frame();
    EXPECT_FALSE(Shown(kOnceOnlyRow)) << "a bought once-only product is not offered again";
}

TEST_F(ShopLobby, ADoubleTapOnABonusPackageGrantsItOnce) {
    ASSERT_TRUE(InLobby());
    ASSERT_TRUE(Tap("MainCanvas/Mid/Mid_World/SideButtons/BtnPopupShop"));
    Frame();
    ASSERT_TRUE(Tap("PopupCanvas/Popup_PopupShop/Tabs/BtnCategory_First"));
    Frame();
    const std::string row = "PopupCanvas/Popup_PopupShop/Category_First/Package_75002/BtnPurchase";
    const int64_t cash = Account().GetTotalCash();
    ASSERT_TRUE(Tap(row));
    // A single frame, not Settle, which would let the purchase finish and take the second tap out
    // of its pause.
    Frame();
    ASSERT_TRUE(Tap(row)) << "the row is still there during the purchase's pause";
    Frame();
    ASSERT_TRUE(Settle());
    // Leaves time for a second grant that might start late, so that the counts below would catch
    // it.
    Seconds(0.5f);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(TraceWith("shop: package 75002 bought").size(), 1u);
    const auto& bought = Account().GetSaveGameData_Purchase()->_listPurchasePopupShopList_First;
    EXPECT_EQ(std::count(bought.begin(), bought.end(), "75002"), 1);
    const platform::Json normal = platform::Json::parse(ServerPart(SaveDataType::NORMAL), nullptr, false);
    ASSERT_FALSE(normal.is_discarded());
    EXPECT_GT(Account().GetTotalCash(), cash);
    // The comparison above only shows that cash was added. Together with the single trace line and
    // the single mark, this equality shows that the one grant is also what the server holds.
    EXPECT_EQ(normal.value("_iCash", int64_t{-1}), Account().GetTotalCash()) << "one grant, saved";
}

TEST_F(ShopLobby, TheFirstBoxWeaponAndItsTutorialMarkAreSavedTogetherOrNotAtAll) {
    ASSERT_TRUE(InLobby());
    ASSERT_TRUE(Tap(kShopTab));
    Frame();
    // Both counts are baselines, since the account may already own items and has already saved on
    // its way to the lobby.
    const size_t before = ServerItems();
    const size_t uploads = Uploads().size();
    // The opening's save is refused; the app is killed and starts again.
    dev->InjectFault("5_set_gamedata.php", devserver::Fault::Reply("0", "401").Times(1));
    ASSERT_TRUE(Tap(std::string(kBoxNormal) + "/BtnOne_1"));
    // The message popup tells that the refusal has arrived. Settle is left for later, because the
    // popup first has to be answered.
    ASSERT_GE(FramesUntil([] { return ServerManager::_this->_popupNormal.shown; }, 300), 0);
    const auto sent = Uploads();
    ASSERT_EQ(sent.size(), uploads + 1) << "one request for the opening";
    // Finding both parts in the last upload, with just one upload added, proves that the mark and
    // the weapon shared a request. Refusing it therefore refuses both.
    EXPECT_NE(std::find(sent.back().begin(), sent.back().end(), int(SaveDataType::PROGRESS)),
              sent.back().end());
    EXPECT_NE(std::find(sent.back().begin(), sent.back().end(), int(SaveDataType::INVEN)), sent.back().end());
    ServerManager::_this->PopupBtnOk();
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(ServerFirstBoxDone());
    EXPECT_EQ(ServerItems(), before);

    // The client had already given itself the weapon. The restart drops that state and loads the
    // account the server kept, without weapon or mark.
    Restart();
    ASSERT_TRUE(ReachLobby() && Settle() && FinishTutorials() && Settle());
    EXPECT_FALSE(Account().IsTutorial(TUTORIAL_TYPE::ShopBox_Normal)) << "the first box is still to come";
    ASSERT_TRUE(Tap(kShopTab));
    Frame();
    ASSERT_TRUE(Tap(std::string(kBoxNormal) + "/BtnOne_1"));
    ASSERT_TRUE(Settle());
    const EquipPtr got = Account().GetGameData_Inven_Equip().back();
    EXPECT_EQ(got->_iEquipPart, 1);
    EXPECT_EQ(got->_iClass, 2) << "the guaranteed first weapon";
    EXPECT_TRUE(ServerFirstBoxDone());
    // Exactly one more than before the refused attempt: the first weapon was neither lost for good
    // nor given twice.
    EXPECT_EQ(ServerItems(), before + 1);
}

TEST_F(ShopLobby, TenBoxesChargeNothingForWhatDidNotRoll) {
    // Two rounds cost up to 1350 each, more than the fixture's usual 1000 would cover.
    seedAccount = [](GameDataManager& a) {
        a._saveGameDataProgress->_iFinalClearChapter = 1;
        a._inGameData_Normal._iCash = 5000;
    };
    ASSERT_TRUE(InLobby());
    // Half the normal box's weight is a row whose item has no equipment row.
    CopyTables();
    // The new row gets the sum W of the existing weights, so its chance is W / (W + W), one half.
    // Ten rolls then nearly always mix hits and misses.
    float weight = 0;
    for (const auto& r : contents)
        if (r.Chest_No == 61001) weight += r.Rate;
    contents.push_back(ShopBoxRewardData{61001, 99, weight, 41, "49999999", 1});
    UseTables();
    ASSERT_TRUE(Tap(kShopTab));
    Frame();

    // The cases run in order and depend on it: the second taps a button on the result popup that
    // the first one leaves open.
    struct Case {
        const char* what;
        std::function<void()> buy;
    } cases[] = {
        {"ten boxes from the tab",
         [&] {
             ASSERT_TRUE(Tap(std::string(kBoxNormal) + "/BtnTen_1"));
             Frame();
             ASSERT_TRUE(Tap(kYes));
         }},
        {"ten more from the result popup", [&] { ASSERT_TRUE(Tap(std::string(kTen) + "/BtnOneMore")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        const int64_t cash = Account().GetTotalCash();
        const size_t items = Items();
        c.buy();
        ASSERT_TRUE(Settle());
        // The growth of the inventory tells how many of the ten rolls gave an item; the charge is
        // checked against this number.
        const auto rolled = static_cast<int64_t>(Items() - items);
        ASSERT_GT(rolled, 0);
        ASSERT_LT(rolled, 10) << "the seed rolls the item-less row at least once";
        // Each box that gave an item costs a tenth of 1350. With 6 of 10 rolled the charge is 1350
        // * 6 / 10 = 810, and since 1350 divides by ten, nothing is lost to rounding.
        EXPECT_EQ(Account().GetTotalCash(), cash - 1350 * rolled / 10);
        const platform::Json normal = ServerJson(SaveDataType::NORMAL);
        EXPECT_EQ(normal.value("_iCash", int64_t{-1}), Account().GetTotalCash());
        // Plays the reveal to its end, because the popup does not take "one more" before that.
        OpenAndReveal(kTen);
    }

    // A box of which nothing rolls charges nothing and saves nothing.
    for (auto& r : contents)
        if (r.Chest_No == 61001) r.Reward_No = "49999999";
    UseTables();
    const int64_t cash = Account().GetTotalCash();
    const size_t uploads = Uploads().size();
    // The popup is still open from the last case. With each row of the box now pointing to the
    // missing item, all ten rolls come back empty.
    ASSERT_TRUE(Tap(std::string(kTen) + "/BtnOneMore"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Account().GetTotalCash(), cash);
    // No upload at all, so an opening without items does not even send the unchanged balance.
    EXPECT_EQ(Uploads().size(), uploads);
    EXPECT_TRUE(Traced("shop: ten more boxes 61001: nothing rolled, nothing charged"));
}

TEST_F(ShopLobby, OneMoreChargesBoxPricesInCashAsTheTabDoesWhateverTheCostType) {
    seedAccount = [](GameDataManager& a) {
        a._saveGameDataProgress->_iFinalClearChapter = 1;
        a._inGameData_Normal._iCash = 1000;
        // Enough gold to pay the price, so a charge to gold would succeed and be seen instead of
        // being refused.
        a._inGameData_Normal._iGold = 1000;
    };
    ASSERT_TRUE(InLobby());
    CopyTables();
    // Both types are changed, since the popup may show either the first price or the "one more"
    // price, depending on how the box was opened.
    for (auto& b : boxes) b.One_Cost_Type = b.One_More_Cost_Type = 10;
    UseTables();
    ASSERT_TRUE(Tap(kShopTab));
    Frame();
    ASSERT_TRUE(Tap(std::string(kBoxNormal) + "/BtnOne_1"));  // the free ad opening
    ASSERT_TRUE(Settle());
    OpenAndReveal(kOne);
    const int64_t gold = Account().GetTotalGold();
    // The opening before was free, so the popup asks the full single price, not the lower one that
    // follows a cash opening.
    EXPECT_EQ(platform::UiDriver(*w).ReadText(std::string(kOne) + "/BtnOneMore/TxtPrice"), "150");
    ASSERT_TRUE(Tap(std::string(kOne) + "/BtnOneMore"));
    ASSERT_TRUE(Settle());
    // 1000 - 150 = 850, which also confirms that the ad opening took no cash.
    EXPECT_EQ(Account().GetTotalCash(), 850) << "One_Cost_Qty in cash, as the tab's own button charges it";
    EXPECT_EQ(Account().GetTotalGold(), gold);
    EXPECT_TRUE(Traced("shop: one more box 61001 by cash"));
}

// Badge 6 and its per-frame raise of a free box (each kind once per lobby visit).
TEST_F(ShopLobby, TheShopBadgeLightsForAFreeBoxOnceAndStaysOffAfterTheShopWasOpened) {
    seedAccount = [](GameDataManager& a) {
        a._saveGameDataProgress->_iFinalClearChapter = 1;
        // The special box's wait is over too.
        a.GetSaveGameData_Purchase()->_strPurchaseEquipSpecialAdTime =
            AccountClock::Write(AccountClock::Now().AddHours(-100));
    };
    ASSERT_TRUE(InLobby());
    // This reference belongs to the present lobby. After Restart the test takes a new one, as the
    // scene is built again.
    MainScene_World& main = *MainScene_World::_this;
    Frame();
    ASSERT_TRUE(Account().GetSaveGameData_Purchase()->_iNormalAdTimeCount == 0);
    EXPECT_TRUE(main.IsNewBadge(6)) << "both boxes are free";
    EXPECT_TRUE(main._bOnceNormalBox);
    EXPECT_TRUE(main._bOnceSpecialBox) << "both kinds marked in the same frame";
    ASSERT_TRUE(Tap(kShopTab));
    EXPECT_FALSE(main.IsNewBadge(6));
    ASSERT_TRUE(Tap(kWorldTab));
    // Several frames, because the badge is raised by a check that runs each frame; one frame could
    // miss a late raise.
    Frames(10);
    EXPECT_FALSE(main.IsNewBadge(6)) << "the shop was opened: no second raise for the other box";

    // Both free boxes taken: no badge; the normal box's next free use an hour later raises it.
    ASSERT_TRUE(Tap(kShopTab));
    Frame();
    // The normal box's single button ends in 1 and the special box's in 2. Each popup is closed
    // before the next box is tapped, since both boxes show their result in the same one.
    for (const char* box : {"MainCanvas/Mid/Mid_Shop/Shop/BoxNormal/BtnOne_1",
                            "MainCanvas/Mid/Mid_Shop/Shop/BoxSpecial/BtnOne_2"}) {
        ASSERT_TRUE(Tap(box));
        ASSERT_TRUE(Settle());
        OpenAndReveal(kOne);
        ASSERT_TRUE(Tap(std::string(kOne) + "/BtnExit"));
        ASSERT_TRUE(Settle());
    }
    ASSERT_TRUE(Tap(kWorldTab));
    // The once-per-visit marks live in the lobby's main screen, so only a new visit can show the
    // badge being raised again.
    Restart();  // a new lobby visit
    ASSERT_TRUE(ReachLobby() && Settle() && FinishTutorials() && Settle());
    MainScene_World& again = *MainScene_World::_this;
    Frames(5);
    EXPECT_FALSE(again.IsNewBadge(6)) << "nothing free, no key";
    // The hour makes only the normal box free: it has one of its two daily uses left, while the
    // special box still has about 71 of its 72 hours to wait.
    AdvanceWall(3600);
    Frames(2);
    EXPECT_TRUE(again.IsNewBadge(6)) << "the per-frame check: the normal box is free again";
    EXPECT_TRUE(again._bOnceNormalBox);
    EXPECT_FALSE(again._bOnceSpecialBox);
    ASSERT_TRUE(Tap(kShopTab));
    ASSERT_TRUE(Tap(kWorldTab));
    Frames(10);
    // The normal box is still free here, so the badge stays off because of the mark set by the
    // first raise, not for want of a free box.
    EXPECT_FALSE(again.IsNewBadge(6)) << "once per visit";
}

TEST_F(ShopLobby, TheShopBadgeRuleCountsFreeBoxesAndKeysAndNothingWhileTheShopIsLocked) {
    seedAccount = [](GameDataManager& a) {
        a._saveGameDataProgress->_iFinalClearChapter = 1;
        a.ClearTutorial(TUTORIAL_TYPE::Inven);  // the equipment tab's first visit is behind it
    };
    ASSERT_TRUE(InLobby());
    MainScene_World& main = *MainScene_World::_this;
    // Refers to the account of this run and is used only before the restart below.
    auto& purchase = *Account().GetSaveGameData_Purchase();
    struct Case {
        const char* what;
        int normalUses;         // of the day's two
        double specialWaitedH;  // hours since the last special box by ad (72 to wait)
        int normalKeys, specialKeys;
        bool lit;
    } cases[] = {
        {"nothing free, no key", 2, 1, 0, 0, false},
        {"a normal key", 2, 1, 1, 0, true},
        {"a special key", 2, 1, 0, 1, true},
        {"the special box free", 2, 73, 0, 0, true},
        {"the normal box's second use free (an hour after the first)", 1, 1, 0, 0, true},
    };
    // Each round writes all the values the rule reads, so no case depends on what an earlier one
    // left behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        purchase._iNormalAdTimeCount = c.normalUses;
        // Just over an hour ago in each case, so the normal box's wait is always over and the
        // count alone decides: 1 use leaves it free, 2 do not.
        purchase._strPurchaseEquipNormalAdTime = AccountClock::Write(AccountClock::Now().AddHours(-1.01));
        purchase._strPurchaseEquipSpecialAdTime =
            AccountClock::Write(AccountClock::Now().AddHours(-c.specialWaitedH));
        Account().FindGameData_Inven_Mat("43002")->_iCount = c.normalKeys;
        Account().FindGameData_Inven_Mat("43003")->_iCount = c.specialKeys;
        // A switch of the main screen's middle sets the badge by the rule.
        ASSERT_TRUE(Tap("MainCanvas/Bottom_2/BtnEquip"));
        // The switch between screens takes time. The checks that follow make sure each screen was
        // really reached, or the badge would be read without the rule having run.
        Seconds(0.5f);
        ASSERT_TRUE(Shown("MainCanvas/Mid/Mid_Inven"));
        ASSERT_TRUE(Tap(kWorldTab));
        Seconds(0.5f);
        ASSERT_TRUE(Shown("MainCanvas/Mid/Mid_World"));
        EXPECT_EQ(main.IsNewBadge(6), c.lit);
    }

    // The shop locked (before chapter 1's fifth room): no badge, whatever waits.
    Account()._saveGameDataProgress->_iFinalClearChapter = 0;
    Account()._saveGameDataProgress->_iFinalClearStage = 2;
    // The change must be on the server before the restart, which loads the account from there.
    // Without it the shop would come back unlocked.
    Account().SaveDataAll();
    ASSERT_TRUE(Settle());
    Restart();
    ASSERT_TRUE(ReachLobby() && Settle() && FinishTutorials() && Settle());
    // Three keys would light the badge in an open shop, as the one-key case above shows, so the
    // lock is the only thing that can keep it dark.
    Account().FindGameData_Inven_Mat("43002")->_iCount = 3;
    ASSERT_TRUE(Shown("MainCanvas/Bottom_2/BtnShop/Lock"));
    ASSERT_TRUE(Tap("MainCanvas/Bottom_2/BtnEquip"));
    Seconds(0.5f);
    ASSERT_TRUE(Tap(kWorldTab));
    Seconds(0.5f);
    // Lets the per-frame check run as well, so that both ways of setting the badge are covered
    // while the shop is locked.
    Frames(2);
    EXPECT_FALSE(MainScene_World::_this->IsNewBadge(6));
}

}  // namespace
}  // namespace qm::test
