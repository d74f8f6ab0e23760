#include "online/services/AdXManager.hpp"

#include <algorithm>
#include <mutex>
#include <optional>
#include <vector>

#include "foundation/audio/AudioManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "online/services/ServicesSettings.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/services/Services.hpp"

namespace qm {

struct AdXState {
    std::mutex mutex;
    std::string loadFailMsg;
    std::uint64_t currentSerial = 0;  // the ad object held now
    std::uint64_t showingSerial = 0;  // the ad object of the latest show
    std::uint64_t closeHandled = 0;   // the latest show whose close the per-frame step handled
    bool closed = false;
    std::vector<std::uint64_t> earned;  // shown ads whose reward arrived and is not paid yet
    bool showFailed = false;
    std::optional<std::string> consent;  // the consent step's outcome, not yet reported
};

AdXManager::AdXManager() : state_(std::make_shared<AdXState>()) {}
AdXManager::~AdXManager() {
    if (rewardedAd_Adx) rewardedAd_Adx->Destroy();
}

AdXManager* AdXManager::_this() {
    if (auto* p = __this.get()) return p;
    auto* world = platform::World::current();
    if (!world) return nullptr;
    AdXManager* found = world->FindObjectOfType<AdXManager>(true);
    if (!found) {
        auto* go = world->CreateObject("AdXManager");
        found = go->AddComponent<AdXManager>();
        world->DontDestroyOnLoad(go);
    }
    __this = found;
    return found;
}

void AdXManager::Awake() {
    if (!__this) __this = this;
    const auto& settings = world().Get<ServicesSettings>();
    if (adxAppId.empty()) adxAppId = settings.adx_app_id;
    if (adxRvAdUnitID.empty()) adxRvAdUnitID = settings.adx_rv_ad_unit_id;
}

void AdXManager::Start() { Init(); }

void AdXManager::OnDestroy() {
    if (rewardedAd_Adx) rewardedAd_Adx->Destroy();
    rewardedAd_Adx.reset();
    if (__this.get() == this) __this = nullptr;
}

void AdXManager::Init() {
    std::weak_ptr<AdXState> weak = state_;
    world().Get<platform::Services>().ads().Initialize(adxAppId, 1, [weak](const std::string& text) {
        // Handed to the main thread, which reports it in the per-frame step.
        if (auto s = weak.lock()) {
            std::lock_guard lock(s->mutex);
            s->consent = text;
        }
    });
}

void AdXManager::onADXConsentCompleted(const std::string& text) { FunctionManager::LogFormat("ADX consent {0}", text); }

void AdXManager::LoadRewardedAd_ADX() {
    if (rewardedAd_Adx) {
        rewardedAd_Adx->Destroy();
        rewardedAd_Adx.reset();
    }
    std::uint64_t serial = ++serial_;
    {
        std::lock_guard lock(state_->mutex);
        state_->currentSerial = serial;
    }
    std::weak_ptr<AdXState> weak = state_;
    platform::RewardedAdEvents ev;
    ev.onLoaded = [weak, serial] {
        if (auto s = weak.lock()) {
            std::lock_guard lock(s->mutex);
            if (s->currentSerial == serial) s->loadFailMsg.clear();
        }
    };
    ev.onFailedToLoad = [weak, serial](int code) {
        if (auto s = weak.lock()) {
            std::lock_guard lock(s->mutex);
            if (s->currentSerial == serial) s->loadFailMsg = std::to_string(code);
        }
    };
    ev.onShown = [] {};
    ev.onClicked = [] {};
    ev.onFailedToShow = [weak, serial] {
        if (auto s = weak.lock()) {
            std::lock_guard lock(s->mutex);
            if (s->showingSerial == serial) s->showFailed = true;
        }
    };
    ev.onEarnedReward = [weak, serial] {
        // Kept for the show of this ad object, also when it trails its close or a later show.
        if (auto s = weak.lock()) {
            std::lock_guard lock(s->mutex);
            const bool shown = serial != 0 && serial <= s->showingSerial;
            if (shown && std::find(s->earned.begin(), s->earned.end(), serial) == s->earned.end())
                s->earned.push_back(serial);
        }
    };
    ev.onClosed = [weak, serial] {
        if (auto s = weak.lock()) {
            std::lock_guard lock(s->mutex);
            if (s->showingSerial == serial) s->closed = true;
        }
    };
    rewardedAd_Adx = world().Get<platform::Services>().ads().CreateRewardedAd(adxRvAdUnitID, std::move(ev));
    if (rewardedAd_Adx) rewardedAd_Adx->Load();
}

void AdXManager::ShowRewardedAd_ADX() {
    std::string failMsg;
    {
        std::lock_guard lock(state_->mutex);
        failMsg = state_->loadFailMsg;
    }
    if (!failMsg.empty()) {
        if (OnVideoShowFail) OnVideoShowFail(VideoShowFail::LoadFailedError, failMsg);
        {
            // Forgotten before the new load starts, so that load's own failure is kept.
            std::lock_guard lock(state_->mutex);
            state_->loadFailMsg.clear();
        }
        LoadRewardedAd_ADX();
        return;
    }
    if (!rewardedAd_Adx) {
        if (OnVideoShowFail) OnVideoShowFail(VideoShowFail::LoadFailedError, failMsg);
        LoadRewardedAd_ADX();
        return;
    }
    if (!rewardedAd_Adx->IsLoaded()) {
        if (OnVideoShowFail) OnVideoShowFail(VideoShowFail::Loading, failMsg);
        return;
    }
    {
        // This show starts clean: nothing left by an earlier one can close it, and an earlier
        // show's reward still goes to that show.
        std::lock_guard lock(state_->mutex);
        state_->showingSerial = serial_;
        state_->closed = false;
        state_->showFailed = false;
    }
    PauseMusic();
    rewardedAd_Adx->Show();
}

void AdXManager::Update() {
    bool closed = false, showFailed = false;
    std::vector<std::uint64_t> due;
    std::optional<std::string> consent;
    {
        std::lock_guard lock(state_->mutex);
        consent = std::exchange(state_->consent, std::nullopt);
        if (state_->showFailed) {
            showFailed = true;
            state_->showFailed = false;
        } else if (state_->closed) {
            closed = true;
            state_->closed = false;
            state_->closeHandled = state_->showingSerial;
        }
        // A reward is paid once its ad's close has been handled: at that close, or at once when
        // it trails the close.
        auto& earned = state_->earned;
        for (auto it = earned.begin(); it != earned.end();) {
            if (*it != state_->showingSerial || state_->closeHandled == *it) {
                due.push_back(*it);
                it = earned.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (consent) onADXConsentCompleted(*consent);
    for (std::uint64_t serial : due) {
        rewardShow_ = serial;
        if (OnVideoAdRewarded) OnVideoAdRewarded();
        rewardShow_ = 0;
    }
    if (showFailed) {
        // A show that never started is a failure: the caller hears of it and the music goes on.
        ResumeMusic();
        LoadRewardedAd_ADX();
        if (OnVideoShowFail) OnVideoShowFail(VideoShowFail::Unloaded, std::string());
        return;
    }
    if (!closed) return;
    ResumeMusic();
    LoadRewardedAd_ADX();
}

void AdXManager::SetAction(std::function<void()> onVideoAdRewarded,
                           std::function<void(VideoShowFail, std::string)> onVideoShowFail) {
    OnVideoAdRewarded = std::move(onVideoAdRewarded);
    OnVideoShowFail = std::move(onVideoShowFail);
}

void AdXManager::DeleteAction() {
    OnVideoAdRewarded = nullptr;
    OnVideoShowFail = nullptr;
}

void AdXManager::BtnExit() { world().Get<platform::Services>().Quit(); }

std::string AdXManager::_strLoadFailMsg() const {
    std::lock_guard lock(state_->mutex);
    return state_->loadFailMsg;
}
bool AdXManager::IsRewardedAdClosed() const {
    std::lock_guard lock(state_->mutex);
    return state_->closed;
}
bool AdXManager::IsRewardedAdEarned() const {
    std::lock_guard lock(state_->mutex);
    return !state_->earned.empty();
}

std::uint64_t AdXManager::LastShow() const {
    std::lock_guard lock(state_->mutex);
    return state_->showingSerial;
}

void AdXManager::PauseMusic() {
    if (AudioManager::_this) AudioManager::_this->PauseBGM();
}

void AdXManager::ResumeMusic() {
    if (AudioManager::_this) AudioManager::_this->ResumeBGM();
}

}  // namespace qm
