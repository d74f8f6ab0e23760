// The character level-up through the lobby's character screen: the refusals in their order, a
// level-up at exactly its cost with the one save it makes, the talent rows and the level cap, the
// popup's reuse and its way back to the character screen.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "devserver/DevServer.hpp"
#include "foundation/tables/CharacterRows.hpp"
#include "foundation/localization/LocalizingManager.hpp"
#include "lobby/MainScene_PC_Select.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_Popup_PC_LevelUp.hpp"
#include "lobby/MainScene_Popup_Toast.hpp"
#include "lobby/MainScene_World.hpp"
#include "platform/ui/InputQueue.hpp"
#include "platform/io/Json.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/SaveGameData.hpp"
#include "support/LobbyFixture.hpp"

namespace qm::test {
namespace {

constexpr const char* kPopup = "PopupCanvas3D/Popup_PC_LevelUp";
constexpr const char* kScreen = "MainCanvas/Mid/PCSelect";

// Exp sums of the account levels: below 200 level 1, below 560 level 2, below 1100 level 3.
constexpr int64_t kExpLv3 = 600;

struct LevelUpTest : LobbyFixture {
    MainScene_Popup_PC_LevelUp& Popup() { return *MainScene_PopupManager::_this->_scrPopup_PC_LevelUp; }
    CharacterPtr Hero() { return Account().FindSaveData_Server_Inven_Char("10001"); }
    int32_t& Material() { return Account().FindGameData_Inven_Mat("43004")->_iCount; }
    int32_t LvUpCount() { return Account().GetSaveGameData_Achievement()->_iCharacterLvUpCount; }
    void Shape(int32_t level, int32_t material, int64_t gold, int64_t exp) {
        Hero()->_iLv = level;
        Material() = material;
        Account()._inGameData_Normal._iGold = gold;
        Account().SetExp(exp);
    }
    // Lobby, the equipment tab, the character screen, each with its first-visit tutorial.
    void CharacterScreen() { ASSERT_TRUE(OpenCharacterScreen()); }
    void Open() {
        ASSERT_TRUE(Tap(std::string(kScreen) + "/BtnLvUp"));
        Seconds(0.5f);
        ASSERT_TRUE(FinishTutorials());
        Seconds(0.5f);  // the last skip carried out
        ASSERT_TRUE(Shown(kPopup));
    }
    bool Upgrade() {
        return Tap(std::string(kPopup) + (Shown(std::string(kPopup) + "/BtnUpgrade") ? "/BtnUpgrade" : "/BtnUpgradeOff"));
    }
    // The part numbers of each upload the server took, in order.
    std::vector<std::vector<std::string>> Uploads() {
        std::vector<std::vector<std::string>> out;
        for (const auto& r : dev->requests()) {
            if (r.page != "5_set_gamedata.php") continue;
            const platform::Json j = platform::Json::parse(r.json, nullptr, false);
            std::vector<std::string> parts;
            if (j.is_object() && j.contains("game_data"))
                for (const auto& e : j["game_data"]) parts.push_back(e.value("type", std::string()));
            out.push_back(parts);
        }
        return out;
    }
    std::string ToastText() {
        auto* host = MainScene_PopupManager::_this->_scrToast.get();
        return host ? host->_strLast : std::string();
    }
};

TEST_F(LevelUpTest, RefusalsToastInTheirOrderAndChangeNothing) {
    CharacterScreen();
    struct Case {
        int32_t level, material;
        int64_t gold, exp;
        const char* toast;    // the one on screen
        const char* reasons;  // every refusal asked for, in order
    };
    // Level 1 costs 2 material and 500 gold; level 3 costs 6 and 1300.
    const Case cases[] = {
        {1, 1, 500, kExpLv3, "local0044", "local0044"},
        {1, 2, 499, kExpLv3, "local0026", "local0026"},
        {1, 0, 0, kExpLv3, "local0044", "local0044, local0026"},
        {3, 6, 1300, kExpLv3, "local0054", "local0054"},
        {3, 0, 0, kExpLv3, "local0044", "local0044, local0026, local0054"},
        {1, 2, 500, 0, "local0054", "local0054"},  // account level 1: the character is at its cap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reasons);
        Shape(c.level, c.material, c.gold, c.exp);
        Open();
        EXPECT_TRUE(Shown(std::string(kPopup) + "/BtnUpgradeOff"));
        EXPECT_FALSE(Shown(std::string(kPopup) + "/BtnUpgrade"));
        dev->ClearRequests();
        Seconds(3.0f);  // the last toast gone
        ASSERT_TRUE(Upgrade());
        Frame();
        EXPECT_TRUE(Traced(fmt::format("levelup: 10001 refused ({})", c.reasons)));
        EXPECT_EQ(ToastText(), LocalizingManager::_this->GetLocalizingValue(c.toast)) << "only the first toast shows";
        EXPECT_EQ(Hero()->_iLv, c.level);
        EXPECT_EQ(Material(), c.material);
        EXPECT_EQ(Account().GetTotalGold(), c.gold);
        EXPECT_TRUE(Uploads().empty());
        ASSERT_TRUE(Tap(std::string(kPopup) + "/BtnExit"));
        Frame();
    }
}

TEST_F(LevelUpTest, ExactlyTheCostRaisesTheLevelSavesOnceAndReplaysReachedTalents) {
    CharacterScreen();
    const int32_t count = LvUpCount();
    // Level 4 costs 8 material and 1700 gold; level 5 is the first talent row's.
    Shape(4, 8, 1700, 1840);  // account level 5
    Open();
    ASSERT_TRUE(Shown(std::string(kPopup) + "/BtnUpgrade"));
    EXPECT_EQ(Popup()._txtLv->text(), "Lv <color=#84FF00>4</color>/5");
    EXPECT_EQ(Popup()._txtMaterialCount->text(), "8/8");
    EXPECT_EQ(Popup()._txtUpgradeCost[0]->text(), "1700");
    EXPECT_EQ(Popup()._txtStatLv[0]->text(), "Lv5");
    EXPECT_FALSE(Popup()._arrTelant_Unlock[0]->transform()->parent()->gameObject()->activeSelf());
    EXPECT_FALSE(Shown(std::string(kPopup) + "/LvUpLimit"));
    ASSERT_NE(Popup()._selectedCharacter.get(), nullptr) << "the model placed a frame after the opening";
    dev->ClearRequests();
    ASSERT_TRUE(Upgrade());
    Frame();
    EXPECT_EQ(Hero()->_iLv, 5);
    EXPECT_EQ(Material(), 0);
    EXPECT_EQ(Account().GetTotalGold(), 0);
    EXPECT_EQ(LvUpCount(), count + 1);
    EXPECT_EQ(Popup()._txtLv->text(), "Lv <color=#84FF00>5</color>/5") << "shown before the save returns";
    EXPECT_TRUE(Popup()._arrTelant_Unlock[0]->transform()->parent()->gameObject()->activeSelf());
    EXPECT_TRUE(Popup()._animStatUnlock[0]->IsTriggerSet("UnlockEffect") ||
                Popup()._animStatUnlock[0]->GetCurrentAnimatorStateInfo(0).IsName("Unlock"))
        << "the reached row replays its unlock";
    EXPECT_FALSE(Popup()._arrTelant_Unlock[1]->transform()->parent()->gameObject()->activeSelf());
    EXPECT_TRUE(Popup()._selectedCharacter->_goUpgradeEffect->activeSelf());
    // Now at the account level: the cap notice names the level needed next.
    EXPECT_TRUE(Shown(std::string(kPopup) + "/BtnUpgradeOff"));
    EXPECT_TRUE(Shown(std::string(kPopup) + "/LvUpLimit"));
    EXPECT_EQ(Popup()._txtLvUpLimit->text(), "6");
    ASSERT_TRUE(Settle());
    const auto uploads = Uploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0], (std::vector<std::string>{"0", "3", "5", "2"}));
    EXPECT_EQ(TraceWith("levelup: 10001 raised to Lv5 for 8 material and 1700 gold").size(), 1u);

    // The level reached the server.
    Restart();
    ASSERT_TRUE(ReachLobby());
    EXPECT_EQ(Hero()->_iLv, 5);
    EXPECT_EQ(Material(), 0);
}

TEST_F(LevelUpTest, TheExitRefreshesTheCharacterScreenAndTheActionIsKeptForLaterOpenings) {
    CharacterScreen();
    Shape(1, 4, 2000, kExpLv3);
    auto* screen = MainScene_World::_this->_goPCSelect->GetComponent<MainScene_PC_Select>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->IsPossibleLvUp(Hero()));
    Open();
    EXPECT_TRUE(Shown("PopupCanvas3D"));
    EXPECT_FALSE(MainScene_World::_this->IsTouchPossibleTop());
    ASSERT_TRUE(Upgrade());
    Frame();
    ASSERT_TRUE(Tap(std::string(kPopup) + "/BtnExit"));
    Frame();
    EXPECT_FALSE(Shown(kPopup));
    EXPECT_FALSE(Shown("PopupCanvas3D"));
    EXPECT_TRUE(MainScene_World::_this->IsTouchPossibleTop());
    EXPECT_EQ(screen->_txtLv->text(), "2") << "the character screen refreshed on the exit";
    EXPECT_FALSE(Shown(std::string(kScreen) + "/BtnLvUp/Possible")) << "2 material left, 4 needed";
    // Reopened and closed again: the screen's refresh still runs.
    Material() = 4;
    dev->ClearRequests();
    Open();
    ASSERT_TRUE(Upgrade());
    Frame();
    // This time the back key: it closes the popup, not the character screen under it.
    w->Get<platform::InputQueue>().PressKey(platform::KeyCode::Escape);
    Frames(2);
    EXPECT_FALSE(Shown(kPopup));
    EXPECT_TRUE(Shown(kScreen));
    EXPECT_EQ(screen->_txtLv->text(), "3");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Uploads().size(), 1u);
}

}  // namespace
}  // namespace qm::test

namespace qm::test {
namespace {

// The carousel's slots: the portrait of a character not owned is its locked one, the level-up
// mark follows what the account can pay, and a tap on a slot centres it.
TEST_F(LevelUpTest, SlotsShowOwnershipAndTheLevelUpMarkAndReportTheirTap) {
    CharacterScreen();
    auto* screen = MainScene_World::_this->_goPCSelect->GetComponent<MainScene_PC_Select>();
    ASSERT_NE(screen, nullptr);
    ASSERT_GE(screen->_listPCSlot.size(), 2u);
    PC_Select_Slot& mine = *screen->_listPCSlot[0];
    PC_Select_Slot& other = *screen->_listPCSlot[1];
    EXPECT_TRUE(mine.IsOwn());
    EXPECT_EQ(mine.GetPlayerData()->No, "10001");
    EXPECT_EQ(mine._imgCharacter->spriteName(), "10001");
    EXPECT_TRUE(mine._goUsedEffect->activeSelf());
    EXPECT_FALSE(other.IsOwn());
    EXPECT_EQ(other._imgCharacter->spriteName(), other.GetPlayerData()->No + "_lock");
    // The marks are recomputed when another slot is centred by its tap.
    Shape(1, 2, 500, kExpLv3);
    other.BtnSlot();
    Seconds(0.2f);
    EXPECT_EQ(screen->_iCurrentCharacter, 1);
    EXPECT_TRUE(mine._goPossibleLvUpEffect->activeSelf()) << "exactly the cost held";
    EXPECT_FALSE(other._goPossibleLvUpEffect->activeSelf());
    EXPECT_FALSE(Shown(std::string(kScreen) + "/BtnLvUp")) << "no level-up for a character not owned";
    Material() = 1;
    mine.BtnSlot();
    Seconds(0.2f);
    EXPECT_EQ(screen->_iCurrentCharacter, 0);
    EXPECT_FALSE(mine._goPossibleLvUpEffect->activeSelf());
    EXPECT_TRUE(Shown(std::string(kScreen) + "/BtnLvUp"));
}

}  // namespace
}  // namespace qm::test
