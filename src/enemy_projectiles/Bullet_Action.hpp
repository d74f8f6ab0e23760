#pragma once
// Seam until the end actions land: the base operations a projectile calls on its end actions.
#include "enemy_projectiles/EnemyBulletData.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace qm {

class Bullet_Enemy_Parent;

class Bullet_Action : public platform::Component {
public:
    EnemyProjectileType _eType = EnemyProjectileType::NONE;
    Bullet_Enemy_Parent* _bulletParent = nullptr;

    virtual void SetInfo(Bullet_Enemy_Parent* parent) { _bulletParent = parent; }
    virtual void PlayAction(const platform::Vector3& /*point*/) {}
    virtual void PauseAction() {}
    virtual void ReplayAction() {}
    virtual void DisableObj() {}
    EnemyProjectileType GetActionType() const { return _eType; }
};

}  // namespace qm
