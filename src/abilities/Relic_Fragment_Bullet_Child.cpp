/*
 * Sends one fragment along a straight line picked at launch. The collider overload of FireRelic
 * only notes whom to spare, so it has to run before the position overload, which starts the
 * movement.
 */
#include "abilities/Relic_Fragment_Bullet_Child.hpp"

#include "abilities/RelicFieldSupport.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"

namespace qm {

using namespace relic_field;

void Relic_Fragment_Bullet_Child::FireRelic(platform::Collider* enemy) { _enemyTarget = enemy; }

void Relic_Fragment_Bullet_Child::FireRelic(const platform::Vector3& position) {
    _iAt += Trunc(R(*this, 3) * static_cast<float>(_iAt));
    const float angle = platform::Random::Range(0.0f, 360.0f);
    transform()->SetPosition(position);
    // Turning about the up axis keeps the flight level; the forward vector is read after this turn
    // and then stays fixed for the whole flight.
    transform()->SetRotation(platform::math::AngleAxis(angle, platform::math::kUp));
    StartRoutine(*this, IEFire(transform()->forward(), R(*this, 5)));
}

platform::Routine Relic_Fragment_Bullet_Child::IEFire(platform::Vector3 direction, float speed) {
    platform::Ref<Relic_Fragment_Bullet_Child> self(this);
    while (self) {
        transform()->SetPosition(transform()->position() + direction * speed * world().time().deltaTime);
        co_yield nullptr;
    }
}

void Relic_Fragment_Bullet_Child::OnTriggerEnter(platform::Collider* other) {
    if (HasTag(other, "Enemy")) {
        // The spared target is compared by collider. After a split at a wall it is the wall's
        // collider, so no enemy is spared.
        if (other != _enemyTarget.get()) RelicHit(this, other);
    } else if (HasTag(other, "wall")) {
        gameObject()->SetActive(false);
    }
}

}  // namespace qm
