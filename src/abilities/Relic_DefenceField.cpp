/*
 * Keeps a shield on the player through one long routine that FireRelic starts. IEShield follows
 * the target, grants the shield when its timer is full, and lets the timer run only while the
 * shield is down. Firing again raises `life_`, so the old routine stops and the new one charges at
 * once.
 */
#include "abilities/Relic_DefenceField.hpp"

#include <fmt/format.h>

#include "abilities/RelicSupport.hpp"
#include "battle/Player.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"

namespace qm {

void Relic_DefenceField::FireRelic(Player* player, platform::Transform* target) {
    relic::Run(IEShield(platform::Ref<Player>(player), platform::Ref<platform::GameObject>(target ? target->gameObject() : nullptr), ++life_),
               gameObject());
}

platform::Routine Relic_DefenceField::IEShield(platform::Ref<Player> player, platform::Ref<platform::GameObject> target,
                                               int life) {
    platform::Ref<Relic_DefenceField> self(this);
    const float refill = relic::R(*this, 1);
    float timer = refill;  // charged at the first step
    while (self && life_ == life && player) {
        if (target) transform()->SetPosition(target->transform()->position());
        if (refill <= timer) {
            timer = 0;
            // Read at every refill, so more copies raise the next one.
            const auto points = static_cast<int32_t>(relic::R(*this, 0));
            if (_goEffect) _goEffect->SetActive(true);
            player->SetCurrentShield(points);
            relic::Trace(*this, fmt::format("relic: shield charged to {}", points));
        }
        if (player->GetCurrentShield() <= 0) {
            // With a refill of 5 s and steps of 0.5 s, ten steps without a shield fill the timer
            // and the next one charges it.
            timer += relic::Dt(*this);
            if (_goEffect && _goEffect->activeSelf()) _goEffect->SetActive(false);
        }
        co_yield nullptr;
    }
}

// Hides the bubble only; a running IEShield goes on and shows it again at its next refill.
void Relic_DefenceField::Stop() {
    if (_goEffect) _goEffect->SetActive(false);
}

void Relic_DefenceField::Play() {
    if (_goEffect) _goEffect->SetActive(true);
}

}  // namespace qm
