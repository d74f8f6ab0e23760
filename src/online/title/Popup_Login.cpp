/*
 * Turns the player's choice of account into a user id and sends it with Send_Search, together with
 * a type: "1" for the device id, "2" for Google, "3" for Apple. The guest path does this at once.
 * The other two first run the provider's sign-in and send the search from its callback, with
 * signInPending_ set in between so that Busy refuses further taps.
 */
#include "online/title/Popup_Login.hpp"

#include <fmt/format.h>

#include "foundation/core/BackBtnManager.hpp"
#include "online/AppPlayManager.hpp"
#include "online/ServerDefine.hpp"
#include "online/ServerManager.hpp"
#include "online/services/AppleSignInManager.hpp"
#include "online/services/GoogleSignInManager.hpp"
#include "online/title/TitleManager.hpp"
#include "online/title/TitleTexts.hpp"
#include "platform/core/World.hpp"

namespace qm {

void Popup_Login::OnEnable() {
    if (auto* back = BackBtnManager::_this.get()) back->SetAction(BackAction::Of(this, &Popup_Login::BackAction));
}

void Popup_Login::OnDisable() {
    if (auto* back = BackBtnManager::_this.get()) back->DeleteAction(BackAction::Of(this, &Popup_Login::BackAction));
}

// A provider's sign-in is tracked by signInPending_, while the server manager reports a running
// request or a message on screen. With no server manager only the pending sign-in counts.
bool Popup_Login::Busy() const {
    if (signInPending_) return true;
    ServerManager* server = ServerManager::_this.get();
    return server && (!server->IsIdle() || server->_popupNormal.shown);
}

void Popup_Login::BtnGuestLogin() {
    if (Busy()) return;
    world().trace().Add(world().time().frameCount, "title: guest sign-in");
    if (auto* client = AppPlayManager::_this.get()) client->Send_Search(ServerDefine::GetDeviceID(), "1");
}

void Popup_Login::BtnGoogleLogin() {
    if (Busy()) return;
    GoogleSignInManager* google = GoogleSignInManager::_this.get();
    if (!google) return;
    world().trace().Add(world().time().frameCount, "title: Google sign-in");
    // Set before SignIn is called: a callback that ran inside the call would otherwise clear the
    // flag first, and it would then stay set and block every button.
    signInPending_ = true;
    // The callback can come after the popup is gone, so it holds a Ref and tests it instead of
    // using this.
    platform::Ref<Popup_Login> self = this;
    google->SignIn([self](bool ok, std::string message) {
        if (self) self->PlatformLoginCheck_Google(ok, message);
    });
}

void Popup_Login::BtnAppleLogin() {
    if (Busy()) return;
    AppleSignInManager* apple = AppleSignInManager::_this.get();
    if (!apple) return;
    world().trace().Add(world().time().frameCount, "title: Apple sign-in");
    signInPending_ = true;
    platform::Ref<Popup_Login> self = this;
    apple->SignIn([self](bool ok, std::string message) {
        if (self) self->PlatformLoginCheck_Apple(ok, message);
    });
}

void Popup_Login::PlatformLoginCheck_Google(bool bSuccess, const std::string& strMessage) {
    // Cleared before the result is looked at, so a failed sign-in leaves the buttons usable for
    // another try.
    signInPending_ = false;
    world().trace().Add(world().time().frameCount, fmt::format("title: Google sign-in {}", bSuccess ? "ok" : "failed"));
    if (!bSuccess) return;
    (void)strMessage;
    GoogleSignInManager* google = GoogleSignInManager::_this.get();
    AppPlayManager* client = AppPlayManager::_this.get();
    if (google && client) client->Send_Search(google->GetUserId(), "2");
}

void Popup_Login::PlatformLoginCheck_Apple(bool bSuccess, const std::string& strMessage) {
    signInPending_ = false;
    world().trace().Add(world().time().frameCount, fmt::format("title: Apple sign-in {}", bSuccess ? "ok" : "failed"));
    if (!bSuccess) return;
    (void)strMessage;
    AppleSignInManager* apple = AppleSignInManager::_this.get();
    AppPlayManager* client = AppPlayManager::_this.get();
    if (apple && client) client->Send_Search(apple->GetUserId(), "3");
}

void Popup_Login::BackAction() {
    TitleManager* title = TitleManager::_this.get();
    if (!title) return;
    // The indices below need one text per key in the order of the keys; TitleTexts keeps to that
    // in its fallback by returning the keys.
    const std::vector<std::string> texts = TitleTexts({"local0011", "local0016", "local0017"});
    platform::Ref<TitleManager> titleRef = title;
    title->PopupOpen_Normal_YesOk(
        "", texts[0],
        [titleRef] {
            // The world is taken from the title manager, so the action does not depend on this
            // popup still being there.
            if (titleRef) titleRef->QuitApp(titleRef->world());
        },
        nullptr, texts[1], texts[2]);
}

}  // namespace qm
