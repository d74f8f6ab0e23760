#pragma once
// AdXManager: wraps the ad network's one rewarded-video unit. It keeps one ad object loaded,
// shows it, and turns the network's events (which arrive on another thread) into the reward
// and show-failure callbacks, run on the main thread by the per-frame step.
//
// Each ad object carries a serial and a show remembers the serial it showed, so a reward is
// paid for the show of its own ad object: at its close, or at once when it trails the close
// (even behind a later show), and never to a later show. The next load is requested from the
// main thread, and so is the report of the consent step.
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
    // The ad object of the latest show, and, while OnVideoAdRewarded runs, the one whose reward
    // it pays (0 otherwise): so the front pays the request that showed that ad.
    std::uint64_t LastShow() const;
    std::uint64_t RewardedShow() const { return rewardShow_; }

private:
    std::shared_ptr<AdXState> state_;
    std::uint64_t serial_ = 0;  // of rewardedAd_Adx
    std::uint64_t rewardShow_ = 0;
    void PauseMusic();
    void ResumeMusic();
};

}  // namespace qm
