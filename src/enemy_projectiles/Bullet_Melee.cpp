/*
 * Keeps the swing's owner, power and fire index at launch, then turns a trigger contact tagged
 * Player into a hit by handing itself to the collision rules. Other contacts, or an absent rules
 * object, have no effect.
 */
#include "enemy_projectiles/Bullet_Melee.hpp"

#include "battle/CollisionManager.hpp"
#include "enemies/Enemy.hpp"
#include "platform/physics/Collider.hpp"

namespace qm {

void Bullet_Melee::SetInfo(const platform::Vector3& pos, const platform::Vector3& dir, const platform::Vector3& target,
                           Enemy* owner, int power, float rotation, int fireIndex) {
    _enemy = owner;
    _iPower = power;
    _iFirePosIndex = fireIndex;
    Bullet_Enemy_Parent::SetInfo(pos, dir, target, owner, power, rotation, fireIndex);
}

void Bullet_Melee::OnTriggerEnter(platform::Collider* other) {
    if (!other || !other->CompareTag("Player")) return;
    if (CollisionManager* rules = CollisionManager::_this.get()) rules->CollisionEnemyBulletToPlayer(this);
}

}  // namespace qm
