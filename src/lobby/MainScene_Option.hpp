#pragma once
// The lobby's options screen (a middle screen) and its two popups, the language choice and the
// coupon entry. Device settings live in the settings file (LOCAL_SETTINGS), written when the
// screen is left or hidden and when the language changes; the push switches are the server's
// and go out as SET_ALARM when the screen is left.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Routine.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/Text.hpp"

namespace qm {

class MainScene_Option : public platform::Component {
  public:
    std::array<platform::Ref<platform::GameObject>, 3> _goBtnLogin;  // guest, Google, Apple
    platform::Ref<platform::GameObject> _goCoupon;
    platform::Ref<platform::Text> _txtBGM, _txtSFX, _txtPushGame, _txtPushMarketing, _txtShadow, _txtHighEffect,
        _txtCameraShake;
    platform::Ref<platform::Text> _txtResolution, _txtLanguage;
    platform::Ref<platform::Text> _txtCustomerNo, _txtGameId, _txtAppVer, _txtAppVer_New;
    int32_t _iGameRestart = 0;  // 0 waiting, 1 restart, 2 stay
    // The test-menu button: shown only while a developer test host is installed (the shipped
    // lobby carries none).
    platform::Ref<platform::GameObject> _goBtnTestMenu;

    void OnEnable() override;
    void OnDisable() override;

    void Init();
    void SetData();

    void BtnSoundBGM();
    void BtnSound();
    void BtnPushGame();
    void BtnPushMarketing();
    void BtnResolution();
    void BtnShadow();
    void BtnHighEffect();
    void BtnCameraShake();
    void BtnLanguage();
    void BtnTerms();
    void BtnPrivacy();
    void BtnCoupon();
    void BtnGoogle();
    void BtnApple();
    void BtnTestMenu();
    void BtnExit();

    void PlatformLoginCheck_Google(bool bSuccess, const std::string& strMessage);
    void PlatformLoginCheck_Apple(bool bSuccess, const std::string& strMessage);
    void AssignFinish(int32_t iResult, const std::string& strMessage, const std::string& strPlatformID,
                      const std::string& strPlatformType);
    void GameRestart() { _iGameRestart = 1; }
    void ReturnGame() { _iGameRestart = 2; }

  private:
    void ShowLoginArea(const std::string& strPlatformType);
    void WriteSettings();
    platform::Routine IEGameRestart(std::string strPlatformID, std::string strPlatformType);
};

class MainScene_PopupLanguage : public platform::Component {
  public:
    std::vector<platform::Ref<platform::GameObject>> _listLangCheck;  // index = Language_Type value
    std::function<void()> _actionFinish;

    void SetData(std::function<void()> actionFinish);
    void BtnLang(int32_t iIndex);
    void BtnExit();

  private:
    void ShowMark(int32_t iIndex);
};

class MainScene_Popup_Coupon : public platform::Component {
  public:
    platform::Ref<platform::InputField> _input;

    void OnEnable() override;
    void OnDisable() override;

    void SetData();
    void OnValueInput(const std::string& strText);
    void BtnOk();
    void ResultAction(bool bResult);
    void BtnExit();
};

}  // namespace qm
