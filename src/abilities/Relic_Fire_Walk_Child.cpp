/*
 * Burns one patch of ground at a given place for a set time. FireRelic turns the trigger on, sizes
 * the patch, restarts the flames and starts IEBurn, which counts the time down, turns the trigger
 * off and books DiableObj. Firing again raises `life_` and ends an earlier countdown.
 */
#include "abilities/Relic_Fire_Walk_Child.hpp"

#include "abilities/RelicSupport.hpp"
#include "battle/CollisionManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/ParticleSystem.hpp"

namespace qm {

Relic_Fire_Walk_Child::Relic_Fire_Walk_Child() { RegisterMethod("DiableObj", &Relic_Fire_Walk_Child::DiableObj); }

void Relic_Fire_Walk_Child::FireRelic(const platform::Vector3& position) {
    if (_col) _col->SetEnabled(true);
    const float size = relic::R(*this, 3) * 2;
    transform()->SetLocalScale({size, size, size});
    transform()->SetPosition(position);
    if (platform::ParticleSystem* flames = _particle.get()) {
        flames->Stop(true, platform::ParticleSystemStopBehavior::StopEmittingAndClear);
        // Twice the burn time, so the flames do not run out first: 3 s of burning gives a duration
        // of 6 s, while the object goes off after about 3.2 s.
        flames->SetDuration(relic::R(*this, 1) * 2);
        flames->Play();
    }
    relic::Run(IEBurn(++life_), gameObject());
}

platform::Routine Relic_Fire_Walk_Child::IEBurn(int life) {
    platform::Ref<Relic_Fire_Walk_Child> self(this);
    float remaining = relic::R(*this, 1);
    while (self && life_ == life) {
        if (remaining > 0) {
            remaining -= relic::Dt(*this);
        } else {
            // The patch stops hitting first and stays on for 0.2 s more.
            if (_col) _col->SetEnabled(false);
            Invoke("DiableObj", 0.2f);
            co_return;
        }
        co_yield nullptr;
    }
}

void Relic_Fire_Walk_Child::OnTriggerEnter(platform::Collider* other) {
    if (!other || !other->CompareTag("Enemy")) return;
    // No list of enemies is kept, so one that leaves and comes back is passed on again.
    if (CollisionManager* rules = CollisionManager::_this.get()) rules->CollisionRelicToEnemy(this, other, false);
}

void Relic_Fire_Walk_Child::DiableObj() { gameObject()->SetActive(false); }

}  // namespace qm
