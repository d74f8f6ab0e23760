/*
 * Replaces the on-death action with a loop that asks the EnemyManager for a set number of new
 * enemies, each at its own random offset from this one's position. A count of zero or less,
 * another special kind or a missing manager ends it without effect.
 */
#include "enemies/Enemy_Slime_Green_Tower.hpp"

#include <string>

#include "battle/BattleSeam.hpp"
#include "enemies/EnemyManager.hpp"
#include "foundation/core/FunctionManager.hpp"

namespace qm {

void Enemy_Slime_Green_Tower::DeadSpecial() {
    if (_eDeadSpecial != EnemyProjectileType::SUMMON || _iDifferentiationCount <= 0) return;
    EnemyManager* enemies = EnemyManager::_this.get();
    if (!enemies) return;
    battle::Trace(world(), gameObject()->name() + " brings forth " + std::to_string(_iDifferentiationCount) + " x " +
                               std::to_string(_iDifferentiationNo));
    for (int i = 0; i < _iDifferentiationCount; ++i) {
        const platform::Vector3 pos = transform()->position() + FunctionManager::RandomRange(2, 5, 1);
        if (_iSubType == 1) enemies->CreateEnemy_Summons(_iDifferentiationNo, pos, nullptr);
        else enemies->CreateEnemy_Differentiation(_iDifferentiationNo, pos);
    }
}

}  // namespace qm
