/*
 * Carries out one action picked by _type: it spawns split-off enemies around the object, or
 * launches a single projectile from it. Parameters are read by position from _listValue, and a
 * list that is too short or an absent manager ends the call with no effect.
 */
#include "enemies/Enemy_DeadSpecial.hpp"

#include <cmath>

#include "enemies/Enemy.hpp"
#include "enemies/EnemyManager.hpp"
#include "battle/BulletManager.hpp"
#include "foundation/core/FunctionManager.hpp"

namespace qm {

void Enemy_DeadSpecial::PlayDeadSpecialAction() {
    switch (_type) {
        case EnemyDeadSpecialType::DIFFERENTIATION: {
            EnemyManager* manager = EnemyManager::_this.get();
            if (!manager || _listValue.size() < 2) return;
            const int no = static_cast<int>(_listValue[0]);
            // The count is compared as a float, so a fraction rounds up: 2.5 lets i = 0, 1 and 2
            // through and gives three enemies.
            for (int i = 0; static_cast<float>(i) < _listValue[1]; ++i) {
                const platform::Vector3 offset = FunctionManager::RandomRange(2, 5, 1);
                manager->CreateEnemy_Differentiation(no, transform()->position() + offset);
            }
            return;
        }
        case EnemyDeadSpecialType::BOMB: {
            BulletManager* bullets = BulletManager::_this.get();
            Enemy* owner = _enemy.get();
            if (!bullets || !owner || _listValue.empty()) return;
            Bullet_Enemy_Parent* bomb = bullets->CreateProjectile_Enemy(static_cast<int>(_listValue[0]), 1);
            if (!bomb) return;
            // Without a separate firing transform the bomb leaves from this object's own position
            // and direction.
            platform::Transform* fire = _transBulletFire ? _transBulletFire : transform();
            bomb->Init();
            bomb->gameObject()->SetActive(true);
            bomb->SetInfo(fire->position(), fire->forward(), transform()->position(), owner,
                          owner->GetData() ? owner->GetData()->At : 0, 0, 0);
            bomb->MoveStart();
            return;
        }
        case EnemyDeadSpecialType::NONE:
            return;
    }
}

}  // namespace qm
