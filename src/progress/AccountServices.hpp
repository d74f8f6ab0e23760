#pragma once
// What the account model asks of the layers above it (the lobby's top bar, the rewarded-ad
// manager, local notifications) and of the screen. Those link above this library; each installs
// its answer on GameDataManager (SetServices). With none installed, nothing is shown or scheduled
// and the screen reads as 1920 x 1080.
#include <cstdint>
#include <vector>

#include "progress/RewardListData.hpp"

namespace qm {

class AccountServices {
public:
    virtual ~AccountServices() = default;

    // MainScene_World exists; the top-bar refreshes below run only then.
    virtual bool MainSceneExists() { return false; }
    virtual void SetTopGold(int64_t /*iGold*/) {}
    virtual void SetTopCash(int64_t /*iCash*/) {}
    virtual void SetTopStamina(int32_t /*iCurrent*/, int32_t /*iMax*/) {}

    // MainScene_World::NewCheckIndividual: a new-item badge of the lobby (0 inventory, 6 shop).
    virtual void NewCheckIndividual(int32_t /*iIndex*/) {}

    // The lobby's popup manager exists (MainScene_PopupManager); the limit warning goes to it
    // then, otherwise to the battle's popup manager.
    virtual bool LobbyPopupManagerExists() { return false; }
    // MainScene_PopupManager::PopupOpen_LimitWarningPopup and PopupManager::PopupLimitWarning:
    // iType selects the title, the codes name what overflowed (0 gold .. 12 "43004").
    virtual void PopupOpen_LimitWarningPopup(int32_t /*iType*/, const std::vector<int32_t>& /*listCode*/) {}
    virtual void PopupLimitWarning(int32_t /*iType*/, const std::vector<int32_t>& /*listCode*/) {}
    // MainScene_PopupManager::PopupOpen_RewardList: the lobby's list of what was received.
    virtual void PopupOpen_RewardList(const std::vector<RewardListData>& /*listReward*/) {}

    // ServerDefine::_gRecommendedPersonCount: players registered with this player's invitation
    // code, as the server last reported it.
    virtual int32_t RecommendedPersonCount() { return 0; }

    // AdXManager::LoadRewardedAd_ADX.
    virtual void LoadRewardedAd_ADX() {}
    // PushManager::AllPush_Local.
    virtual void AllPush_Local() {}

    // The screen as it reports itself, and a change of the render resolution.
    virtual int32_t ScreenWidth() { return 1920; }
    virtual int32_t ScreenHeight() { return 1080; }
    virtual void SetResolution(int32_t /*iWidth*/, int32_t /*iHeight*/, bool /*bFullScreen*/) {}
};

}  // namespace qm
