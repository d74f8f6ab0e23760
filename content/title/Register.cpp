#include "content/title/Register.hpp"

#include "content/foundation/FoundationManagers.hpp"
#include "content/scenes/TitleStandIn.hpp"
#include "content/title/TitleScreens.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/core/BackBtnManager.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/World.hpp"

namespace content::title {

namespace {

// The persistent managers: the routine scheduler lives for the whole app.
void BuildTitle(platform::World& w, platform::Scene&) {
    content::foundation::AddFoundationManagers(w);
    if (!qm::CoroutineManager::_this) {
        auto* go = w.CreateObject("CoroutineManager");
        go->AddComponent<qm::CoroutineManager>();
        w.DontDestroyOnLoad(go);
    }
    // The first use of the shared definitions: the screen corners come from this screen.
    qm::GameDataDefine::InitScreen();
    if (SignInTitle()) {
        BuildTitleScreens(w);
        return;
    }
    // The walk keeps the back key as the real title does, so Escape works in a walked battle.
    // Its account and server link are its own (a development account, no sign-in).
    if (!qm::BackBtnManager::_this) {
        auto* back = w.CreateObject("BackBtnManager");
        w.DontDestroyOnLoad(back);
        back->AddComponent<qm::BackBtnManager>();
    }
    w.CreateObject("TitleManager")->AddComponent<content::scenes::TitleStandIn>();
    content::foundation::AddTitleFoundation(w);
}

}  // namespace

void Register(platform::World& world) { world.scenes().Register("TitleScene", BuildTitle); }

}  // namespace content::title
