#pragma once
// Popup_Issue: the service notice. The notice page shows in a web view inside the background
// rectangle; OK (shown when the notice stops the game) quits, the game-play button goes on
// with the version check.
#include <string>

#include "platform/core/Component.hpp"

namespace platform {
class RectTransform;
}

namespace qm {

class Popup_Issue : public platform::Component {
public:
    platform::Ref<platform::RectTransform> _rectBg;
    platform::Ref<platform::GameObject> _goBtnOk;
    platform::Ref<platform::GameObject> _goBtnGamePlay;

    void OnEnable() override;
    void OnDisable() override;

    void SetData(bool bOk, const std::string& strUrl);
    void BtnOk();
    void BtnGamePlay();
    void BackAction();

private:
    void DestroyWebview();
    bool webViewOpen_ = false;
};

}  // namespace qm
