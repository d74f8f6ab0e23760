/*
 * An Init variant resets the stack and schedules Init2, whose flag Update, StopBack and StartBack
 * all require. Popups then add and remove entries through SetAction and DeleteAction, and Update
 * runs the last entry on Escape.
 */
#include "foundation/core/BackBtnManager.hpp"

#include <algorithm>

#include "foundation/localization/LocalizingManager.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/InputQueue.hpp"

namespace qm {

// Invoke finds Init2 by this name, so the string here and in Reset must match.
BackBtnManager::BackBtnManager() { RegisterMethod("Init2", &BackBtnManager::Init2); }

void BackBtnManager::Awake() { SetThis(); }

void BackBtnManager::OnDestroy() {
    ClearThis();
}

void BackBtnManager::Reset(std::optional<BackAction> base) {
    if (_listBackAction)
        _listBackAction->clear();
    else
        _listBackAction.emplace();
    if (base) _listBackAction->push_back(std::move(*base));
    Invoke("Init2", 0.3f);
}

void BackBtnManager::Init_Title() { Reset(std::nullopt); }
void BackBtnManager::Init() { Reset(BackAction::Of(this, &BackBtnManager::PopupMainScene)); }
void BackBtnManager::Init_InGame() { Reset(BackAction::Of(this, &BackBtnManager::PopupInGame)); }
void BackBtnManager::Init2() { _bInit = true; }

void BackBtnManager::SetAction(const BackAction& actionExit) {
    // Until the first Reset there is no stack, and actions offered before it are dropped.
    if (!_listBackAction) return;
    // A duplicate keeps its old place; it does not move to the top.
    if (std::find(_listBackAction->begin(), _listBackAction->end(), actionExit) != _listBackAction->end()) return;
    _listBackAction->push_back(actionExit);
}

void BackBtnManager::DeleteAction(const BackAction& actionExit) {
    if (!_listBackAction) return;
    auto it = std::find(_listBackAction->begin(), _listBackAction->end(), actionExit);
    if (it != _listBackAction->end()) _listBackAction->erase(it);
}

void BackBtnManager::StopBack() {
    // A stop requested before Init2 has run is ignored, not remembered.
    if (_bInit) _bStop = true;
}

void BackBtnManager::StartBack() {
    if (_bInit) _bStop = false;
}

void BackBtnManager::Update() {
    if (_bStop || !_listBackAction || _listBackAction->empty() || !_bInit) return;
    if (!platform::Input::GetKeyDown(platform::KeyCode::Escape)) return;
    // A copy: the action usually removes itself from the stack.
    std::function<void()> top = _listBackAction->back().call;
    if (top) top();
}

void BackBtnManager::PopupMainScene() {
    if (!_openLobbyYesNo) return;
    // The answer handler captures the world, not this manager, so quitting does not depend on the
    // manager still existing.
    platform::World* w = &world();
    _openLobbyYesNo("", LocalizedText("local0011"), [w] { w->Quit(); }, {}, LocalizedText("local0016"), LocalizedText("local0017"));
}

void BackBtnManager::PopupInGame() {
    if (_openPause) _openPause();
}

}  // namespace qm
