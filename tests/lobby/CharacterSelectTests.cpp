// The character screen: the carousel's order and snap, buying and choosing characters, and its
// guards for one character and for a level without an upgrade row.
#include "../equipment_shop/EquipShopFixture.hpp"
#include "equipment_shop/MainScene_Inventory.hpp"
#include "lobby/MainScene_PC_Select.hpp"

namespace qm::test {
namespace {

// Drives a character screen assembled in code, with no shipped scene, and checks it through its
// own fields and objects. Each test sets up the account and the character list first, calls
// SetData to build the slots, then steps frames before it taps, because the bar and the
// information on show are updated by frames and not by SetData alone. Saves wait in
// server.requests until a test calls their completion, which lets it look at the state before and
// after confirmation. Toasts, questions and model changes are read from notes. Both lists
// accumulate, so tests clear them before the action they measure.
class CharacterSelectTest : public EquipShopTest {
  protected:
    void SetUp() override {
        EquipShopTest::SetUp();
        auto& w = *world;
        // Registered under the name given to _slot below; the two strings must stay equal for the
        // screen to find its slot template.
        w.RegisterTemplate("TestPCSlot", [](platform::World& wo, platform::Transform* parent) {
            auto* go = wo.CreateObject("PCSlot", parent);
            auto* slot = go->AddComponent<PC_Select_Slot>();
            slot->_goSelectedBg = wo.CreateObject("Selected", go->transform());
            slot->_goUsedEffect = wo.CreateObject("Used", go->transform());
            slot->_goPossibleLvUpEffect = wo.CreateObject("LvUp", go->transform());
            slot->_imgCharacter = go->AddComponent<platform::Image>();
            return go;
        });
        auto* go = w.CreateObject("PCSelect");
        pc = go->AddComponent<MainScene_PC_Select>();
        pc->_slot = "TestPCSlot";
        pc->_rectContent = w.CreateObject("Content", go->transform());
        pc->_scrollbar = w.CreateObject("Bar", go->transform())->AddComponent<platform::Scrollbar>();
        auto obj = [&](const char* n) { return w.CreateObject(n, go->transform()); };
        pc->_goLeft = obj("Left");
        pc->_goRight = obj("Right");
        pc->_goSelected = obj("InUse");
        pc->_goBtnLvUp = obj("LvUp");
        pc->_goLvUpEnable = obj("LvUpOn");
        pc->_goLock = obj("Lock");
        pc->_tranUp = obj("Up");
        pc->_tranUp->transform()->SetPosition({0, 100, 0});
        pc->_tranDown = obj("Down");
        pc->_tranDown->transform()->SetPosition({0, -100, 0});
        // Each call makes a fresh group with the label as its child, so no two labels share a
        // parent, not even the stat labels that share a name.
        auto text = [&](const char* n) {
            auto* group = obj(n);
            return w.CreateObject("Text", group->transform())->AddComponent<platform::Text>();
        };
        pc->_txtName = text("Name");
        pc->_txtLv = text("Lv");
        for (auto& t : pc->_txtStatValues) t = text("Stat");
        pc->_txtCharacterCost = text("Price");
        pc->_txtSelectedBtn = text("Select");
        pc->_txtUnlockCondition = text("Unlock");
        Frames(1);  // Start: no press held
    }
    // Drops the first three characters of each number, so 10003 reads "03", and leaves a space
    // after each entry, the last one included.
    std::string Order() const {
        std::string s;
        for (const CharacterData* r : PlayerDataManager::_this->_listPlayerNormalData) s += r->No.substr(3) + " ";
        return s;
    }
    // Gives the first slot whose used effect is on, or -1 when none is. It reads the slots and not
    // the account, so it shows whether the screen followed a change.
    int InUseSlot() const {
        for (size_t i = 0; i < pc->_listPCSlot.size(); ++i)
            if (pc->_listPCSlot[i]->_goUsedEffect->activeSelf()) return static_cast<int>(i);
        return -1;
    }
    // Adds the character straight to the account, with no cost and no purchase flow. Call it
    // before SetData if the opening order should count it as owned.
    void Own(const std::string& no) { account->AddSaveData_Inven_Character(InGameData_Character_Info::Create(no)); }

    MainScene_PC_Select* pc = nullptr;
};

TEST_F(CharacterSelectTest, OpeningCentresTheCharacterInUseAndArmsTheBarAfterAHundredthOfASecond) {
    Own("10003");
    // The flags are written directly, so the old one has to be cleared by hand to keep a single
    // character in use.
    account->FindSaveData_Server_Inven_Char("10001")->_bUse = false;
    account->FindSaveData_Server_Inven_Char("10003")->_bUse = true;
    pc->SetData();
    EXPECT_EQ(Order(), "01 03 02 04 05 ");  // owned first, each group in table order
    EXPECT_EQ(pc->_iCurrentCharacter, 1);
    // Five slots spread over 0 to 1 stand 1/4 apart, so index 1 is at 0.25. The target is set at
    // once, while the bar still reads 0 until the next frame.
    EXPECT_FLOAT_EQ(pc->_fScroll_pos, 0.25f);
    EXPECT_EQ(InUseSlot(), 1);
    EXPECT_TRUE(pc->_goSelected->activeSelf());
    EXPECT_FALSE(pc->_bInit);
    EXPECT_FLOAT_EQ(pc->_scrollbar->value(), 0);
    Frames(1);
    EXPECT_TRUE(pc->_bInit);
    EXPECT_FLOAT_EQ(pc->_scrollbar->value(), 0.25f);
    EXPECT_EQ(pc->_txtStatValues[2]->text(), "3%");
    EXPECT_EQ(pc->_txtStatValues[3]->text(), "5%");
    Frames(2);
    EXPECT_TRUE(Noted("model 10003 anim 1 weapon -1"));
}

TEST_F(CharacterSelectTest, ATapChangesTheInformationAtOnceWhileTheBarGlidesAndAnEndSnapsBack) {
    pc->SetData();
    Frames(2);
    pc->SlotClickAction(0);  // the slot already centred: nothing
    EXPECT_EQ(pc->_iPreCharacter, 0);
    pc->SlotClickAction(3);
    EXPECT_FLOAT_EQ(pc->_fScroll_pos, 0.75f);
    Frames(1);
    EXPECT_EQ(pc->_iCurrentCharacter, 3);
    EXPECT_EQ(pc->_txtName->text(), "name_10004");
    EXPECT_TRUE(pc->_goLock->activeSelf());  // not for sale
    // One frame in, the bar must lie strictly between start and target; a jump straight to 0.75
    // would fail here.
    const float after1 = pc->_scrollbar->value();
    EXPECT_GT(after1, 0);
    EXPECT_LT(after1, 0.75f);
    Frames(120);
    EXPECT_NEAR(pc->_scrollbar->value(), 0.75f, 0.001f);
    // Dragged past the last slot: back to it.
    pc->_fScroll_pos = 1.3f;
    // Slot 4 is the last, at 4 * 0.25 = 1.0, so a position of 1.3 has to settle there.
    Frames(120);
    EXPECT_EQ(pc->_iCurrentCharacter, 4);
    EXPECT_NEAR(pc->_scrollbar->value(), 1.0f, 0.001f);
    pc->BtnArrow(-1);
    Frames(1);
    EXPECT_EQ(pc->_iCurrentCharacter, 3);
}

TEST_F(CharacterSelectTest, BuyingMovesTheCharacterToTheEndOfTheOwnedGroupAndTheBarGlidesThere) {
    // 60 gems less the price of 50 leaves 10, and a second charge would show in the total or as a
    // second request.
    account->GetInGameData_Normal()._iCash = 60;
    pc->SetData();
    Frames(2);
    pc->SlotClickAction(2);  // 10003 for 50 gems
    Frames(1);
    notes.clear();
    pc->BtnSelect();
    EXPECT_TRUE(Noted("yes/no local0038 local0039"));
    server.requests.clear();
    pc->PurchaseCharacter_Normal();
    pc->PurchaseCharacter_Normal();  // a second yes: neither grants nor spends again
    EXPECT_EQ(account->GetTotalCash(), 10);
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(Order(), "01 02 03 04 05 ");  // not sorted until the save is confirmed
    // Confirmation triggers the reordering: 10003 goes from index 2 to index 1, so the target
    // moves from 0.5 to 0.25.
    server.requests[0].completion(true);
    EXPECT_EQ(Order(), "01 03 02 04 05 ");
    EXPECT_FLOAT_EQ(pc->_fScroll_pos, 0.25f);
    Frames(120);
    EXPECT_EQ(pc->_iCurrentCharacter, 1);
    EXPECT_EQ(pc->_txtName->text(), "name_10003");
    EXPECT_NEAR(pc->_scrollbar->value(), 0.25f, 0.001f);
    EXPECT_TRUE(Noted("top cash"));

    // The first character not owned is bought where it stands: no glide.
    account->GetInGameData_Normal()._iGold = 1000;
    pc->SlotClickAction(2);  // 10002 for 1000 gold
    Frames(2);
    pc->BtnSelect();
    server.requests.clear();
    pc->PurchaseCharacter_Normal();
    server.requests[0].completion(true);
    // 10003 stays ahead of 10002 although the table has them the other way round: a purchase joins
    // the end of the owned group and does not re-sort it.
    EXPECT_EQ(Order(), "01 03 02 04 05 ");
    EXPECT_EQ(account->GetTotalGold(), 0);
}

TEST_F(CharacterSelectTest, CostTypesDecideTheSelectButtonAndChoosingSavesTheCharacterPart) {
    pc->SetData();
    Frames(2);
    struct Case {
        int slot;
        const char* note;
    };
    // Too little for either priced character: slot 1 costs 1000 gold and slot 2 costs 50 gems.
    // Slot 3 is not for sale whatever the balance.
    account->GetInGameData_Normal()._iGold = 10;
    account->GetInGameData_Normal()._iCash = 0;
    const Case cases[] = {{1, "toast local0026"}, {2, "toast local0028"}, {3, "toast local0116"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        pc->SlotClickAction(c.slot);
        Frames(1);
        notes.clear();
        pc->BtnSelect();
        // Compares the whole list, so a purchase question shown beside the toast would fail too.
        EXPECT_EQ(notes, std::vector<std::string>{c.note});
    }
    // A free character: owned with one tap, nothing spent, no question.
    pc->SlotClickAction(4);
    Frames(1);
    notes.clear();
    pc->BtnSelect();
    EXPECT_NE(account->FindSaveData_Server_Inven_Char("10005"), nullptr);
    EXPECT_FALSE(Noted("yes/no local0038 local0039"));
    server.requests[0].completion(true);
    // The confirmed character moves from slot 4 to slot 1, behind 10001; the frames let that glide
    // end before the next tap.
    Frames(120);
    // Choosing the one in use keeps it in use and still saves CHARACTER.
    pc->SlotClickAction(0);
    Frames(2);
    server.requests.clear();
    pc->BtnSelect();
    EXPECT_TRUE(account->FindSaveData_Server_Inven_Char("10001")->_bUse);
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(server.TypesOf(0), std::to_string(int(SaveDataType::CHARACTER)));
    // Choosing the bought one moves the in-use mark.
    pc->SlotClickAction(1);
    Frames(2);
    pc->BtnSelect();
    EXPECT_TRUE(account->FindSaveData_Server_Inven_Char("10005")->_bUse);
    EXPECT_FALSE(account->FindSaveData_Server_Inven_Char("10001")->_bUse);
    EXPECT_EQ(InUseSlot(), 1);
}

TEST_F(CharacterSelectTest, OneCharacterAndALevelWithoutAnUpgradeRowShowNothingRatherThanFail) {
    auto& list = PlayerDataManager::_this->_listPlayerNormalData;
    // Must come before SetData, which builds the slots from this list. With one slot the even
    // spacing 1/(n - 1) would divide by zero, hence the finite check below.
    list.resize(1);
    pc->SetData();
    Frames(3);
    EXPECT_EQ(pc->_arrPos.size(), 1u);
    EXPECT_TRUE(std::isfinite(pc->_fDis));
    EXPECT_FALSE(pc->_goLeft->activeSelf());
    EXPECT_FALSE(pc->_goRight->activeSelf());
    EXPECT_NEAR(pc->_scrollbar->value(), 0, 0.001f);
    const CharacterPtr c = account->FindSaveData_Server_Inven_Char("10001");
    c->_iLv = 50;  // no row for level 50
    // Plenty of material and gold, so a shortage cannot be the reason for the false below.
    account->FindGameData_Inven_Mat("43004")->_iCount = 1000;
    account->GetInGameData_Normal()._iGold = 1'000'000;
    EXPECT_FALSE(pc->IsPossibleLvUp(c));
}

}  // namespace
}  // namespace qm::test
