#pragma once
// PopupNormal: the generic message popup: a title, a message and either an OK button or Yes
// and No buttons, each with a callback. While shown, the back key answers it (No, or OK).
// Callbacks run after the popup is hidden, so one may open the popup again.
#include <functional>
#include <string>

#include "platform/core/Component.hpp"

namespace platform {
class Text;
}

namespace qm {

class PopupNormal : public platform::Component {
public:
    using Action = std::function<void()>;

    platform::Ref<platform::GameObject> _goBtnYesNo;
    platform::Ref<platform::GameObject> _goBtnOk;
    platform::Ref<platform::Text> _txtTitle;
    platform::Ref<platform::Text> _txtText;
    platform::Ref<platform::Text> _txtYes;
    platform::Ref<platform::Text> _txtNo;
    platform::Ref<platform::Text> _txtOk;
    Action _actionYes;
    Action _actionNo;
    Action _actionOk;
    Action _actionExit;

    // Empty button texts take the localised "local0018" (Yes), "local0019" (No), "local0020" (OK).
    void SetPopup_YesNo(const std::string& strTitle, const std::string& strText, Action actionYes, Action actionNo,
                        const std::string& strYes = "", const std::string& strNo = "");
    void SetPopup_Ok(const std::string& strTitle, const std::string& strText, Action actionOk,
                     const std::string& strOk = "");
    void SetPopup_YesNoExit(const std::string& strTitle, const std::string& strText, Action actionYes,
                            Action actionNo, Action actionExit, const std::string& strYes = "",
                            const std::string& strNo = "");
    void SetPopup_OkExit(const std::string& strTitle, const std::string& strText, Action actionOk, Action actionExit,
                         const std::string& strOk = "");

    // Button handlers: hide, then call the callback when set.
    void PopupYes();
    void PopupNo();
    void PopupOk();
    void PopupExit();
    void DisablePopup();

    void OnDisable() override;

private:
    void CloseWith(Action action);
    void SetTitle(const std::string& strTitle);
    static void SetLabel(const platform::Ref<platform::Text>& label, const std::string& text);
    void PushBack(void (PopupNormal::*handler)());
};

}  // namespace qm
