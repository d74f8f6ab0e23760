#pragma once
// TitleManager: the manager of "TitleScene". It starts the server transport, the device files
// and the back key, shows the intro once per installation and runs the sign-in chain, whose
// reply handlers call back into it (it is the transport's scene host while the title is up).
// When the save model is built it loads "LoadingScene" with the lobby, or with the tutorial
// battle while the battle tutorial's portal step is not done.
//
// A saved Google or Apple account is only entered for its own user: when the identity
// service's signed-in user (already signed in at SEARCH, or signing in then) is someone else,
// that user is signed out and the login popup is shown.
#include <functional>
#include <string>

#include "foundation/GameDataDefine.hpp"
#include "online/ServerHost.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Routine.hpp"

namespace qm {

class Popup_Intro;
class Popup_Issue;
class Popup_Login;
class Popup_Update;
class PopupNormal;

class TitleManager : public platform::Component, public ServerHost {
public:
    static inline platform::Ref<TitleManager> _this;

    platform::Ref<Popup_Intro> _scrPopup_Intro;
    platform::Ref<Popup_Login> _scrPopup_Login;
    platform::Ref<Popup_Issue> _scrPopup_Issue;
    platform::Ref<Popup_Update> _scrPopup_Update;
    platform::Ref<PopupNormal> _scrPopupNormal;
    // The progress popup that loads "MainScene" by itself; hidden at start and never shown.
    platform::Ref<platform::GameObject> _goPopupLoading;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void PopupOpen_Intro();
    void PopupOpen_Login() override;
    void PopupOpen_Issue(bool bOk, const std::string& strUrl) override;
    void PopupOpen_Update(const std::string& strUrl) override;
    void PopupOpen_LoadingScene() override;
    // Chooses the mode and loads "LoadingScene"; returns the mode chosen.
    Mode LoadScene();
    void PopupOpen_Normal_YesOk(const std::string& strTitle, const std::string& strText, std::function<void()> actionYes,
                                std::function<void()> actionNo, const std::string& strYes, const std::string& strNo);

    // ---- what the transport asks of the scene
    void StopBack() override;
    void StartBack() override;
    void OpenURL(const std::string& url) override;
    bool IsSignIn(const std::string& strPlatformType) override;
    void SignIn(const std::string& strPlatformType, std::function<void(bool, std::string)> done) override;

private:
    void Screen(const std::string& name);
    // The provider's signed-in user is the account found at SEARCH; otherwise signs it out.
    bool SignedInAsSavedAccount(const std::string& strPlatformType);
    bool signInMismatch_ = false;
};

}  // namespace qm
