#pragma once
// Seam until the projectile registry lands: the battle's projectile pool. No projectile
// template is registered yet, so every request gets none.
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"
#include "battle/BattleSeam.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class BulletManager : public platform::Component {
public:
    QM_SINGLE_INSTANCE(BulletManager)
    void DisableAllBullet() {}


    Bullet_Enemy_Parent* CreateProjectile_Enemy(int /*no*/, int /*iType*/) { return nullptr; }
};

}  // namespace qm
