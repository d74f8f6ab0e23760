#pragma once
// Seam until the damage rules land: the contact reports of the enemies' relays.
#include <vector>

#include "battle/BattleSeam.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class Enemy;
class EnemyBody;
class EnemyMelee;
class Bullet_Enemy_Parent;

class CollisionManager : public platform::Component {
public:
    QM_SINGLE_INSTANCE(CollisionManager)
    void Init() {}

    int _iBodyHits = 0;  // seam bookkeeping
    int _iMeleeHits = 0;
    int _iBulletHits = 0;

    void CollisionEnemyBodyToPlayer(EnemyBody* /*body*/) { ++_iBodyHits; }
    void CollisionEnemyMeleeToPlayer(EnemyMelee* /*melee*/) { ++_iMeleeHits; }
    void CollisionEnemyBulletToPlayer(Bullet_Enemy_Parent* /*bullet*/) {
        ++_iBulletHits;
        battle::Trace(world(), "seam: an enemy projectile hits the player");
    }
    // The targetable enemies whose target sphere overlaps the circle (seam: by centre distance).
    std::vector<Enemy*> CollisionCircleToEnemyList(const platform::Vector3& vec3Center, float fRadius);
};

}  // namespace qm

#include "enemies/Enemy.hpp"
#include "enemies/EnemyManager.hpp"

inline std::vector<qm::Enemy*> qm::CollisionManager::CollisionCircleToEnemyList(const platform::Vector3& c,
                                                                               float fRadius) {
    std::vector<Enemy*> out;
    if (!EnemyManager::_this) return out;
    for (Enemy* e : EnemyManager::_this->GetEnemyList_Enable()) {
        const platform::Vector3 p = e->transform()->position();
        if ((p.x - c.x) * (p.x - c.x) + (p.z - c.z) * (p.z - c.z) <= fRadius * fRadius) out.push_back(e);
    }
    return out;
}
