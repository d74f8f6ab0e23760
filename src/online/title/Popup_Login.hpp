#pragma once
// Popup_Login: the choice of account: guest (the device's id), Google or Apple. It stays up
// while the sign-in chain runs; a tap while a request is pending is refused, as the
// transport's overlay would refuse it on a phone.
#include <string>

#include "platform/core/Component.hpp"

namespace qm {

class Popup_Login : public platform::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    void BtnGuestLogin();
    void BtnGoogleLogin();
    void BtnAppleLogin();
    void PlatformLoginCheck_Google(bool bSuccess, const std::string& strMessage);
    void PlatformLoginCheck_Apple(bool bSuccess, const std::string& strMessage);
    void BackAction();

private:
    bool Busy() const;
    bool signInPending_ = false;
};

}  // namespace qm
