/*
 * Watches the player's state at each step and grants a bonus after an unbroken spell in ATK01.
 * FireRelic starts the routine, the routine writes _fValue, and GetValue hands it out. Each firing
 * raises life_, which ends an earlier routine at its next step.
 */
#include "abilities/Relic_Adventurer.hpp"

#include <fmt/format.h>

#include "abilities/RelicSupport.hpp"
#include "battle/Player.hpp"

namespace qm {

void Relic_Adventurer::FireRelic(Player* player) {
    relic::Run(IEMomentum(platform::Ref<Player>(player), ++life_), gameObject());
}

platform::Routine Relic_Adventurer::IEMomentum(platform::Ref<Player> player, int life) {
    platform::Ref<Relic_Adventurer> self(this);
    const float needed = relic::R(*this, 0);
    float countdown = needed;
    while (self && life_ == life && player) {
        if (player->GetPlayerState() != PlayerState::ATK01) {
            // With 3 seconds needed, a break at 1 second left puts the countdown back to 3, so
            // partial progress is not kept.
            if (countdown != needed) {
                countdown = needed;
                _fValue = 0;
            }
        } else if (countdown <= 0) {
            // A zero value marks the moment the bonus is earned, which keeps the trace from
            // repeating at each step.
            if (_fValue == 0) relic::Trace(*this, fmt::format("relic: adventurer bonus +{:.2f}", relic::R(*this, 1)));
            _fValue = relic::R(*this, 1);  // the current value, so later copies count at once
        } else {
            countdown -= relic::Dt(*this);
        }
        co_yield nullptr;
    }
}

}  // namespace qm
