/*
 * Measures a hit collider's radius in world units by placing a child object at that distance along
 * local z, and keeps the link from collider to enemy. Awake has to run before the radius is asked
 * for; until then the answer is 0.
 */
#include "enemies/Enemy_TargetColision.hpp"

#include "enemies/Enemy.hpp"

#include "platform/core/World.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/SphereCollider.hpp"

namespace qm {

void Enemy_TargetColision::Awake() {
    // A second call would add another marker.
    if (_bStarted) return;
    _bStarted = true;
    platform::Collider* col = _col.get();
    _colSphere = dynamic_cast<platform::SphereCollider*>(col);
    _colCapsule = dynamic_cast<platform::CapsuleCollider*>(col);
    float r = 0;
    if (auto* s = _colSphere.get())
        r = s->radius();
    else if (auto* c = _colCapsule.get())
        r = c->radius();
    else
        return;
    platform::GameObject* marker = world().CreateObject("radius", transform());
    marker->transform()->SetLocalPosition({0, 0, r});
    _goRadius = marker;
}

void Enemy_TargetColision::EnableColider() {
    if (auto* c = _col.get()) c->SetEnabled(true);
}

void Enemy_TargetColision::DisableCollider() {
    if (auto* c = _col.get()) c->SetEnabled(false);
}

void Enemy_TargetColision::SetEnemy(Enemy* enemy) {
    if (!_enemy) _enemy = enemy;
}

float Enemy_TargetColision::GetTargetColliderRadius() const {
    platform::GameObject* marker = _goRadius.get();
    if (!marker) return 0;
    // A radius of 0.5 under a scale of 2 gives 1, because the marker's local offset scales with
    // its parent.
    return platform::math::Distance(transform()->position(), marker->transform()->position());
}

}  // namespace qm
