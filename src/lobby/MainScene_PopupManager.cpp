/*
 * Shows, fills and hides the lobby's popups through references set from outside, and does nothing
 * when a reference is empty, apart from the fallbacks of the notice and unlock calls. Awake
 * publishes the manager in `_this` and hooks the back button's yes/no question to it; OnDestroy
 * undoes both. Popups are joined first, then Init hides them, and from then on the open operations
 * work on the same reused objects. The open operations here leave the dim background alone, so it
 * is switched separately with EnablePopup and DisablePopup.
 */
#include "lobby/LobbyUi.hpp"
#include "lobby/MainScene_PopupManager.hpp"

#include "battle_ui/PopupPause.hpp"
#include "battle_ui/TutorialManager.hpp"
#include "foundation/core/BackBtnManager.hpp"
#include "foundation/core/PopupNormal.hpp"
#include "foundation/localization/LocalizingManager.hpp"
#include "lobby/MainScene_Popup_Notice.hpp"
#include "lobby/MainScene_Popup_RewardList.hpp"
#include "lobby/MainScene_Popup_Toast.hpp"
#include "online/AppPlayManager.hpp"
#include "platform/core/World.hpp"

namespace qm {

namespace {
using lobbyui::Show;
using lobbyui::Localized;

// Goes from a component reference to its object and passes an empty reference on as null, so
// callers need a single null test.
template <typename T>
platform::GameObject* ObjectOf(const platform::Ref<T>& ref) {
    T* c = ref.get();
    return c ? c->gameObject() : nullptr;
}

}  // namespace

void MainScene_PopupManager::Awake() {
    _this = this;
    // The lambda captures nothing and looks `_this` up at each call, so a question asked after the
    // manager has gone is dropped, with neither yes nor no run.
    BackBtnManager::_openLobbyYesNo = [](const std::string& strTitle, const std::string& strText, Action yes, Action no,
                                         const std::string& strYes, const std::string& strNo) {
        if (auto* pm = _this.get()) pm->PopupOpen_Normal_YesOk(strTitle, strText, std::move(yes), std::move(no), strYes, strNo);
    };
}

void MainScene_PopupManager::OnDestroy() {
    // If another manager has already taken over `_this`, both it and the back button hook belong
    // to that one and must stay.
    if (_this.get() != this) return;
    _this.reset();
    BackBtnManager::_openLobbyYesNo = nullptr;
}

// Has to run before Init for the popup to start hidden. Join order is also the order ShownPopups
// reports, and a popup joined twice is listed twice there.
void MainScene_PopupManager::JoinPopup(platform::GameObject* go) {
    if (go) _listPopupObject.emplace_back(go);
}

platform::Transform* MainScene_PopupManager::PopupRoot() const {
    platform::GameObject* go = _transPopupRoot.get();
    return go ? go->transform() : nullptr;
}

std::vector<platform::GameObject*> MainScene_PopupManager::ShownPopups() const {
    std::vector<platform::GameObject*> out;
    auto add = [&out](platform::GameObject* go) {
        // activeInHierarchy leaves out a popup that is switched on under a hidden parent. The
        // result holds plain pointers, so use it at once rather than keeping it.
        if (go && go->activeInHierarchy()) out.push_back(go);
    };
    add(ObjectOf(_scrPopupNormal));
    add(ObjectOf(_scrPopupReview));
    add(ObjectOf(_scrPopupLimitWarning));
    add(ObjectOf(_scrPopup_RewardList));
    add(ObjectOf(_scrPopup_Notice));
    add(ObjectOf(_scrPopup_TermsPrivacy));
    for (const auto& go : _listPopupObject) add(go.get());
    return out;
}

void MainScene_PopupManager::Init() {
    // The toast host stays active because PopupOpen_Toast only hands it a text and never activates
    // it.
    if (auto* toast = ObjectOf(_scrToast)) toast->SetActive(true);
    Show(_goBg, false);
    Show(_goTouchBlock, false);
    for (const auto& go : _listPopupObject) Show(go, false);
    for (platform::GameObject* go : {ObjectOf(_scrPopup_RewardList), ObjectOf(_scrPopup_Notice), ObjectOf(_scrPopup_TermsPrivacy),
                                     ObjectOf(_scrPopupLimitWarning), ObjectOf(_scrPopupNormal), ObjectOf(_scrPopupReview)})
        if (go) go->SetActive(false);
    Show(_goCanvasPopup3D, false);
    Show(_goSafeAreaMidBG, false);
    DisableSafeAreaMid();
}

// ---- layers

void MainScene_PopupManager::EnablePopup() { Show(_goBg, true); }
// The background is a single switch, not a count: with two popups relying on it, the first call
// here hides it for both.
void MainScene_PopupManager::DisablePopup() { Show(_goBg, false); }
void MainScene_PopupManager::EnablePopup_3D() { Show(_goCanvasPopup3D, true); }
void MainScene_PopupManager::DisablePopup_3D() { Show(_goCanvasPopup3D, false); }
void MainScene_PopupManager::EnableSafeAreaMid() {
    Show(_goSafeAreaMid, true);
    Show(_goSafeAreaMidBG, true);
}
void MainScene_PopupManager::DisableSafeAreaMid() {
    Show(_goSafeAreaMid, false);
    Show(_goSafeAreaMidBG, false);
}
// Back handling is off while a server call runs, so pass false on every way out, failure included.
void MainScene_PopupManager::UseServerConnecting(bool bUse) {
    BackBtnManager* back = BackBtnManager::_this.get();
    if (!back) return;
    if (bUse)
        back->StopBack();
    else
        back->StartBack();
}
bool MainScene_PopupManager::IsPopupBg() const {
    // activeSelf reads the background's own switch, whatever its parents' state.
    const platform::GameObject* bg = _goBg.get();
    return bg && bg->activeSelf();
}

// ---- open operations

void MainScene_PopupManager::PopupOpen_Toast(const std::string& strText) {
    if (auto* toast = _scrToast.get()) toast->SetToast(strText);
}

void MainScene_PopupManager::PopupOpen_Normal_YesOk(const std::string& strTitle, const std::string& strText, Action actionYes,
                                                    Action actionNo, const std::string& strYes, const std::string& strNo) {
    PopupNormal* popup = _scrPopupNormal.get();
    if (!popup) return;
    // One popup object serves these messages, so a second call refills it even while the first is
    // showing. The content is set before the object is activated.
    popup->SetPopup_YesNo(strTitle, strText, std::move(actionYes), std::move(actionNo), strYes, strNo);
    popup->gameObject()->SetActive(true);
}

void MainScene_PopupManager::PopupOpen_Normal_Ok(const std::string& strTitle, const std::string& strText, Action actionOk,
                                                 const std::string& strOk) {
    PopupNormal* popup = _scrPopupNormal.get();
    if (!popup) return;
    popup->SetPopup_Ok(strTitle, strText, std::move(actionOk), strOk);
    popup->gameObject()->SetActive(true);
}

void MainScene_PopupManager::PopupReview(Action actionYes, Action actionNo, Action actionExit) {
    // A separate PopupNormal instance, so the review question does not overwrite an ordinary
    // message. Leaving by exit has its own action, distinct from answering no.
    PopupNormal* popup = _scrPopupReview.get();
    if (!popup) return;
    popup->SetPopup_YesNoExit("", Localized("local0091"), std::move(actionYes), std::move(actionNo), std::move(actionExit),
                              Localized("local0092"), Localized("local0093"));
    popup->gameObject()->SetActive(true);
}

void MainScene_PopupManager::PopupOpen_RewardList(const RewardListData& reward) {
    MainScene_Popup_RewardList* popup = _scrPopup_RewardList.get();
    if (!popup) return;
    // Activated first and filled second, the reverse of the message popups.
    popup->gameObject()->SetActive(true);
    popup->SetData(reward);
}

void MainScene_PopupManager::PopupOpen_RewardList(const std::vector<RewardListData>& listReward) {
    MainScene_Popup_RewardList* popup = _scrPopup_RewardList.get();
    if (!popup) return;
    popup->gameObject()->SetActive(true);
    popup->SetData(listReward);
}

void MainScene_PopupManager::PopupOpen_Notice_Game(const std::vector<NotifyData>& listNotify, Action actionFinish) {
    if (auto* popup = _scrPopup_Notice.get()) {
        // The popup is not activated here; showing it is left to SetData, which also takes over
        // actionFinish.
        popup->SetData(listNotify, std::move(actionFinish));
        return;
    }
    // With no notice popup the finish action runs at once, so whatever the caller chained behind
    // the notices still goes on.
    if (actionFinish) actionFinish();
}

void MainScene_PopupManager::PopupOpen_Terms_Privacy(int32_t iType) {
    MainScene_Popup_Terms_Privacy* popup = _scrPopup_TermsPrivacy.get();
    if (!popup) return;
    popup->gameObject()->SetActive(true);
    popup->SetData(iType);
}

void MainScene_PopupManager::PopupOpen_LimitWarningPopup(int32_t iTitleType, const std::vector<int32_t>& listCode) {
    Popup_LimitWarning* popup = _scrPopupLimitWarning.get();
    if (!popup) return;
    popup->gameObject()->SetActive(true);
    popup->SetData(iTitleType, listCode);
}

// ---- screens still to come

void MainScene_PopupManager::PopupOpen_TimeReward() { PopupOpen_TimeReward(nullptr); }

// The call without arguments arrives here with an empty action, so an installed opener must test
// it before calling. With no opener, actionExit is not run.
void MainScene_PopupManager::PopupOpen_TimeReward(Action actionExit) {
    if (_openTimeReward) {
        _openTimeReward(std::move(actionExit));
        return;
    }
    world().trace().Add(world().time().frameCount, "lobby: idle reward due");
}

void MainScene_PopupManager::PopupOpen_Unlock(TUTORIAL_TYPE eType) {
    // An installed opener takes over completely: the tutorial start below is then skipped and left
    // to it.
    if (_openUnlock) {
        _openUnlock(eType);
        return;
    }
    // No notice to page through: its tutorial starts as the notice's last page would start it.
    world().trace().Add(world().time().frameCount, "lobby: unlock notice " + std::to_string(static_cast<int>(eType)));
    if (auto* t = TutorialManager::_this.get()) t->StartMainTutorial(eType);
}

}  // namespace qm
