/*
 * Shows the mode buttons whose challenge is open and routes a tap to the matching popup. SetData
 * asks IsOpen about each challenge and shows or hides its button; BtnSelectedMode takes the same
 * Btn numbers that index the button array. While enabled, the menu keeps BtnExit registered with
 * the back button manager.
 */
#include "lobby/LobbyUi.hpp"
#include "lobby/MainScene_ModeMenu.hpp"

#include <fmt/format.h>

#include "foundation/core/BackBtnManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "platform/core/World.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/ServerDataManager.hpp"

namespace qm {

namespace {
using lobbyui::Show;
}  // namespace

void MainScene_ModeMenu::OnEnable() {
    if (auto* back = BackBtnManager::_this.get()) back->SetAction(BackAction::Of(this, &MainScene_ModeMenu::BtnExit));
}

// Names the same object and method as OnEnable, so the entry added there is the one removed; left
// behind, it would still target a hidden menu.
void MainScene_ModeMenu::OnDisable() {
    if (auto* back = BackBtnManager::_this.get()) back->DeleteAction(BackAction::Of(this, &MainScene_ModeMenu::BtnExit));
}

bool MainScene_ModeMenu::IsOpen(TUTORIAL_TYPE eUnlock, ConfigDataType eRow, const platform::DateTime& now) {
    const GameDataManager* gdm = GameDataManager::_this.get();
    const ServerDataManager* store = ServerDataManager::_this.get();
    if (!gdm || !store || !gdm->IsTutorial(eUnlock)) return false;
    const ConfigData* row = store->FindConfigData(eRow);
    // The end is exclusive: a row running from 10:00 to 12:00 is open at 10:00 and closed at
    // 12:00. A missing row counts as closed.
    return row && row->StartTime() <= now && now < row->EndTime();
}

void MainScene_ModeMenu::SetData() {
    for (const auto& go : _goModeBtn) Show(go, true);
    // One reading of the clock serves both checks, so the two challenges are judged at the same
    // instant.
    const platform::DateTime now = FunctionManager::GetCurruntDateTime();
    const bool daily = IsOpen(TUTORIAL_TYPE::DailyDungeon_Unlock, ConfigDataType::DAILY_DUNGEON, now);
    const bool timeAttack = IsOpen(TUTORIAL_TYPE::TimeAttack_Unlock, ConfigDataType::TIME_ATTACK, now);
    Show(_goModeBtn[DAILY_DUNGEON], daily);
    Show(_goModeBtn[TIME_ATTACK], timeAttack);
    world().trace().Add(world().time().frameCount, fmt::format("lobby: mode menu (daily dungeons {}, time attack {})",
                                                               daily ? "shown" : "hidden", timeAttack ? "shown" : "hidden"));
}

void MainScene_ModeMenu::BtnSelectedMode(int32_t iMode) {
    switch (iMode) {
        case NORMAL: BtnExit(); break;
        case DAILY_DUNGEON:
            if (auto* pm = MainScene_PopupManager::_this.get()) pm->PopupOpen_ChallengeDaily();
            break;
        case TIME_ATTACK:
            if (auto* pm = MainScene_PopupManager::_this.get()) pm->PopupOpen_ChallengeTimeAttack();
            break;
        default: break;
    }
}

void MainScene_ModeMenu::BtnExit() { gameObject()->SetActive(false); }

void MainScene_ModeMenu::DisableObj() { gameObject()->SetActive(false); }

}  // namespace qm
