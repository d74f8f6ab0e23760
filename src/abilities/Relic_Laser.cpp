/*
 * Lays the beam flat at height 0 along the given direction and opens its collider for one frame.
 * Enemies are hit from OnTriggerEnter, provided the camera sees them.
 */
#include "abilities/Relic_Laser.hpp"

#include <fmt/format.h>

#include "abilities/RelicSupport.hpp"
#include "battle/CollisionManager.hpp"
#include "enemies/Enemy.hpp"
#include "enemies/Enemy_TargetColision.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/Collider.hpp"

namespace qm {

void Relic_Laser::FireRelic(const platform::Vector3& position, const platform::Vector3& direction) {
    if (_col) _col->SetEnabled(false);
    transform()->SetPosition({position.x, 0, position.z});
    transform()->SetRotation(platform::math::LookRotation(direction));
    relic::Trace(*this, fmt::format("relic: laser fired for {}", GetAt()));
    relic::Run(IEDisableCol(++life_), gameObject());
}

platform::Routine Relic_Laser::IEDisableCol(int life) {
    platform::Ref<Relic_Laser> self(this);
    if (_col) _col->SetEnabled(true);
    co_yield nullptr;
    // Closes the collider only for the latest shot: after a second FireRelic life_ is 2, and the
    // routine holding 1 leaves it open for the new beam.
    if (self && life_ == life && _col) _col->SetEnabled(false);
}

void Relic_Laser::OnTriggerEnter(platform::Collider* other) {
    if (!other || !other->CompareTag("Enemy")) return;
    // This component leads from the touched collider to its enemy. Without it visibility can't be
    // checked, so the contact is ignored.
    const auto* target = other->GetComponent<Enemy_TargetColision>();
    const Enemy* enemy = target ? target->_enemy.get() : nullptr;
    if (!enemy || !enemy->_bVisibleOnCamera) return;
    if (CollisionManager* rules = CollisionManager::_this.get()) rules->CollisionRelicToEnemy(this, other, true);
}

}  // namespace qm
