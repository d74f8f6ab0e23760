/*
 * On a hit it ends the shot first, then has CollisionManager apply the debuff-free hit.
 */
#include "enemy_projectiles/Bullet_Slime_Totem.hpp"

#include "battle/CollisionManager.hpp"

namespace qm {

void Bullet_Slime_Totem::DisableAction() {
    DisableActionWall();
    if (CollisionManager* rules = CollisionManager::_this.get()) rules->CollisionEnemyBulletNoDebuffToPlayer(this);
}

}  // namespace qm
