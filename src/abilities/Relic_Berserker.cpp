/*
 * Runs one timed rage at a time. FireRelic sets the flag that blocks further firings and starts
 * the routine, which publishes the two bonuses, keeps the effect on the player and calls Stop when
 * time runs out. Stop clears the flag, so the next firing can start a new rage.
 */
#include "abilities/Relic_Berserker.hpp"

#include <fmt/format.h>

#include "abilities/RelicSupport.hpp"
#include "battle/Player.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"

namespace qm {

void Relic_Berserker::FireRelic(Player* player) {
    if (_bBerserker) return;
    _bBerserker = true;
    relic::Run(IERage(platform::Ref<Player>(player), ++life_), gameObject());
}

platform::Routine Relic_Berserker::IERage(platform::Ref<Player> player, int life) {
    platform::Ref<Relic_Berserker> self(this);
    if (_goEffect) _goEffect->SetActive(true);
    _fValue1 = relic::R(*this, 1);
    _fValue2 = relic::R(*this, 2);
    float remaining = relic::R(*this, 0);
    relic::Trace(*this, fmt::format("relic: berserker rage for {:.1f} s", remaining));
    while (self && life_ == life && remaining > 0) {
        remaining -= relic::Dt(*this);
        // Without a player the effect stays where it last was while the time still runs down.
        if (platform::Transform* aim = relic::Aim(player.get())) transform()->SetPosition(aim->position());
        co_yield nullptr;
    }
    // A rage ended from outside must not call Stop here, because that could cut short a newer
    // rage.
    if (!self || life_ != life) co_return;
    Stop();
}

void Relic_Berserker::Stop() {
    ++life_;  // ends a running rage
    if (_goEffect) _goEffect->SetActive(false);
    _fValue1 = 0;
    _fValue2 = 0;
    _bBerserker = false;
}

}  // namespace qm
