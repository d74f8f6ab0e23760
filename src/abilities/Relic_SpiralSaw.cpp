/*
 * Firing fixes the centre and starts a routine that recomputes the position each frame from a
 * growing angle and a growing radius, then switches the object off when its time is used up.
 * Contacts run beside that motion: a trigger with the Enemy tag goes straight to RelicHit.
 */
#include "abilities/Relic_SpiralSaw.hpp"

#include <cmath>

#include "abilities/RelicFieldSupport.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"

namespace qm {

using namespace relic_field;

void Relic_SpiralSaw::FireRelic(const platform::Vector3& position) {
    transform()->SetPosition(position);
    _vec3Pos = position;
    StartRoutine(*this, IEMove());
    battle::Trace(world(), "relic: spiral saw spins out");
}

platform::Routine Relic_SpiralSaw::IEMove() {
    platform::Ref<Relic_SpiralSaw> self(this);
    float remaining = V(*this, 5);
    float angle = 0;
    float radius = 0;
    const float angularSpeed = V(*this, 3);
    const float radialSpeed = V(*this, 4);
    while (self) {
        if (remaining <= 0) {
            gameObject()->SetActive(false);
            co_return;
        }
        const float dt = world().time().deltaTime;
        remaining -= dt;
        angle += dt * angularSpeed;
        radius += dt * radialSpeed;
        const float rad = angle * platform::math::kDeg2Rad;
        // The offset is taken from the stored centre, not from the last position, so rounding does
        // not add up. At 180 degrees and 2 units per second, half a second gives angle 90 and
        // radius 1, one unit along z.
        transform()->SetPosition(_vec3Pos + platform::Vector3{radius * std::cos(rad), 0, radius * std::sin(rad)});
        co_yield nullptr;
    }
}

void Relic_SpiralSaw::OnTriggerEnter(platform::Collider* other) {
    if (HasTag(other, "Enemy")) RelicHit(this, other);
}

}  // namespace qm
