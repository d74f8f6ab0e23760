/*
 * Ties the game's ad requests to AdXManager. ShowAd stores the actions and files the request under
 * the serial of the ad object displayed; the callbacks registered in Start bring back a reward or
 * a failure. A reward finds its request by that serial, while a failure goes to the latest
 * _actionFail.
 */
#include "online/services/AdManager.hpp"

#include "online/services/AnalyticsManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "progress/GameDataManager.hpp"

namespace qm {

std::string AdTypeName(AdRewardType eType) {
    switch (eType) {
        case AdRewardType::TIME_REWARD: return "timeReward";
        case AdRewardType::ENERGY: return "energy";
        case AdRewardType::BOX_NORMAL: return "boxNormal";
        case AdRewardType::BOX_SPECIAL: return "boxSpecial";
        case AdRewardType::PACKAGE_DAILY: return "packageDaily";
        case AdRewardType::IN_GAME_RELIC: return "relic";
        case AdRewardType::IN_GAME_CONTINUE: return "continue";
        default: return {};
    }
}

void AdManager::Awake() {
    _this = this;
    world().DontDestroyOnLoad(gameObject());
}

void AdManager::Start() {
    if (auto* adx = AdXManager::_this()) {
        platform::Ref<AdManager> self = this;
        adx->SetAction(
            [self] {
                if (self) self->OnShowVideoReward();
            },
            [self](VideoShowFail eFail, std::string msg) {
                if (self) self->OnShowVideoFail(eFail, std::move(msg));
            });
    }
}

void AdManager::OnDestroy() {
    if (_this.get() == this) _this = nullptr;
}

void AdManager::ShowAd(std::function<void()> actionReward, std::function<void()> actionFail, AdRewardType eType) {
    // Stored before the show call, because a failure can run OnShowVideoFail from inside it.
    _actionReward = std::move(actionReward);
    _actionFail = std::move(actionFail);
    _currentAdType = eType;
    AdXManager* adx = AdXManager::_this();
    if (!adx) return;
    // LastShow changes only when a show begins: 3 before and 4 after files the request under 4,
    // while 3 and 3 means no show.
    const std::uint64_t before = adx->LastShow();
    adx->ShowRewardedAd_ADX();
    const std::uint64_t shown = adx->LastShow();
    if (shown == before) return;  // nothing was shown: the failure path has run
    // Serials rise, so begin() is the oldest show: with 1 to 8 kept, adding 9 drops 1.
    shown_[shown] = ShownRequest{_actionReward, eType};
    while (shown_.size() > kShownKept) shown_.erase(shown_.begin());
}

void AdManager::OnShowVideoReward() {
    // The request whose show played the rewarded ad; none, and nobody is paid.
    AdXManager* adx = AdXManager::_this();
    auto it = adx ? shown_.find(adx->RewardedShow()) : shown_.end();
    if (it == shown_.end()) {
        platform::LogWarning("AdManager: a reward of no shown request is not paid");
        return;
    }
    // Taken out before the action runs: a second reward for this serial finds nothing, and the
    // action may call ShowAd, which changes the map.
    const ShownRequest request = std::move(it->second);
    shown_.erase(it);
    if (request.actionReward) request.actionReward();
    if (auto* gdm = GameDataManager::_this.get(); gdm && gdm->_saveGameDataAcheivement) {
        gdm->_saveGameDataAcheivement->_iShowAdCount += 1;
        gdm->SaveData({SaveDataType::ACHIEVEMENT});
    }
    // Uses the filed type, since _currentAdType may already belong to a later request.
    std::string adType = AdTypeName(request.eType);
    if (!adType.empty() && AnalyticsManager::_this)
        AnalyticsManager::_this->LogEvent("ad_reward_claime", "adType", adType);
}

void AdManager::OnShowVideoFail(VideoShowFail eFail, std::string strFailMsg) {
    if (_actionFail) _actionFail();
    std::string message = FailMessage(eFail, strFailMsg);
    if (message.empty()) return;
    if (_funcPopupOk_Battle) _funcPopupOk_Battle(message);
    if (_funcPopupOk_Lobby) _funcPopupOk_Lobby(message);
}

}  // namespace qm
