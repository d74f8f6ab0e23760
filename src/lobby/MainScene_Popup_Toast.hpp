#pragma once
// The lobby's one-line toasts: one toast at a time; a text asked for while one shows is dropped.
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/Text.hpp"

namespace qm {

class MainScene_Toast : public platform::Component {
  public:
    platform::Ref<platform::Text> _txtText;
    static constexpr float kShowSeconds = 1.0f;

    MainScene_Toast();
    // Sets the text; the toast hides itself after a second.
    void SetData(const std::string& strText);
    void DisableObj() { gameObject()->SetActive(false); }
};

class MainScene_Popup_Toast : public platform::Component {
  public:
    platform::Ref<MainScene_Toast> _pref;
    // The texts shown, in order (read by tests and the unattended player's trace).
    int32_t _iShownCount = 0;
    std::string _strLast;

    void Awake() override;
    void SetToast(const std::string& strText);
    bool IsShowing() const;
};

}  // namespace qm
