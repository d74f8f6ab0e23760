#pragma once
// What the account model asks of the layers above it (the lobby's top bar, the rewarded-ad
// manager, local notifications) and of the screen. Those link above this library; each installs
// its answer on GameDataManager (SetServices). With none installed, nothing is shown or scheduled
// and the screen reads as 1920 x 1080.
#include <cstdint>

namespace qm {

class AccountServices {
public:
    virtual ~AccountServices() = default;

    // MainScene_World exists; the top-bar refreshes below run only then.
    virtual bool MainSceneExists() { return false; }
    virtual void SetTopGold(int64_t /*iGold*/) {}
    virtual void SetTopCash(int64_t /*iCash*/) {}
    virtual void SetTopStamina(int32_t /*iCurrent*/, int32_t /*iMax*/) {}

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
