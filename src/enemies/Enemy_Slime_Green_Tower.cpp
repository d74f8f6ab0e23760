#include "enemies/Enemy_Slime_Green_Tower.hpp"

#include "enemies/EnemyManager.hpp"
#include "foundation/core/FunctionManager.hpp"

namespace qm {

void Enemy_Slime_Green_Tower::DeadSpecial() {
    if (_eDeadSpecial != EnemyProjectileType::SUMMON || _iDifferentiationCount <= 0) return;
    EnemyManager* enemies = EnemyManager::_this.get();
    if (!enemies) return;
    for (int i = 0; i < _iDifferentiationCount; ++i) {
        const platform::Vector3 pos = transform()->position() + FunctionManager::RandomRange(2, 5, 1);
        if (_iSubType == 1) enemies->CreateEnemy_Summons(_iDifferentiationNo, pos, nullptr);
        else enemies->CreateEnemy_Differentiation(_iDifferentiationNo, pos);
    }
}

}  // namespace qm
