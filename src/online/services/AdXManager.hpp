#pragma once
// AdXManager: wraps the ad network's one rewarded-video unit. It keeps one ad object loaded,
// shows it, and turns the network's events (which arrive on another thread) into the reward
// and show-failure callbacks, run on the main thread by the per-frame step.
//
// Each ad object carries a serial and a show remembers the serial it showed, so an event of an
// older object (a reward that trails its close, say) never pays a later show; a new show clears
// what the last one left; the next load is requested from the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.hpp"

namespace platform {
class RewardedAd;
}

namespace qm {

enum class VideoShowFail { LoadFailedError = 0, Loading = 1, Unloaded = 2 };

// Written by the network's thread, read by the per-frame step; behind one lock.
struct AdXState;

class AdXManager : public platform::Component {
public:
    static inline platform::Ref<AdXManager> __this;
    // The stored instance, else the first in the loaded scenes, else a new object "AdXManager"
    // kept across scene loads.
    static AdXManager* _this();

    std::string adxAppId;
    std::string adxRvAdUnitID;
    std::function<void()> OnVideoAdRewarded;
    std::function<void(VideoShowFail, std::string)> OnVideoShowFail;
    std::shared_ptr<platform::RewardedAd> rewardedAd_Adx;

    AdXManager();
    ~AdXManager() override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Init();
    void LoadRewardedAd_ADX();
    void ShowRewardedAd_ADX();
    void SetAction(std::function<void()> onVideoAdRewarded, std::function<void(VideoShowFail, std::string)> onVideoShowFail);
    void DeleteAction();
    void onADXConsentCompleted(const std::string& text);

    // Developer buttons.
    void BtnExit();
    void RequestTest() {}
    void BtnSetTestDevice() {}

    // ---- state as the per-frame step sees it
    std::string _strLoadFailMsg() const;
    bool IsRewardedAdClosed() const;
    bool IsRewardedAdEarned() const;
    bool musicPaused() const { return musicPaused_; }

private:
    std::shared_ptr<AdXState> state_;
    std::uint64_t serial_ = 0;  // of rewardedAd_Adx
    bool musicPaused_ = false;
    void PauseMusic();
    void ResumeMusic();
};

}  // namespace qm
