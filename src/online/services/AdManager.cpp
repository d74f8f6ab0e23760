#include "online/services/AdManager.hpp"

#include "online/services/AnalyticsManager.hpp"
#include "platform/core/GameObject.hpp"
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
    _actionReward = std::move(actionReward);
    _actionFail = std::move(actionFail);
    _currentAdType = eType;
    if (auto* adx = AdXManager::_this()) adx->ShowRewardedAd_ADX();
}

void AdManager::OnShowVideoReward() {
    if (_actionReward) _actionReward();
    if (auto* gdm = GameDataManager::_this.get(); gdm && gdm->_saveGameDataAcheivement) {
        gdm->_saveGameDataAcheivement->_iShowAdCount += 1;
        gdm->SaveData({SaveDataType::ACHIEVEMENT});
    }
    std::string adType = AdTypeName(_currentAdType);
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
