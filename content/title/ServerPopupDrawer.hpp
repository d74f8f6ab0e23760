#pragma once
// ServerPopupDrawer: draws the transport's message popup (ServerManager::_popupNormal) on its
// own kept canvas, and hands its buttons and the back key to the transport.
#include "platform/core/Component.hpp"

namespace platform {
class Text;
}

namespace content::title {

class ServerPopupDrawer : public platform::Component {
public:
    static inline platform::Ref<ServerPopupDrawer> _this;

    platform::Ref<platform::GameObject> _goPopup;
    // The connecting overlay: up while a request is pending, it takes every touch.
    platform::Ref<platform::GameObject> _goConnecting;
    platform::Ref<platform::GameObject> _goBtnOk;
    platform::Ref<platform::GameObject> _goBtnYesNo;
    platform::Ref<platform::Text> _txtTitle;
    platform::Ref<platform::Text> _txtText;

    void Awake() override { _this = this; }
    void LateUpdate() override;
};

}  // namespace content::title
