/*
 * Connects the account model to the lobby's main screen and popup registry for as long as the
 * holder component lives. Awake installs the services object and OnDestroy withdraws it; in
 * between, each account call is passed to whichever target exists then and dropped if there is
 * none. The account keeps a plain pointer to a member of the holder, so the withdrawal must happen
 * before the holder is gone.
 */
#include "lobby/MainScene_AccountServices.hpp"

#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_World.hpp"
#include "progress/GameDataManager.hpp"

namespace qm {

bool MainScene_AccountServices::MainSceneExists() { return MainScene_World::_this.get() != nullptr; }

void MainScene_AccountServices::SetTopGold(int64_t iGold) {
    if (auto* m = MainScene_World::_this.get()) m->SetTopGold(iGold);
}
void MainScene_AccountServices::SetTopCash(int64_t iCash) {
    if (auto* m = MainScene_World::_this.get()) m->SetTopCash(iCash);
}
void MainScene_AccountServices::SetTopStamina(int32_t iCurrent, int32_t iMax) {
    if (auto* m = MainScene_World::_this.get()) m->SetTopStamina(iCurrent, iMax);
}
void MainScene_AccountServices::NewCheckIndividual(int32_t iIndex) {
    if (auto* m = MainScene_World::_this.get()) m->NewCheckIndividual(iIndex);
}
bool MainScene_AccountServices::LobbyPopupManagerExists() { return MainScene_PopupManager::_this.get() != nullptr; }
void MainScene_AccountServices::PopupOpen_LimitWarningPopup(int32_t iType, const std::vector<int32_t>& listCode) {
    if (auto* pm = MainScene_PopupManager::_this.get()) pm->PopupOpen_LimitWarningPopup(iType, listCode);
}
void MainScene_AccountServices::PopupOpen_RewardList(const std::vector<RewardListData>& listReward) {
    if (auto* pm = MainScene_PopupManager::_this.get()) pm->PopupOpen_RewardList(listReward);
}

void MainScene_AccountServicesHolder::Awake() {
    services_ = MainScene_AccountServices(&world());
    GameDataManager* gdm = GameDataManager::_this.get();
    if (!gdm) return;
    // The earlier services are read before the replacement, or the holder would remember its own
    // object.
    previous_ = &gdm->Services();
    gdm->SetServices(&services_);
    installed_ = true;
}

void MainScene_AccountServicesHolder::OnDestroy() {
    if (!installed_) return;
    installed_ = false;
    // Puts the earlier services back only if ours are still in use, so a later installation is not
    // overwritten.
    if (GameDataManager* gdm = GameDataManager::_this.get(); gdm && &gdm->Services() == &services_)
        gdm->SetServices(previous_);
}

}  // namespace qm
