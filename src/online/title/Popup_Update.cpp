/*
 * Ends the app from the update popup, either by its button, which first opens _strUrl, or by the
 * back key. Both go through Quit, which falls back to the World when there is no server manager.
 */
#include "online/title/Popup_Update.hpp"

#include "foundation/core/BackBtnManager.hpp"
#include "online/ServerManager.hpp"
#include "platform/core/World.hpp"

namespace qm {

namespace {
void Quit(platform::World& world) {
    if (auto* server = ServerManager::_this.get())
        server->QuitApp();
    else
        world.Quit();
}
}  // namespace

void Popup_Update::OnEnable() {
    if (auto* back = BackBtnManager::_this.get()) back->SetAction(BackAction::Of(this, &Popup_Update::BackAciton));
}

void Popup_Update::OnDisable() {
    if (auto* back = BackBtnManager::_this.get())
        back->DeleteAction(BackAction::Of(this, &Popup_Update::BackAciton));
}

void Popup_Update::BtnExit() {
    if (auto* server = ServerManager::_this.get()) server->Host().OpenURL(_strUrl);
    // Comes last, because the page has to be requested before the app is told to quit.
    Quit(world());
}

void Popup_Update::BackAciton() { Quit(world()); }

}  // namespace qm
