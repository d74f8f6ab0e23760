#pragma once
// Seam until the enemy projectile core lands: the launch calls an enemy's on-death bomb makes.
#include <vector>

#include "enemy_projectiles/Debuffs.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace qm {

class Enemy;

class Bullet_Enemy_Parent : public platform::Component {
public:
    int _iBulletNo = 0;
    // What the damage rules read of a projectile that reaches the player.
    int _iProjectileDmg = 0;
    platform::Ref<Enemy> _enemyOwner;
    std::vector<Debuffs> _listDebuffs;
    int GetProjectileDmg() const { return _iProjectileDmg; }
    Enemy* GetEnemyData() const { return _enemyOwner.get(); }
    const std::vector<Debuffs>& GetDebuffList() const { return _listDebuffs; }

    virtual void Init() {}
    virtual void SetInfo(const platform::Vector3& /*pos*/, const platform::Vector3& /*dir*/,
                         const platform::Vector3& /*target*/, Enemy* /*owner*/, int /*power*/, float /*rotation*/,
                         int /*fireIndex*/) {}
    virtual void MoveStart() {}
};

}  // namespace qm
