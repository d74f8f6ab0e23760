#pragma once
// PopupNpc_Ad: after another NPC, a relic for watching a rewarded ad, while the day's
// allowance of stage-finish ads lasts.
#include <cstdint>
#include <functional>

#include "foundation/core/GameState.hpp"
#include "foundation/tables/CharacterRows.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class RelicIconButton;

class PopupNpc_Ad : public platform::Component {
  public:
    static constexpr int32_t kAdRewardRelic = 6;  // the ad's reason: a relic in battle
    // The rewarded-ad call (reward action, failure action, reason), installed by the layer that
    // owns the ad service; without it the ad button does nothing.
    using ShowAd = std::function<void(std::function<void()>, std::function<void()>, int32_t)>;
    static inline ShowAd _showAd;
    static inline const bool _resetWithWorld = GameState::AddReset(+[] { _showAd = nullptr; });

    platform::Ref<RelicIconButton> _relic;
    RelicData _data;

    void OnEnable() override;
    void OnDisable() override;

    void SetData();
    void BtnAd();
    void ActionAd();
    void Exit();
};

}  // namespace qm
