/*
 * Runs the unlock notice as a small state machine: END in _eType means idle, any other value means
 * a notice is on screen. SetData shows a notice at once through SetData2 when idle and queues it
 * otherwise; BtnExit turns the pages and then feeds the next queued notice to SetData2. Each
 * notice also reserves its tutorial unless that was already played, and the reservations are
 * started once the queue is empty.
 */
#include "lobby/LobbyUi.hpp"
#include "lobby/MainScene_PopupUnlockMode.hpp"

#include <fmt/format.h>

#include "battle_ui/TutorialManager.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "platform/core/World.hpp"
#include "progress/GameDataManager.hpp"

namespace qm {

namespace {
using lobbyui::Show;
// A tutorial the queue already played (another lobby tutorial was running when the notice came)
// is not queued a second time.
void Reserve(TUTORIAL_TYPE eType) {
    const GameDataManager* gdm = GameDataManager::_this.get();
    if (gdm && gdm->IsTutorial(eType)) return;
    if (auto* t = TutorialManager::_this.get()) t->ReservationMainTutorial(eType);
}
}  // namespace

MainScene_PopupUnlockMode::MainScene_PopupUnlockMode() {
    // SetData2 invokes the method by this name, so the two strings must match or taps would stay
    // locked.
    RegisterMethod("TouchPossible", &MainScene_PopupUnlockMode::TouchPossible);
}

int32_t MainScene_PopupUnlockMode::KindOf(TUTORIAL_TYPE eType, int32_t iPrevious) {
    switch (eType) {
        case TUTORIAL_TYPE::Hell_Unlock: return 0;
        case TUTORIAL_TYPE::DailyDungeon_Unlock: return 1;
        case TUTORIAL_TYPE::TimeAttack_Unlock: return 2;
        default: return iPrevious;
    }
}

void MainScene_PopupUnlockMode::SetData(TUTORIAL_TYPE eType) {
    if (_eType == TUTORIAL_TYPE::END) {
        SetData2(eType);
        return;
    }
    // The tutorial is reserved here and again when SetData2 shows the notice, hence the played
    // check in Reserve.
    _listReservation.push_back(eType);
    Reserve(eType);
    world().trace().Add(world().time().frameCount,
                        fmt::format("lobby: unlock notice {} queued ({} waiting)", static_cast<int>(eType), _listReservation.size()));
}

void MainScene_PopupUnlockMode::SetData2(TUTORIAL_TYPE eType) {
    _bTouch = false;
    _eType = eType;
    _iIndex = 0;
    // A type without a kind keeps the last one, so the index is still range-checked against each
    // list below.
    _iType = KindOf(eType, _iType);
    const bool known = _iType >= 0 && _iType < static_cast<int32_t>(_listUnlockPage.size());
    if (known)
        for (const auto& page : _listUnlockPage[_iType]._page) Show(page, false);
    for (const auto& head : _goUnlockUI) Show(head, false);
    if (known && !_listUnlockPage[_iType]._page.empty()) Show(_listUnlockPage[_iType]._page.front(), true);
    if (_iType >= 0 && _iType < static_cast<int32_t>(_goUnlockUI.size())) Show(_goUnlockUI[_iType], true);
    Reserve(eType);
    world().trace().Add(world().time().frameCount,
                        fmt::format("lobby: unlock notice {} shown (kind {})", static_cast<int>(eType), _iType));
    Invoke("TouchPossible", 1.0f);
}

void MainScene_PopupUnlockMode::TouchPossible() { _bTouch = true; }

void MainScene_PopupUnlockMode::BtnExit() {
    if (!_bTouch) return;
    const bool known = _iType >= 0 && _iType < static_cast<int32_t>(_listUnlockPage.size());
    const auto* pages = known ? &_listUnlockPage[_iType]._page : nullptr;
    // With three pages the index goes 0, 1, 2; the third tap makes it 3, the size, and falls
    // through to the next notice or the close. With one page or none the first tap falls through.
    if (pages && pages->size() > 1) {
        if (_iIndex >= 0 && _iIndex < static_cast<int32_t>(pages->size())) Show((*pages)[_iIndex], false);
        ++_iIndex;
        if (_iIndex != static_cast<int32_t>(pages->size())) {
            if (_iIndex < static_cast<int32_t>(pages->size())) Show((*pages)[_iIndex], true);
            return;
        }
    }
    if (_listReservation.empty()) {
        // Back to idle, so that the next SetData shows its notice instead of queueing it.
        _eType = TUTORIAL_TYPE::END;
        if (auto* pm = MainScene_PopupManager::_this.get()) pm->DisablePopup();
        world().trace().Add(world().time().frameCount, "lobby: unlock notices done");
        if (auto* t = TutorialManager::_this.get()) t->StartMainTutorial();
        gameObject()->SetActive(false);
        return;
    }
    const TUTORIAL_TYPE next = _listReservation.front();
    _listReservation.pop_front();
    SetData2(next);
}

void OpenUnlockMode(TUTORIAL_TYPE eType) {
    MainScene_PopupManager* pm = MainScene_PopupManager::_this.get();
    MainScene_PopupUnlockMode* popup = pm ? pm->_scrPopupUnlock.get() : nullptr;
    // Checked before the background goes up, which would otherwise have no popup to close it.
    if (!popup) return;
    pm->EnablePopup();
    popup->gameObject()->SetActive(true);
    popup->SetData(eType);
}

}  // namespace qm
