/*
 * Shows a short text over the lobby and hides it with a delayed call registered by name; the
 * count, the last text and the trace line record requests that were shown, not the dropped ones.
 */
#include "lobby/MainScene_Popup_Toast.hpp"

#include "platform/core/World.hpp"

namespace qm {

MainScene_Toast::MainScene_Toast() { RegisterMethod("DisableObj", &MainScene_Toast::DisableObj); }

void MainScene_Toast::SetData(const std::string& strText) {
    if (auto* t = _txtText.get()) t->SetText(strText);
    // A hide still pending from an earlier text would cut this one short.
    CancelInvoke("DisableObj");
    Invoke("DisableObj", kShowSeconds);
}

void MainScene_Popup_Toast::Awake() {
    if (auto* toast = _pref.get()) toast->gameObject()->SetActive(false);
}

bool MainScene_Popup_Toast::IsShowing() const {
    const MainScene_Toast* toast = _pref.get();
    return toast && toast->gameObject()->activeSelf();
}

void MainScene_Popup_Toast::SetToast(const std::string& strText) {
    MainScene_Toast* toast = _pref.get();
    if (!toast || IsShowing()) return;
    toast->gameObject()->SetActive(true);
    toast->SetData(strText);
    ++_iShownCount;
    _strLast = strText;
    world().trace().Add(world().time().frameCount, "lobby: toast \"" + strText + "\"");
}

}  // namespace qm
