#pragma once
// The ad network's rewarded video: initialisation with an application id and a consent mode,
// and one rewarded-video object per unit id with load, is-loaded, show and destroy. Its seven
// events arrive on a service thread.
//
// HeadlessAdNetwork plays scripted outcomes: a load succeeds, fails with a code, or is held
// until the test releases it; a show closes with or without the reward, fails to show, or
// closes and leaves its reward to arrive late.
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/services/ServiceCalls.hpp"

namespace platform {

class ServiceWorker;

struct RewardedAdEvents {
    std::function<void()> onLoaded;
    std::function<void(int)> onFailedToLoad;  // the network's error code
    std::function<void()> onShown;
    std::function<void()> onClicked;
    std::function<void()> onFailedToShow;
    std::function<void()> onEarnedReward;
    std::function<void()> onClosed;
};

class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    virtual void Load() = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    // No event of this object arrives once it is destroyed, except those already under way.
    virtual void Destroy() = 0;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual void Initialize(const std::string& appId, int consentMode,
                            std::function<void(const std::string&)> onConsentCompleted) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId, RewardedAdEvents events) = 0;
};

// ---- headless

struct AdLoadScript {
    enum Kind { Loads, FailsToLoad, Held } kind = Loads;
    int errorCode = 0;
    static AdLoadScript Load() { return {}; }
    static AdLoadScript Fail(int code) { return {FailsToLoad, code}; }
    static AdLoadScript Hold() { return {Held, 0}; }
};

enum class AdShowScript { CloseWithReward, CloseWithoutReward, FailToShow, CloseThenLateReward };

class HeadlessAdNetwork : public AdNetwork {
public:
    explicit HeadlessAdNetwork(std::shared_ptr<ServiceWorker> worker);
    ~HeadlessAdNetwork() override;

    // ---- scripting (any thread). Unscripted loads succeed; unscripted shows close with the reward.
    void ScriptLoad(AdLoadScript script);
    void ScriptShow(AdShowScript script);
    // Ends the held loads: they complete as `outcome` (which must not be Held).
    void FinishHeldLoads(AdLoadScript outcome = AdLoadScript::Load());
    // Delivers the rewards left to arrive late by CloseThenLateReward.
    void DeliverLateRewards();
    const ServiceCalls& calls() const { return calls_; }
    int adsCreated() const { return created_; }
    int adsAlive() const;

    void Initialize(const std::string& appId, int consentMode,
                    std::function<void(const std::string&)> onConsentCompleted) override;
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId, RewardedAdEvents events) override;

    class Ad;

private:
    friend class Ad;
    AdLoadScript NextLoad();
    AdShowScript NextShow();

    std::shared_ptr<ServiceWorker> worker_;
    mutable std::mutex mutex_;
    std::deque<AdLoadScript> loads_;
    std::deque<AdShowScript> shows_;
    std::vector<std::weak_ptr<Ad>> held_;
    std::vector<std::function<void()>> lateRewards_;
    std::vector<std::weak_ptr<Ad>> ads_;
    std::atomic<int> created_{0};
    ServiceCalls calls_;
};

}  // namespace platform
