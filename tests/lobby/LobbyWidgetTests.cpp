// The item slot's tap routing, the lobby model's weapon, and the mailbox's row rules.
#include <gtest/gtest.h>

#include "equipment_shop/Inventory_Slot.hpp"
#include "lobby/MainScene_Popup_Notice.hpp"
#include "platform/core/World.hpp"
#include "progress/GameDataManager.hpp"

namespace qm {
namespace {

// Tests three lobby components on their own: each test makes its objects in a bare
// platform::World, adds the component, fills its public fields by hand and calls its methods
// directly, with no scene or server behind them. The world is a member of the fixture, so each
// test starts with a new one, and Object hands out raw pointers to what that world created.
struct LobbyWidget : ::testing::Test {
    platform::World w;
    platform::GameObject* Object(const char* name) { return w.CreateObject(name); }
};

TEST_F(LobbyWidget, SelectionSlotsFollowTheForgesAnswer) {
    auto* slot = Object("Slot")->AddComponent<Inventory_Slot>();
    slot->_goCheckMark = Object("Check");
    slot->_goCheckMark->SetActive(false);
    int asked = 0;
    // The callback's result decides the pick: false leaves the check mark off, and the counter
    // proves the click reached the callback instead of being ignored.
    slot->ChangeSlotType(0, [&](Inventory_Slot*, bool) { ++asked; return false; }, nullptr);
    slot->Click(2);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(slot->IsChecked()) << "a refused pick stays unchecked";

    auto* other = Object("Slot2")->AddComponent<Inventory_Slot>();
    other->_goCheckMark = Object("Check2");
    other->_goCheckMark->SetActive(false);
    other->ChangeSlotType(1, nullptr, nullptr);
    other->Click(2);
    EXPECT_TRUE(other->IsChecked()) << "a dismantle slot without a callback still toggles";
    other->Click(2);
    EXPECT_FALSE(other->IsChecked());
    // A slot keeps the first callbacks it was given.
    bool first = false;
    // If this call replaced the refusing callback, the click below would set first to true.
    slot->SetDataEquip_Forge_Inven(nullptr, true, [&](Inventory_Slot*, bool) { first = true; return true; });
    slot->Click(2);
    EXPECT_FALSE(first);
}

TEST_F(LobbyWidget, TheLobbyModelShowsTheEquippedWeaponUnlessItsAnimationIsOne) {
    auto* gdm = Object("Account")->AddComponent<GameDataManager>();
    auto weapon = std::make_shared<InGameData_Equip_Info>();
    weapon->_iGroup = 103;
    weapon->_iEquipPart = 1;
    weapon->_bUse = true;
    gdm->_inGameDataInven._listSaveData_Equip.push_back(weapon);
    auto* model = Object("Model")->AddComponent<Player_Inven>();
    for (int i = 0; i < 7; ++i) model->_arrWeapon.emplace_back(Object("Weapon"));
    model->SetInvenCharacter(-1, 0);
    // Of the seven weapons, the equipped one of group 103 is shown as index 3; -1 asks for no
    // particular weapon, while the 5 further down wins over the equipped one.
    EXPECT_EQ(model->ShownWeapon(), 3);
    model->SetInvenCharacter(-1, 1);
    EXPECT_EQ(model->ShownWeapon(), -1);
    model->SetInvenCharacter(5, 2);
    EXPECT_EQ(model->ShownWeapon(), 5);
}

TEST_F(LobbyWidget, MailRowsSortByNumberAndAReceivedMailRefillsItsRow) {
    MainScene_Popup_Mail_Slot::Rows rows;
    auto add = [&](const char* no) {
        auto mail = std::make_shared<MailData>();
        mail->_strMailNo = no;
        auto* slot = Object("Row")->AddComponent<MainScene_Popup_Mail_Slot>();
        slot->SetData(mail, nullptr);
        rows.emplace_back(slot);
        return mail;
    };
    MainScene_Popup_Mail_Slot::Rows none;
    EXPECT_EQ(MainScene_Popup_Mail_Slot::FirstMailNo(none), "0");
    add("10");
    auto nine = add("9");
    // As text "10" would come before "9".
    EXPECT_EQ(MainScene_Popup_Mail_Slot::FirstMailNo(rows), "9") << "numbers, not text order";
    EXPECT_EQ(MainScene_Popup_Mail_Slot::FindRow(rows, "10")->_mailData->_strMailNo, "10");
    EXPECT_EQ(MainScene_Popup_Mail_Slot::FindRow(rows, "11"), nullptr);
    // This search goes by the mail object's address, so it needs the pointer that add returned.
    EXPECT_EQ(MainScene_Popup_Mail_Slot::FindRowOf(rows, nine.get())->_mailData, nine);
}

}  // namespace
}  // namespace qm
