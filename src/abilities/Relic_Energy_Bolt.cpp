/*
 * Flies a bolt in a straight line and sorts out what its trigger meets. FireRelic resets model and
 * effect, sets size, place and turn, and starts IEFlight, which moves the object each frame until
 * it is switched off or fired again. The model's active state doubles as the mark that no wall has
 * been met, and OnTriggerEnter reads it before acting on an enemy or a wall.
 */
#include "abilities/Relic_Energy_Bolt.hpp"

#include <fmt/format.h>

#include "abilities/RelicSupport.hpp"
#include "battle/CollisionManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/Collider.hpp"

namespace qm {

Relic_Energy_Bolt::Relic_Energy_Bolt() { RegisterMethod("DisableObj", &Relic_Energy_Bolt::DisableObj); }

void Relic_Energy_Bolt::FireRelic(const platform::Vector3& position, const platform::Vector3& direction) {
    // Must be on again for a reused bolt, or OnTriggerEnter would take it as already spent.
    if (_goModel) _goModel->SetActive(true);
    if (_goEffect) _goEffect->SetActive(false);
    const float size = relic::R(*this, 4) * 2;
    transform()->SetLocalScale({size, size, size});
    transform()->SetPosition(position);
    transform()->SetRotation(platform::math::LookRotation(direction));
    relic::Trace(*this, fmt::format("relic: energy bolt fired for {}", GetAt()));
    relic::Run(IEFlight(direction, ++life_), gameObject());
}

platform::Routine Relic_Energy_Bolt::IEFlight(platform::Vector3 direction, int life) {
    platform::Ref<Relic_Energy_Bolt> self(this);
    while (self && life_ == life && gameObject()->activeInHierarchy()) {
        // Speed is read at each step, while the direction is fixed at launch. A direction of
        // length 2 would double the speed, so pass a unit vector.
        transform()->SetPosition(transform()->position() + direction * (relic::R(*this, 2) * relic::Dt(*this)));
        co_yield nullptr;
    }
}

void Relic_Energy_Bolt::OnTriggerEnter(platform::Collider* other) {
    if (!other || other->CompareTag("Player")) return;
    if (other->CompareTag("Enemy")) {
        // A bolt that met a wall is only its impact now: it hits nothing behind the wall.
        if (_goModel && !_goModel->activeSelf()) return;
        if (CollisionManager* rules = CollisionManager::_this.get()) rules->CollisionRelicToEnemy(this, other, true);
    } else if (other->CompareTag("wall")) {
        // The first wall only: the impact plays once and the bolt frees itself 2 s later.
        if (_goModel && !_goModel->activeSelf()) return;
        if (_goModel) _goModel->SetActive(false);
        if (_goEffect) _goEffect->SetActive(true);
        Invoke("DisableObj", 2);
    }
}

void Relic_Energy_Bolt::DisableObj() { gameObject()->SetActive(false); }

}  // namespace qm
