#pragma once
// Popup_Issue: the service notice. The notice page shows in a web view inside the background
// rectangle; OK (shown when the notice stops the game) quits, the game-play button goes on
// with the version check.
#include <memory>
#include <string>

#include "platform/core/Component.hpp"

namespace platform {
class InAppWebView;
class RectTransform;
}  // namespace platform

namespace qm {

class Popup_Issue : public platform::Component {
public:
    platform::Ref<platform::RectTransform> _rectBg;
    platform::Ref<platform::GameObject> _goBtnOk;
    platform::Ref<platform::GameObject> _goBtnGamePlay;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void SetData(bool bOk, const std::string& strUrl);
    void BtnOk();
    void BtnGamePlay();
    void BackAction();

    platform::InAppWebView* webView() const { return webView_.get(); }

private:
    void DestroyWebview();
    std::shared_ptr<platform::InAppWebView> webView_;
};

}  // namespace qm
