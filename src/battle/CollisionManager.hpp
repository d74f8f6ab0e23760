#pragma once
// Seam until the damage rules land: the contact reports of the enemies' relays.
#include "battle/BattleSeam.hpp"
#include "platform/core/Component.hpp"

namespace qm {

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
};

}  // namespace qm
