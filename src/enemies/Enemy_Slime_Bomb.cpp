#include "enemies/Enemy_Slime_Bomb.hpp"

#include <string>

#include "battle/BattleSeam.hpp"
#include "battle/BulletManager.hpp"
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"
#include "platform/core/GameObject.hpp"

namespace qm {

void Enemy_Slime_Bomb::DeadSpecial() {
    BulletManager* bullets = BulletManager::_this.get();
    Bullet_Enemy_Parent* b = bullets ? bullets->CreateProjectile_Enemy(_iDeadBulletNo, 1) : nullptr;
    if (!b) return;
    // Without a fire point of a last shot or of the template, the body itself launches it.
    platform::Transform* fire = _transBulletFire ? _transBulletFire : transform();
    b->Init();
    b->gameObject()->SetActive(true);
    b->SetInfo(fire->position(), fire->forward(), transform()->position(), this, GetAtDmg(), 0, 0);
    b->MoveStart();
    battle::Trace(world(), gameObject()->name() + " death bomb: projectile " + std::to_string(_iDeadBulletNo));
}

}  // namespace qm
