// The shop tab's boxes: the ad timers and the normal box's daily uses, the first-box weapons, key,
// cash and ten-box openings, the result popup's "one more", and the weighted roll.
#include <gtest/gtest.h>

#include "ShopTestSupport.hpp"
#include "equipment_shop/MainScene_Shop.hpp"
#include "equipment_shop/MainScene_ShopBoxPopup.hpp"
#include "platform/core/Transform.hpp"

namespace qm::test {
namespace {

// The tests drive a shop screen and its two result popups, built by hand in a bare world, and
// check the account, the recorded save requests and the lobby's toasts and questions. A test sets
// balances, keys and ad times, calls SetData, then calls the button handlers directly. An opening
// changes the account at once, but its popup appears only after ConfirmAll has confirmed the save.
// "One more" also needs AnimationFinish first. Clock changes reach the timers through
// AdvanceSeconds followed by a world step.
class ShopBoxTest : public ShopTest {
  protected:
    void SetUp() override {
        ShopTest::SetUp();
        auto* go = world->CreateObject("Shop");
        shopScreen = go->AddComponent<MainScene_Shop>();
        // Each text gets a parent of its own, because the text form of Shown reads the parent's
        // active flag; a shared parent would make the timers and prices show and hide together.
        auto textUnder = [&](const char* parent, platform::Ref<platform::Text>& txt) {
            auto* p = world->CreateObject(parent, go->transform());
            txt = world->CreateObject("Text", p->transform())->AddComponent<platform::Text>();
        };
        auto priceUnder = [&](const char* parent, platform::Ref<platform::Image>& img,
                              platform::Ref<platform::Text>& txt) {
            auto* p = world->CreateObject(parent, go->transform());
            img = world->CreateObject("Icon", p->transform())->AddComponent<platform::Image>();
            txt = world->CreateObject("Price", p->transform())->AddComponent<platform::Text>();
        };
        priceUnder("Price_One_1", shopScreen->_imgBtnBox_One_1, shopScreen->_txtBtnBox_One_1);
        priceUnder("Price_One_2", shopScreen->_imgBtnBox_One_2, shopScreen->_txtBtnBox_One_2);
        priceUnder("Price_Ten_1", shopScreen->_imgBtnBox_Ten_1, shopScreen->_txtBtnBox_Ten_1);
        priceUnder("Price_Ten_2", shopScreen->_imgBtnBox_Ten_2, shopScreen->_txtBtnBox_Ten_2);
        textUnder("Timer_Normal", shopScreen->_txtAdTime_Normal);
        textUnder("Timer_Special", shopScreen->_txtAdTime_Special);
        shopScreen->_goAdBox_Normal = world->CreateObject("Ad_Normal", go->transform());
        shopScreen->_goAdBox_Special = world->CreateObject("Ad_Special", go->transform());
        // The single-box popup gets no cells. The ten-box popup needs ten, one for each item of an
        // opening.
        one = MakePopup("Popup_One", 0);
        ten = MakePopup("Popup_Ten", 10);
        shopScreen->_scrShopBoxPopup_One = one;
        shopScreen->_scrShopBoxPopup_Ten = ten;
        world->Step(0.02f);  // Start: the popups hidden
    }
    // Builds the fields these tests read, and adds the cells in order, so that index i of
    // _listSlot can be compared with the i-th item of an opening.
    MainScene_ShopBoxPopup* MakePopup(const char* name, int cells) {
        auto* go = world->CreateObject(name);
        auto* popup = go->AddComponent<MainScene_ShopBoxPopup>();
        popup->_txtBtnText = world->CreateObject("Price", go->transform())->AddComponent<platform::Text>();
        popup->_txtName = world->CreateObject("Name", go->transform())->AddComponent<platform::Text>();
        for (int i = 0; i < cells; ++i) {
            auto* cell = world->CreateObject("Cell", go->transform())->AddComponent<LootBoxSlot>();
            // Six rarity objects are made so that an item of class c has its own at index c - 1; a
            // class-2 item lights index 1.
            for (int c = 0; c < 6; ++c)
                cell->_goEffectRarity.emplace_back(world->CreateObject("Rarity", cell->transform()));
            popup->_listSlot.emplace_back(cell);
        }
        return popup;
    }
    // Reads the object's own flag, so an inactive ancestor would not make this false.
    bool Shown(const platform::Ref<platform::GameObject>& go) const { return go->activeSelf(); }
    bool Shown(const platform::Ref<platform::Text>& t) const {
        return t->transform()->parent()->gameObject()->activeSelf();
    }
    // Overwrites the count instead of adding to it. The material row must already exist in the
    // account, since the lookup's result is used without a check.
    void Keys(const char* key, int32_t n) { account->FindGameData_Inven_Mat(key)->_iCount = n; }
    // New equipment is appended, so the last entry is the newest item. The list must not be empty.
    EquipPtr LastItem() { return account->GetGameData_Inven_Equip().back(); }

    MainScene_Shop* shopScreen = nullptr;
    MainScene_ShopBoxPopup* one = nullptr;
    MainScene_ShopBoxPopup* ten = nullptr;
};

TEST_F(ShopBoxTest, NormalBoxByAdFollowsItsScheduleAndResetsTheNextDay) {
    // The clock starts at 09:00 here: one hour and then five bring it to 15:00, and nine hours and
    // a second more pass midnight.
    shopScreen->SetData(0);
    EXPECT_TRUE(shopScreen->_bAdCheck_Normal) << "the first use waits 0 s after the daily reset";
    EXPECT_TRUE(Shown(shopScreen->_goAdBox_Normal));
    EXPECT_FALSE(Shown(shopScreen->_txtAdTime_Normal));

    ScriptAdReward();
    // The handler takes no argument for the way of paying. With _bAdCheck_Normal true, the opening
    // goes through the ad and needs no key or cash.
    shopScreen->BtnBoxOpen_One(61001);
    AfterAd();
    EXPECT_EQ(Purchase()._iNormalAdTimeCount, 1);
    ASSERT_EQ(Items(), 1u);
    EXPECT_EQ(LastItem()->_iClass, 2) << "the first normal box gives a class-2 weapon";
    EXPECT_EQ(LastItem()->_iEquipPart, 1);
    EXPECT_TRUE(account->IsTutorial(TUTORIAL_TYPE::ShopBox_Normal));
    EXPECT_FALSE(one->gameObject()->activeSelf()) << "shown once the save is confirmed";
    EXPECT_EQ(shopScreen->_txtAdTime_Normal->text(), "[local0065](1/2) : 01:00:00");
    EXPECT_TRUE(Shown(shopScreen->_txtBtnBox_One_1)) << "the price form is back";
    ConfirmAll();
    EXPECT_TRUE(one->gameObject()->activeSelf());

    // Half of the one-hour wait passes, so 01:00:00 becomes 00:30:00. The step is needed because
    // the text is rewritten by the screen's update, not by the clock.
    AdvanceSeconds(1800);
    world->Step(0.02f);
    EXPECT_EQ(shopScreen->_txtAdTime_Normal->text(), "[local0065](1/2) : 00:30:00");
    AdvanceSeconds(1800);
    world->Step(0.02f);
    EXPECT_TRUE(shopScreen->_bAdCheck_Normal) << "an hour after the first use";

    ScriptAdReward();
    shopScreen->BtnBoxOpen_One(61001);
    AfterAd();
    EXPECT_EQ(Items(), 2u);
    // More than an hour has passed since the second use, so only the daily limit can still hold
    // the ad back; the timer itself already reads zero.
    AdvanceSeconds(5 * 3600);  // 15:00
    world->Step(0.02f);
    EXPECT_FALSE(shopScreen->_bAdCheck_Normal) << "two uses a day";
    EXPECT_EQ(shopScreen->_txtAdTime_Normal->text(), "[local0065](2/2) : 00:00:00");

    // Counted just before midnight, so that the openings' own PURCHASE saves are left out and the
    // difference is the reset's save alone.
    const std::size_t before = RequestsWith(SaveDataType::PURCHASE).size();
    AdvanceSeconds(9 * 3600 + 1);  // 00:00:01 the next day
    world->Step(0.02f);
    EXPECT_EQ(Purchase()._iNormalAdTimeCount, 0);
    EXPECT_TRUE(shopScreen->_bAdCheck_Normal);
    EXPECT_EQ(RequestsWith(SaveDataType::PURCHASE).size(), before + 1) << "the reset is saved";
}

TEST_F(ShopBoxTest, SpecialBoxTimerShowsDaysAndTheRest) {
    // The wait is 72 hours. With 36 of them gone, 36 are left, which the timer splits into 1 day
    // and 12 hours.
    Purchase()._strPurchaseEquipSpecialAdTime = AccountClock::Write(Now().AddHours(-36));
    shopScreen->SetData(0);
    EXPECT_FALSE(shopScreen->_bAdCheck_Special);
    EXPECT_EQ(shopScreen->_txtAdTime_Special->text(), "[local0065] : 1d 12:00:00");
    EXPECT_TRUE(Shown(shopScreen->_txtBtnBox_One_2));
    // This brings the wait to exactly 72 hours, so the test also fixes the boundary: the box is
    // free at the limit, not just after it.
    AdvanceSeconds(36 * 3600);
    world->Step(0.02f);
    EXPECT_TRUE(shopScreen->_bAdCheck_Special);
    EXPECT_TRUE(Shown(shopScreen->_goAdBox_Special));
    EXPECT_FALSE(Shown(shopScreen->_txtAdTime_Special));
}

TEST_F(ShopBoxTest, KeyOpeningsGiveTheFirstBoxWeaponOnceAndOneMoreUsesTheNextKey) {
    Keys("43002", 3);
    shopScreen->SetData(0);
    EXPECT_EQ(shopScreen->_txtBtnBox_One_1->text(), "3/1");
    EXPECT_EQ(shopScreen->_txtBtnBox_One_2->text(), "300") << "no special key: the cash price";
    // A free ad use would be taken before a key. Setting the count to the daily limit of 2 rules
    // it out, and the step lets the screen work out its ad state again.
    Purchase()._iNormalAdTimeCount = 2;  // the ad uses are spent: the key is next
    world->Step(0.02f);

    shopScreen->BtnBoxOpen_One(61001);
    EXPECT_EQ(Mat("43002"), 2);
    EXPECT_EQ(LastItem()->_strNo, "41010102");
    EXPECT_TRUE(account->IsTutorial(TUTORIAL_TYPE::ShopBox_Normal));
    const auto boxSaves = RequestsWith(SaveDataType::INVEN);
    ASSERT_EQ(boxSaves.size(), 1u);
    EXPECT_EQ(server.TypesOf(boxSaves[0]), "0,9,2,4") << "the tutorial mark travels with the first weapon";
    // Comparing the whole request lists shows that the tutorial mark went in the very request that
    // carried the weapon, not in a second one that could fail alone.
    EXPECT_EQ(RequestsWith(SaveDataType::PROGRESS), boxSaves);
    EXPECT_TRUE(FileExists("save_local_etc.sav"));
    ConfirmAll();
    ASSERT_TRUE(one->gameObject()->activeSelf());
    EXPECT_EQ(one->_txtBtnText->text(), "1") << "keys left: one more by key";

    // A tap before AnimationFinish is ignored, so an impatient player does not spend a second key
    // while the first result is still being revealed.
    one->BtnOneMore();
    EXPECT_EQ(Mat("43002"), 2) << "nothing during the reveal";
    one->AnimationFinish();
    one->BtnOneMore();
    EXPECT_EQ(Mat("43002"), 1);
    EXPECT_EQ(Items(), 2u);
    ConfirmAll();
    EXPECT_FALSE(one->_bFinish) << "the opening plays again";
    one->AnimationFinish();
    one->BtnOneMore();  // the last key
    ConfirmAll();
    EXPECT_EQ(Mat("43002"), 0);
    EXPECT_EQ(one->_iCost, 150) << "no key left: one more costs One_Cost_Qty";
    // 200 covers one opening at 150 and leaves 50, which is below the 140 asked next. The same
    // balance therefore tests both the charge and the refusal.
    SetCash(200);
    one->AnimationFinish();
    one->BtnOneMore();
    EXPECT_EQ(Cash(), 50);
    // Three openings by key and one by cash make four items.
    EXPECT_EQ(Items(), 4u);
    ConfirmAll();
    EXPECT_EQ(one->_iCost, 140) << "after a cash opening: One_More_Cost_Qty";
    one->AnimationFinish();
    one->BtnOneMore();
    EXPECT_EQ(lobby.toasts.back(), "[local0028]");
    EXPECT_EQ(Items(), 4u);

    std::vector<std::string> closed;
    // Each call adds an entry, so a size of 1 proves that closing runs the exit action exactly
    // once.
    one->_actionExit = [&] { closed.push_back("exit"); };
    one->BtnExit();
    EXPECT_EQ(closed.size(), 1u);
    EXPECT_FALSE(one->gameObject()->activeSelf());
    EXPECT_TRUE(lobby.touchTop);
}

TEST_F(ShopBoxTest, CashOpeningUsesEveryRowAndLeavesTheTutorialOpen) {
    SetCash(1000);
    Purchase()._strPurchaseEquipSpecialAdTime = AccountClock::Write(Now());  // no special ad now
    shopScreen->SetData(0);
    shopScreen->BtnBoxOpen_One(61002);
    ASSERT_EQ(lobby.questions.size(), 1u);
    EXPECT_EQ(lobby.questions[0], "[local0067]|[local0066]");
    // One below the price of 300. The price is checked again when the question is answered,
    // because the balance may have changed since it was asked.
    SetCash(299);
    lobby.Yes();
    EXPECT_EQ(Items(), 0u) << "the balance fell while the question was open: nothing is given";
    SetCash(1000);
    shopScreen->BtnBoxOpen_One(61002);
    lobby.Yes();
    EXPECT_EQ(Cash(), 700);
    EXPECT_EQ(Items(), 1u);
    // Paying with cash does not use up the guaranteed first weapon: the mark stays open and the
    // item comes from the ordinary roll.
    EXPECT_FALSE(account->IsTutorial(TUTORIAL_TYPE::ShopBox_SpecialBox));

    SetCash(100);
    // With 100 against a price of 300 the refusal comes before any question, so there is no answer
    // handler left waiting.
    shopScreen->BtnBoxOpen_One(61002);
    EXPECT_EQ(lobby.toasts.back(), "[local0028]");
    EXPECT_TRUE(lobby.yes == nullptr);
}

TEST_F(ShopBoxTest, TenBoxesAddTenItemsForOneChargeAndTenMoreDoesAgain) {
    // 3000 pays for both rounds: 3000 - 1350 = 1650 for the first, then 1650 - 1300 = 350 for ten
    // more at the lower price.
    SetCash(3000);
    shopScreen->SetData(0);
    EXPECT_EQ(shopScreen->_txtBtnBox_Ten_1->text(), "1350");
    shopScreen->BtnBoxOpen_Ten(61001);
    lobby.Yes();
    EXPECT_EQ(Items(), 10u);
    EXPECT_EQ(Cash(), 1650);
    EXPECT_EQ(lobby.topCash, 1650) << "the top bar shows the charge at once";
    // Ten items travel in one INVEN save, so an opening cannot reach the server in part.
    ASSERT_EQ(RequestsWith(SaveDataType::INVEN).size(), 1u);
    EXPECT_FALSE(account->IsTutorial(TUTORIAL_TYPE::ShopBox_Normal));
    ConfirmAll();
    ASSERT_TRUE(ten->gameObject()->activeSelf());
    for (std::size_t i = 0; i < 10; ++i) {
        // The account started without equipment, so item i of the inventory is also item i of this
        // opening.
        EXPECT_EQ(ten->_listSlot[i]->_strNo, account->GetGameData_Inven_Equip()[i]->_strNo);
        const int32_t cls = account->GetGameData_Inven_Equip()[i]->_iClass;
        EXPECT_TRUE(ten->_listSlot[i]->_goEffectRarity[cls - 1]->activeSelf());
    }
    EXPECT_EQ(ten->_iCost, 1300);
    ten->AnimationFinish();
    ten->BtnOneMore();
    EXPECT_EQ(Items(), 20u);
    EXPECT_EQ(Cash(), 350);
    ConfirmAll();
    // Index 10 is the first item of the second round. The popup refills its ten cells from the new
    // results and does not go on showing the old ones.
    EXPECT_EQ(ten->_listSlot[0]->_strNo, account->GetGameData_Inven_Equip()[10]->_strNo);
}

TEST_F(ShopBoxTest, OneMoreOfABoxOfCostTypeTenChargesCashAsTheTabDoes) {
    // Changed before SetData and the opening, so that the popup works out its next price from the
    // altered row.
    tables->listShopBoxData[1].One_More_Cost_Type = 10;
    Purchase()._strPurchaseEquipSpecialAdTime = AccountClock::Write(Now());
    // Exactly the price of the first opening, which leaves 0 cash. The 1000 gold would cover the
    // 290 that follows, so a charge to the wrong balance would show.
    SetCash(300);
    SetGold(1000);
    shopScreen->SetData(0);
    shopScreen->BtnBoxOpen_One(61002);
    lobby.Yes();
    ConfirmAll();
    ASSERT_TRUE(one->gameObject()->activeSelf());
    EXPECT_EQ(one->_iCost, 290);
    one->AnimationFinish();
    one->BtnOneMore();
    EXPECT_EQ(lobby.toasts.back(), "[local0028]") << "too little cash";
    EXPECT_EQ(Items(), 1u);
    SetCash(500);
    // No second AnimationFinish is needed: the refused attempt did not start a new reveal, so the
    // popup still accepts the button. 500 - 290 leaves 210.
    one->BtnOneMore();
    EXPECT_EQ(Cash(), 210);
    EXPECT_EQ(Gold(), 1000) << "the gold balance is not touched";
    EXPECT_EQ(Items(), 2u);
}

TEST_F(ShopBoxTest, TheRollFollowsTheWeights) {
    // With the first box still open, the guaranteed weapon could take the place of the roll and
    // distort the count.
    account->ClearTutorial(TUTORIAL_TYPE::ShopBox_SpecialBox);
    int first = 0;
    const int draws = 4000;
    for (int i = 0; i < draws; ++i)
        if (shopScreen->RandomReward(61002, 1, true)->_strNo == "41010103") ++first;
    // A weight of 1 out of 1 + 3 gives 0.25. Over 4000 draws the standard deviation is about
    // 0.007, so 0.03 leaves room for more than four of them.
    EXPECT_NEAR(static_cast<double>(first) / draws, 0.25, 0.03) << "weights {1, 3}";
    EXPECT_EQ(shopScreen->RandomReward(99999, 0, false), nullptr) << "a chest without rows gives nothing";
}

}  // namespace
}  // namespace qm::test
