#pragma once
// What the server layer asks of the scene around it: the back-key stack, quitting, the
// browser, the title's popups and the Google and Apple sign-in. Those live in layers that are
// built on top of this one (the title, the platform services); each installs its answer on
// ServerManager (SetHost). The defaults do nothing except quitting the World.
#include <functional>
#include <string>

namespace platform {
class World;
}

namespace qm {

class ServerHost {
public:
    virtual ~ServerHost() = default;

    // BackBtnManager::StopBack / StartBack.
    virtual void StopBack() {}
    virtual void StartBack() {}
    virtual void QuitApp(platform::World& world);
    // Opens an address in the system browser.
    virtual void OpenURL(const std::string& /*url*/) {}

    // TitleManager's popups.
    virtual void PopupOpen_Issue(bool /*bOkButton*/, const std::string& /*url*/) {}
    virtual void PopupOpen_Login() {}
    virtual void PopupOpen_Update(const std::string& /*url*/) {}
    virtual void PopupOpen_LoadingScene() {}

    // The Google ("2") or Apple ("3") sign-in: whether it is active, and starting it. The
    // result is (success, message), delivered on a later frame.
    virtual bool IsSignIn(const std::string& /*strPlatformType*/) { return false; }
    virtual void SignIn(const std::string& /*strPlatformType*/, std::function<void(bool, std::string)> done) {
        if (done) done(false, "sign-in is not available");
    }
};

}  // namespace qm
