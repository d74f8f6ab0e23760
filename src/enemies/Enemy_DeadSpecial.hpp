#pragma once
// Enemy_DeadSpecial: an enemy's on-death action: split-offs around it or a bomb projectile.
#include <vector>

#include "enemies/EnemyEnums.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class Enemy;

class Enemy_DeadSpecial : public platform::Component {
public:
    EnemyDeadSpecialType _type = EnemyDeadSpecialType::NONE;
    // DIFFERENTIATION: enemy number, count; BOMB: projectile number.
    std::vector<float> _listValue;
    platform::Ref<Enemy> _enemy;
    platform::Transform* _transBulletFire = nullptr;

    void PlayDeadSpecialAction();
    void SetEnemy(Enemy* enemy) { _enemy = enemy; }
};

}  // namespace qm
