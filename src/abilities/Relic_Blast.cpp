/*
 * Places a burst on the ground, scales it to its radius and hits the enemies inside in a single
 * call.
 */
#include "abilities/Relic_Blast.hpp"

#include <fmt/format.h>

#include "abilities/RelicSupport.hpp"
#include "battle/CollisionManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"

namespace qm {

// Makes the method callable by name, so the string has to match the one the caller uses.
Relic_Blast::Relic_Blast() { RegisterMethod("FinishAction", &Relic_Blast::FinishAction); }

void Relic_Blast::FireRelic(const platform::Vector3& position) {
    const float radius = relic::R(*this, 1);
    // A zero scale means not yet recorded. Scaling from the stored value keeps reuse from
    // compounding: radius 3 on scale 1 gives 3 each time, not 3 and then 9.
    if (_vec3OriScale == platform::Vector3{0, 0, 0}) _vec3OriScale = transform()->localScale();
    transform()->SetLocalScale(_vec3OriScale * radius);
    const platform::Vector3 ground{position.x, 0, position.z};
    transform()->SetPosition(ground);
    CollisionManager* rules = CollisionManager::_this.get();
    if (!rules) return;
    // This count feeds the trace alone; the hits come from the separate call below.
    const size_t caught = rules->CollisionCircleToEnemyList(ground, radius).size();
    relic::Trace(*this, fmt::format("relic: blast at ({:.1f}, {:.1f}) catches {} for {}", ground.x, ground.z, caught,
                                    GetAt()));
    rules->CollisionSphereRelicToEnemy(this, ground, radius);
}

}  // namespace qm
