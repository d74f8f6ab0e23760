/*
 * Shows a notice page in a web view over the background rectangle and offers one of two ways on:
 * quit the app, or send the update request. SetData opens the page and picks the button, and the
 * back key does what the visible button does. Both buttons close the page before they act, and
 * webViewOpen_ makes sure that a page opened here is closed only once.
 */
#include "online/title/Popup_Issue.hpp"

#include <array>

#include "foundation/core/BackBtnManager.hpp"
#include "online/AppPlayManager.hpp"
#include "online/ServerManager.hpp"
#include "online/services/WebView.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/RectTransform.hpp"

namespace qm {

void Popup_Issue::OnEnable() {
    if (auto* back = BackBtnManager::_this.get()) back->SetAction(BackAction::Of(this, &Popup_Issue::BackAction));
}

void Popup_Issue::OnDisable() {
    if (auto* back = BackBtnManager::_this.get()) back->DeleteAction(BackAction::Of(this, &Popup_Issue::BackAction));
}

void Popup_Issue::SetData(bool bOk, const std::string& strUrl) {
    gameObject()->SetActive(true);
    if (auto* ok = _goBtnOk.get()) ok->SetActive(bOk);
    if (auto* game = _goBtnGamePlay.get()) game->SetActive(!bOk);

    // The page fills the background rectangle: the offsets of its right, left, top and bottom
    // edges from their anchors.
    std::array<float, 4> margins{0, 0, 0, 0};
    if (auto* rect = _rectBg.get()) {
        // With offsetMin (20, 30) and offsetMax (-20, -100) the margins become {-20, 20, -100,
        // 30}. Without a rectangle they stay zero.
        const platform::Vector2 min = rect->offsetMin();
        const platform::Vector2 max = rect->offsetMax();
        margins = {max.x, min.x, max.y, min.y};
    }
    if (auto* web = WebView::_this.get()) {
        web->StartWebView(strUrl, margins);
        webViewOpen_ = true;
    }
}

void Popup_Issue::DestroyWebview() {
    if (!webViewOpen_) return;
    // Cleared before the call, so a second button press finds nothing left to close.
    webViewOpen_ = false;
    if (auto* web = WebView::_this.get()) web->DestroyWebview();
}

void Popup_Issue::BtnOk() {
    DestroyWebview();
    if (auto* server = ServerManager::_this.get())
        server->QuitApp();
    else
        world().Quit();
}

void Popup_Issue::BtnGamePlay() {
    DestroyWebview();
    if (auto* client = AppPlayManager::_this.get()) client->Send_Update();
}

void Popup_Issue::BackAction() {
    // SetData activates just one of the two buttons, so the state of OK tells which action is on
    // offer.
    if (_goBtnOk && _goBtnOk->activeSelf())
        BtnOk();
    else
        BtnGamePlay();
}

}  // namespace qm
