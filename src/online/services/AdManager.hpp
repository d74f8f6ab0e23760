#pragma once
// AdManager: the one way game code shows a rewarded ad. It keeps the latest request's reward
// and failure actions and reason; on a reward it runs the action, counts the ad for the
// achievements, uploads that count and logs the analytics event. A reward is paid to the
// request whose show played that ad, once, even when it arrives after a later request.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "online/services/AdXManager.hpp"
#include "platform/core/Component.hpp"

namespace qm {

enum class AdRewardType : int32_t {
    NONE = 0,
    TIME_REWARD = 1,
    ENERGY = 2,
    BOX_NORMAL = 3,
    BOX_SPECIAL = 4,
    PACKAGE_DAILY = 5,
    IN_GAME_RELIC = 6,
    IN_GAME_CONTINUE = 7,
    END = 8,
};

// The "adType" value of the analytics event; empty for NONE and END.
std::string AdTypeName(AdRewardType eType);

class AdManager : public platform::Component {
public:
    static inline platform::Ref<AdManager> _this;

    std::function<void()> _actionReward;
    std::function<void()> _actionFail;
    AdRewardType _currentAdType = AdRewardType::NONE;

    // The battle's and the lobby's message popups with an OK button (empty title), installed by
    // their popup registries while they exist.
    std::function<void(const std::string&)> _funcPopupOk_Battle;
    std::function<void(const std::string&)> _funcPopupOk_Lobby;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ShowAd(std::function<void()> actionReward, std::function<void()> actionFail, AdRewardType eType);
    void OnShowVideoReward();
    void OnShowVideoFail(VideoShowFail eFail, std::string strFailMsg);

    // The text the failure shows; empty for none.
    static std::string FailMessage(VideoShowFail eFail, const std::string& strFailMsg);

private:
    struct ShownRequest {
        std::function<void()> actionReward;
        AdRewardType eType = AdRewardType::NONE;
    };
    static constexpr std::size_t kShownKept = 8;
    // By the ad object their show played; a reward trailing its close finds its request here.
    std::map<std::uint64_t, ShownRequest> shown_;
};

}  // namespace qm
