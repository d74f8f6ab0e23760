#pragma once
// GeneralShareManager: hands a plain-text message to the phone's share sheet.
#include <string>

#include "platform/core/Component.hpp"

namespace qm {

class GeneralShareManager : public platform::Component {
public:
    static inline platform::Ref<GeneralShareManager> _this;

    void Awake() override { _this = this; }
    void OnDestroy() override {
        if (_this.get() == this) _this = nullptr;
    }

    void ShareText(const std::string& strTitle, const std::string& strUrl);
    // The promotional subject and body of the settings.
    void Share();
    void OnShareImageButtonClicked();
};

}  // namespace qm
