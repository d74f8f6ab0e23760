#pragma once
// "TitleScene": the managers kept for the whole app (server client, save store and account
// model, back key, sign-in, analytics), the title's manager and its popups: intro, login,
// service notice, required update, the title's message popup and the transport's message
// popup. Buttons are named for input scripts, e.g. "Canvas/Popup_Login/BtnGuestLogin".
namespace platform {
class World;
}

namespace content::title {

void BuildTitleScreens(platform::World& world);

// Whether "TitleScene" runs the sign-in chain (the player's default) or the developer walk's
// stand-in that goes straight to "LoadingScene" (the default, for scene tests).
void SetSignInTitle(bool on);
bool SignInTitle();

}  // namespace content::title
