#pragma once
// Enemy_TargetColision: the hit relay. Ties the enemy's hit collider (tag "Enemy") to its
// Enemy, through which player projectiles, relic, skill and drone objects find and hurt it,
// and reports the hit radius, which follows the enemy's scale through a child marker.
#include "platform/core/Component.hpp"

namespace platform {
class Collider;
class SphereCollider;
class CapsuleCollider;
}  // namespace platform

namespace qm {

class Enemy;

class Enemy_TargetColision : public platform::Component {
public:
    platform::Ref<platform::Collider> _col;  // set on the template
    platform::Ref<platform::SphereCollider> _colSphere;
    platform::Ref<platform::CapsuleCollider> _colCapsule;
    platform::Ref<platform::GameObject> _goRadius;
    platform::Ref<Enemy> _enemy;

    // Finds the collider's shape and makes the "radius" marker.
    void Awake() override;

    void EnableColider();
    void DisableCollider();
    // Stores the owner only when none is stored yet.
    void SetEnemy(Enemy* enemy);
    Enemy* GetEnemy() const { return _enemy.get(); }
    platform::Collider* GetCollider() const { return _col.get(); }
    // World distance from the relay to its marker; 0 for a collider that is no sphere or capsule.
    float GetTargetColliderRadius() const;

private:
    bool _bStarted = false;
};

}  // namespace qm
