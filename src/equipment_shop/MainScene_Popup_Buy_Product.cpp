/*
 * Shows a question with texts and an icon handed in by the caller, and passes the answer back
 * through one of two callbacks. While it is enabled, the back key is bound to the same path as the
 * no button.
 */
#include "equipment_shop/MainScene_Popup_Buy_Product.hpp"

#include "equipment_shop/ShopLobby.hpp"
#include "foundation/core/BackBtnManager.hpp"

namespace qm {

void MainScene_Popup_Buy_Product::OnEnable() {
    if (auto* back = BackBtnManager::_this.get())
        back->SetAction(BackAction::Of(this, &MainScene_Popup_Buy_Product::BtnNo));
}

void MainScene_Popup_Buy_Product::OnDisable() {
    if (auto* back = BackBtnManager::_this.get())
        back->DeleteAction(BackAction::Of(this, &MainScene_Popup_Buy_Product::BtnNo));
}

void MainScene_Popup_Buy_Product::SetData(platform::SpritePtr sprIcon, const std::string& strTitle,
                                          const std::string& strText, const std::string& strAmount,
                                          std::function<void()> actionYes, std::function<void()> actionNo) {
    if (auto* icon = _imgWealthIcon.get()) icon->sprite = std::move(sprIcon);
    if (auto* t = _txtTitle.get()) t->SetText(strTitle);
    if (auto* t = _txtText.get()) t->SetText(strText);
    if (auto* t = _txtWealthAmount.get()) t->SetText(strAmount);
    // The callbacks stay set after an answer, until the next SetData replaces them.
    _actionYes = std::move(actionYes);
    _actionNo = std::move(actionNo);
}

void MainScene_Popup_Buy_Product::BtnYes() {
    ShopLobby::Get().DisablePopup();
    // Either callback may be empty, and calling an empty std::function throws, hence the test. It
    // runs after DisablePopup but before this object is switched off.
    if (_actionYes) _actionYes();
    gameObject()->SetActive(false);
}

void MainScene_Popup_Buy_Product::BtnNo() {
    ShopLobby::Get().DisablePopup();
    if (_actionNo) _actionNo();
    gameObject()->SetActive(false);
}

}  // namespace qm
