#pragma once
// MainScene_Popup_Buy_Product: a yes/no question with a currency icon, a title, a text and an
// amount; the back key answers no.
#include <functional>
#include <string>

#include "platform/core/Component.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Sprite.hpp"
#include "platform/ui/Text.hpp"

namespace qm {

class MainScene_Popup_Buy_Product : public platform::Component {
  public:
    platform::Ref<platform::Image> _imgWealthIcon;
    platform::Ref<platform::Text> _txtTitle, _txtText, _txtWealthAmount;
    std::function<void()> _actionYes, _actionNo;

    void OnEnable() override;
    void OnDisable() override;

    void SetData(platform::SpritePtr sprIcon, const std::string& strTitle, const std::string& strText,
                 const std::string& strAmount, std::function<void()> actionYes,
                 std::function<void()> actionNo);
    void BtnYes();
    void BtnNo();
};

}  // namespace qm
