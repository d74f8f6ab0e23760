#include "online/title/Popup_Issue.hpp"

#include <cmath>

#include "foundation/core/BackBtnManager.hpp"
#include "online/AppPlayManager.hpp"
#include "online/ServerManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/RectTransform.hpp"

namespace qm {

void Popup_Issue::OnEnable() {
    if (auto* back = BackBtnManager::_this.get()) back->SetAction(BackAction::Of(this, &Popup_Issue::BackAction));
}

void Popup_Issue::OnDisable() {
    if (auto* back = BackBtnManager::_this.get()) back->DeleteAction(BackAction::Of(this, &Popup_Issue::BackAction));
}

void Popup_Issue::OnDestroy() { DestroyWebview(); }

void Popup_Issue::SetData(bool bOk, const std::string& strUrl) {
    gameObject()->SetActive(true);
    if (auto* ok = _goBtnOk.get()) ok->SetActive(bOk);
    if (auto* game = _goBtnGamePlay.get()) game->SetActive(!bOk);

    // The page fills the background rectangle: its edges' offsets from their anchors.
    platform::WebViewMargins margins;
    if (auto* rect = _rectBg.get()) {
        const platform::Vector2 min = rect->offsetMin();
        const platform::Vector2 max = rect->offsetMax();
        margins.right = static_cast<int>(std::lround(-max.x));
        margins.left = static_cast<int>(std::lround(min.x));
        margins.top = static_cast<int>(std::lround(-max.y));
        margins.bottom = static_cast<int>(std::lround(min.y));
    }
    DestroyWebview();
    webView_ = world().Get<platform::Services>().webViews().Create({}, platform::WebViewOptions{});
    if (webView_) {
        webView_->SetMargins(margins);
        webView_->SetVisibility(true);
        webView_->LoadURL(strUrl);
    }
}

void Popup_Issue::DestroyWebview() {
    if (webView_) webView_->Destroy();
    webView_.reset();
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
    if (_goBtnOk && _goBtnOk->activeSelf())
        BtnOk();
    else
        BtnGamePlay();
}

}  // namespace qm
