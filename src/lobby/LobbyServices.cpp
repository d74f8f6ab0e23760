/*
 * Relays calls from the account model and the server transport to the lobby objects alive at that
 * moment. Each relay looks its target up through `_this` when it is called and does nothing if the
 * target is absent, so callers need no check of their own and no lobby pointer is kept that could
 * go stale. The two existence queries use the same lookups, so their answers change as the scene
 * comes and goes.
 */
#include "lobby/LobbyServices.hpp"

#include "foundation/core/BackBtnManager.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_World.hpp"
#include "platform/core/World.hpp"
#include "platform/services/Services.hpp"

namespace qm {

bool LobbyAccountServices::MainSceneExists() { return MainScene_World::_this.get() != nullptr; }
void LobbyAccountServices::SetTopGold(int64_t iGold) {
    if (auto* main = MainScene_World::_this.get()) main->SetTopGold(iGold);
}
void LobbyAccountServices::SetTopCash(int64_t iCash) {
    if (auto* main = MainScene_World::_this.get()) main->SetTopCash(iCash);
}
void LobbyAccountServices::SetTopStamina(int32_t iCurrent, int32_t iMax) {
    if (auto* main = MainScene_World::_this.get()) main->SetTopStamina(iCurrent, iMax);
}
void LobbyAccountServices::NewCheckIndividual(int32_t iIndex) {
    if (auto* main = MainScene_World::_this.get()) main->NewCheckIndividual(iIndex);
}
bool LobbyAccountServices::LobbyPopupManagerExists() { return MainScene_PopupManager::_this.get() != nullptr; }
void LobbyAccountServices::PopupOpen_LimitWarningPopup(int32_t iType, const std::vector<int32_t>& listCode) {
    if (auto* pm = MainScene_PopupManager::_this.get()) pm->PopupOpen_LimitWarningPopup(iType, listCode);
}
void LobbyAccountServices::PopupOpen_RewardList(const std::vector<RewardListData>& listReward) {
    if (auto* pm = MainScene_PopupManager::_this.get()) pm->PopupOpen_RewardList(listReward);
}

void LobbyServerHost::StopBack() {
    if (auto* back = BackBtnManager::_this.get()) back->StopBack();
}
void LobbyServerHost::StartBack() {
    if (auto* back = BackBtnManager::_this.get()) back->StartBack();
}
void LobbyServerHost::OpenURL(const std::string& url) {
    // The world given at construction wins over the current one. With neither, the URL is dropped,
    // because the browser call is reached through a world's services.
    platform::World* w = world_ ? world_ : platform::World::current();
    if (w) w->Get<platform::Services>().apps().OpenURL(url);
}

}  // namespace qm
