#include "online/services/AdXManager.hpp"

#include <mutex>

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
    bool closed = false;
    bool earned = false;
    bool showFailed = false;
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
    world().Get<platform::Services>().ads().Initialize(adxAppId, 1, [weak](const std::string&) {
        // Only a diagnostic line on a real phone; nothing to hand over.
        (void)weak;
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
        if (auto s = weak.lock()) {
            std::lock_guard lock(s->mutex);
            if (s->showingSerial == serial) s->earned = true;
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
        // This show starts clean: nothing left by an earlier one can pay or close it.
        std::lock_guard lock(state_->mutex);
        state_->showingSerial = serial_;
        state_->closed = false;
        state_->earned = false;
        state_->showFailed = false;
    }
    PauseMusic();
    rewardedAd_Adx->Show();
}

void AdXManager::Update() {
    bool closed = false, earned = false, showFailed = false;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->showFailed) {
            showFailed = true;
            state_->showFailed = false;
        } else if (state_->closed) {
            closed = true;
            state_->closed = false;
            earned = std::exchange(state_->earned, false);
        }
    }
    if (showFailed) {
        // A show that never started is a failure: the caller hears of it and the music goes on.
        ResumeMusic();
        LoadRewardedAd_ADX();
        if (OnVideoShowFail) OnVideoShowFail(VideoShowFail::Unloaded, std::string());
        return;
    }
    if (!closed) return;
    if (earned && OnVideoAdRewarded) OnVideoAdRewarded();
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
    return state_->earned;
}

void AdXManager::PauseMusic() {
    musicPaused_ = true;
    if (AudioManager::_this) AudioManager::_this->PauseBGM();
}

void AdXManager::ResumeMusic() {
    musicPaused_ = false;
    if (AudioManager::_this) AudioManager::_this->ResumeBGM();
}

}  // namespace qm
