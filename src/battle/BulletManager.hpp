#pragma once
// Seam until the projectile registry lands: the battle's projectile pool. No projectile
// template is registered yet, so every request gets none.
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class BulletManager : public platform::Component {
public:
    static inline platform::Ref<BulletManager> _this;

    void Awake() override { _this = this; }

    Bullet_Enemy_Parent* CreateProjectile_Enemy(int /*no*/, int /*iType*/) { return nullptr; }
};

}  // namespace qm
