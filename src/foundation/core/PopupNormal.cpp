/*
 * Fills one popup object with text, buttons and callbacks, and runs the chosen callback when it
 * closes. Each SetPopup method switches the object on, sets its button groups and labels, stores
 * its callbacks and registers a handler with the back button manager. The button methods all go
 * through CloseWith, and OnDisable takes the back handlers out again.
 */
#include "foundation/core/PopupNormal.hpp"

#include "foundation/core/BackBtnManager.hpp"
#include "foundation/localization/LocalizingManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/Text.hpp"

namespace qm {

namespace {
// Given text wins; otherwise the key is looked up, and without a localizing manager the key itself
// is shown.
std::string OrLocalized(const std::string& text, const std::string& key) {
    if (!text.empty()) return text;
    if (LocalizingManager* loc = LocalizingManager::_this.get()) return loc->GetLocalizingValue(key);
    return key;
}
void SetActive(const platform::Ref<platform::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void PopupNormal::SetLabel(const platform::Ref<platform::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}

void PopupNormal::SetTitle(const std::string& strTitle) {
    if (!_txtTitle) return;
    // An empty title hides the label; a later title does not show it again.
    if (strTitle.empty())
        _txtTitle->gameObject()->SetActive(false);
    else
        _txtTitle->SetText(strTitle);
}

void PopupNormal::PushBack(void (PopupNormal::*handler)()) {
    // The action is built from this object and a method, the same pair OnDisable builds to delete
    // it.
    if (BackBtnManager* back = BackBtnManager::_this.get()) back->SetAction(BackAction::Of(this, handler));
}

void PopupNormal::SetPopup_YesNo(const std::string& strTitle, const std::string& strText, Action actionYes,
                                 Action actionNo, const std::string& strYes, const std::string& strNo) {
    gameObject()->SetActive(true);
    SetActive(_goBtnOk, false);
    SetActive(_goBtnYesNo, true);
    SetTitle(strTitle);
    SetLabel(_txtText, strText);
    SetLabel(_txtYes, OrLocalized(strYes, "local0018"));
    SetLabel(_txtNo, OrLocalized(strNo, "local0019"));
    // An empty callback replaces the earlier one too, so its button then just closes the popup.
    // _actionOk and _actionExit keep what an earlier call stored.
    _actionYes = std::move(actionYes);
    _actionNo = std::move(actionNo);
    // The back button answers No, so it runs _actionNo and never confirms.
    PushBack(&PopupNormal::PopupNo);
}

void PopupNormal::SetPopup_Ok(const std::string& strTitle, const std::string& strText, Action actionOk,
                              const std::string& strOk) {
    gameObject()->SetActive(true);
    SetActive(_goBtnYesNo, false);
    SetActive(_goBtnOk, true);
    SetTitle(strTitle);
    SetLabel(_txtText, strText);
    SetLabel(_txtOk, OrLocalized(strOk, "local0020"));
    _actionOk = std::move(actionOk);
    // With one answer to give, the back button acts as OK and runs _actionOk.
    PushBack(&PopupNormal::PopupOk);
}

void PopupNormal::SetPopup_YesNoExit(const std::string& strTitle, const std::string& strText, Action actionYes,
                                     Action actionNo, Action actionExit, const std::string& strYes,
                                     const std::string& strNo) {
    gameObject()->SetActive(true);
    SetActive(_goBtnYesNo, true);  // the OK group (a close button here) stays as it is
    SetTitle(strTitle);
    SetLabel(_txtText, strText);
    SetLabel(_txtYes, OrLocalized(strYes, "local0018"));
    SetLabel(_txtNo, OrLocalized(strNo, "local0019"));
    _actionYes = std::move(actionYes);
    _actionNo = std::move(actionNo);
    _actionExit = std::move(actionExit);
    // Back means No here as well; _actionExit runs only through PopupExit.
    PushBack(&PopupNormal::PopupNo);
}

void PopupNormal::SetPopup_OkExit(const std::string& strTitle, const std::string& strText, Action actionOk,
                                  Action actionExit, const std::string& strOk) {
    SetPopup_Ok(strTitle, strText, std::move(actionOk), strOk);
    // SetPopup_Ok does not touch _actionExit, so it is stored separately here.
    _actionExit = std::move(actionExit);
}

void PopupNormal::DisablePopup() { gameObject()->SetActive(false); }

// The callback is copied before hiding: it may open this popup again with new content.
void PopupNormal::CloseWith(Action action) {
    // Hiding must come first: done after the action, it would close a popup the action had just
    // opened again.
    DisablePopup();
    if (action) action();
}
void PopupNormal::PopupYes() { CloseWith(_actionYes); }
void PopupNormal::PopupNo() { CloseWith(_actionNo); }
void PopupNormal::PopupOk() { CloseWith(_actionOk); }
void PopupNormal::PopupExit() { CloseWith(_actionExit); }

void PopupNormal::OnDisable() {
    if (BackBtnManager* back = BackBtnManager::_this.get()) {
        // Both handlers are deleted because nothing records which one the last SetPopup call
        // registered.
        back->DeleteAction(BackAction::Of(this, &PopupNormal::PopupOk));
        back->DeleteAction(BackAction::Of(this, &PopupNormal::PopupNo));
    }
}

}  // namespace qm
