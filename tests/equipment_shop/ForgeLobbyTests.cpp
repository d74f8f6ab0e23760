// The forge as it ships, played through the lobby: three copies of one weapon (one of them
// equipped) tapped into the forge slots at their places on screen, the fuse button, the fusion
// animation of the shipped controller ending on the result screen, and the way back; a save the
// server refuses or asks to retry.
#include <gtest/gtest.h>

#include <algorithm>

#include "devserver/DevServer.hpp"
#include "equipment_shop/MainScene_Forge.hpp"
#include "equipment_shop/MainScene_Inventory.hpp"
#include "online/ServerDefine.hpp"
#include "online/ServerManager.hpp"
#include "platform/io/Json.hpp"
#include "platform/ui/InputQueue.hpp"
#include "platform/ui/UiDriver.hpp"
#include "progress/GameDataManager.hpp"
#include "support/LobbyFixture.hpp"

namespace qm::test {
namespace {

constexpr const char* kEquipTab = "MainCanvas/Bottom_2/BtnEquip";
constexpr const char* kInventory = "MainCanvas/Mid/Mid_Inven/Inventory";
constexpr const char* kForge = "MainCanvas/Mid/Mid_Inven/InventoryScreen/Forge";
constexpr const char* kForging = "MainCanvas/Mid/Mid_Inven/InventoryScreen/Forging";
constexpr const char* kCopy = "41010101";  // a class-1 weapon; its class 2 is 41010102
constexpr const char* kUpload = "5_set_gamedata.php";

struct ForgeLobby : LobbyFixture {
    // Levels of the three copies: the new account's own weapon (equipped, level 1) and two more.
    std::vector<int32_t> levels = {1, 4, 2};

    void SetUp() override {
        LobbyFixture::SetUp();
        seedAccount = [this](GameDataManager& a) {
            auto& items = a.GetGameData_Inven_Equip();
            ASSERT_EQ(items.size(), 1u);
            ASSERT_EQ(items[0]->_strNo, kCopy);
            ASSERT_TRUE(items[0]->_bUse);
            for (size_t i = 1; i < levels.size(); ++i) {
                auto item = InGameData_Equip_Info::Create(kCopy, *a.Tables());
                ASSERT_TRUE(item);
                item->_iLv = levels[i];
                items.push_back(item);
            }
            // The lobby tutorials of the tab and the forge are behind this account.
            a.ClearTutorial(TUTORIAL_TYPE::Inven);
            a.ClearTutorial(TUTORIAL_TYPE::Forge);
        };
    }
    MainScene_Forge& Forge() { return *platform::UiDriver(*w).Get<MainScene_Forge>(kForge); }
    MainScene_Inventory& Inventory() { return *MainScene_Inventory::_this; }
    std::vector<EquipPtr> Copies() {
        std::vector<EquipPtr> out;
        for (const auto& item : Account().GetGameData_Inven_Equip())
            if (item->_iGroup == 101) out.push_back(item);
        return out;
    }
    // The forge opened from the equipment tab, its fusion list built.
    void OpenForge() {
        ASSERT_TRUE(ReachQuietLobby());
        ASSERT_TRUE(Tap(kEquipTab));
        Seconds(0.5f);
        ASSERT_TRUE(Tap(std::string(kInventory) + "/BtnForge"));
        ASSERT_GE(FramesUntil([&] { return !Forge().ListBuilding(); }), 0);
        Frame();
        ASSERT_TRUE(Shown(kForge));
    }
    // A tap on the list cell of that place, through the input queue.
    void TapCell(size_t i) { ASSERT_TRUE(Tap(std::string(kForge) + "/ListView/List/Slot" + std::to_string(i))); }
    void FillSlots() {
        for (size_t i = 0; i < 3; ++i) TapCell(i);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(Shown(std::string(kForge) + "/ForgeSlot" + std::to_string(i) + "/Icon"));
    }
    // The server's copy of a part, as JSON.
    platform::Json ServerPart(SaveDataType type) {
        std::string data;
        const int64_t user = std::stoll(ServerDefine::_gUserId);
        dev->WithStore([&](devserver::Store& s) { data = s.GetPart(user, static_cast<int>(type)).data; });
        return platform::Json::parse(data, nullptr, false);
    }
    int ServerCopies(const std::string& no) {
        const platform::Json inven = ServerPart(SaveDataType::INVEN);
        const std::string text = inven.dump();
        int n = 0;
        for (size_t at = text.find(no); at != std::string::npos; at = text.find(no, at + 1)) ++n;
        return n;
    }
    int ForgeCount() { return Account().GetSaveGameData_Achievement()->_iEquipment_ForgeCount; }
    void AnswerServerPopup(bool yes) {
        ASSERT_GE(FramesUntil([] { return ServerManager::_this->_popupNormal.shown; }, 600), 0);
        if (yes)
            ServerManager::_this->PopupBtnYes();
        else
            ServerManager::_this->PopupBtnOk();
    }
};

TEST_F(ForgeLobby, AFusionPlaysItsAnimationOpensTheResultAndLeavesTheDeletedEquippedCopyOff) {
    OpenForge();
    const EquipPtr worn = Copies()[0];
    ASSERT_TRUE(worn->_bUse);
    FillSlots();
    const int forged = ForgeCount();
    ASSERT_TRUE(Tap(std::string(kForge) + "/FuseArea/BtnForge"));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Traced("forge: three copies fused into 41010102 class 2 Lv4"));

    // The shipped fusion clip ends with its event: the result screen opens, the forge hides.
    ASSERT_GE(FramesUntil([&] { return Shown(kForging); }, 300), 0) << "the fusion animation never ended";
    EXPECT_FALSE(Shown(kForge));
    EXPECT_TRUE(Traced("forge: fusion result shown"));
    EXPECT_EQ(platform::UiDriver(*w).ReadText(std::string(kForging) + "/MaxLvAfter"), "20");
    Seconds(1.5f);  // the reveal ends by itself: one tap closes
    ASSERT_TRUE(Tap(std::string(kForging) + "/BtnExit"));
    EXPECT_FALSE(Shown(kForging));
    ASSERT_TRUE(Shown(kForge));
    ASSERT_GE(FramesUntil([&] { return !Forge().ListBuilding(); }), 0);
    EXPECT_FALSE(Forge()._bDontTouch);

    // Leaving: the equipped copy was deleted, so the weapon slot is empty.
    ASSERT_TRUE(Tap(std::string(kForge) + "/BtnExit"));
    EXPECT_FALSE(Shown(kForge));
    ASSERT_TRUE(Shown(kInventory));
    EXPECT_EQ(Inventory()._listEquipedSlot[0]->_dataSave_Equip, nullptr);
    const auto copies = Copies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0]->_strNo, "41010102");
    EXPECT_EQ(copies[0]->_iLv, 4);
    EXPECT_FALSE(copies[0]->_bUse);
    EXPECT_EQ(ForgeCount(), forged + 1);
    EXPECT_EQ(ServerCopies(kCopy), 0);
    EXPECT_EQ(ServerCopies("41010102"), 1);
}

TEST_F(ForgeLobby, ARefusedFusionSaveGivesTheForgeBackAndARetriedSaveFusesOnce) {
    OpenForge();
    const std::vector<EquipPtr> before = Copies();
    const int forged = ForgeCount();
    FillSlots();
    dev->InjectFault(kUpload, devserver::Fault::Reply("0", "401").Times(1));
    ASSERT_TRUE(Tap(std::string(kForge) + "/FuseArea/BtnForge"));
    AnswerServerPopup(false);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Traced("forge: fusion refused by the server, taken back"));
    Seconds(2.0f);
    EXPECT_FALSE(Shown(kForging)) << "nothing was fused";
    ASSERT_TRUE(Shown(kForge));
    EXPECT_FALSE(Forge()._bDontTouch);
    EXPECT_EQ(Copies(), before) << "the three copies are back";
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(before[i]->_strNo, kCopy);
        EXPECT_EQ(before[i]->_iLv, levels[i]);
    }
    EXPECT_EQ(ForgeCount(), forged);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Shown(std::string(kForge) + "/ForgeSlot" + std::to_string(i) + "/Icon"));

    // The forge takes taps again: the same three fuse, and a save the server asks to retry
    // completes once.
    ASSERT_GE(FramesUntil([&] { return !Forge().ListBuilding(); }), 0);
    FillSlots();
    dev->InjectFault(kUpload, devserver::Fault::Reply("0", "23").Times(1));
    ASSERT_TRUE(Tap(std::string(kForge) + "/FuseArea/BtnForge"));
    AnswerServerPopup(true);
    ASSERT_TRUE(Settle());
    ASSERT_GE(FramesUntil([&] { return Shown(kForging); }, 300), 0);
    EXPECT_EQ(TraceWith("forge: fusion result shown").size(), 1u);
    EXPECT_EQ(ForgeCount(), forged + 1);
    ASSERT_EQ(Copies().size(), 1u);
    EXPECT_EQ(ServerCopies(kCopy), 0);
    EXPECT_EQ(ServerCopies("41010102"), 1);
    EXPECT_EQ(ServerPart(SaveDataType::ACHIEVEMENT).value("_iEquipment_ForgeCount", -1), forged + 1);

    // And the exit and the back key work after it.
    Seconds(1.5f);
    ASSERT_TRUE(Tap(std::string(kForging) + "/BtnExit"));
    ASSERT_GE(FramesUntil([&] { return !Forge().ListBuilding(); }), 0);
    w->Get<platform::InputQueue>().PressKey(platform::KeyCode::Escape);
    Frames(2);
    EXPECT_FALSE(Shown(kForge));
    EXPECT_TRUE(Shown(kInventory));
}

}  // namespace
}  // namespace qm::test
