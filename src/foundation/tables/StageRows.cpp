/*
 * Gathers an enemy row's numbered attack columns into a list on first request, then returns a
 * reference into that row, so it is valid only while the row lives.
 */
#include "foundation/tables/StageRows.hpp"

namespace qm {

const std::vector<EnemyStateData_Attack>& EnemyData::GetEnemyAttackList() const {
    if (!_attackList.built) {
        _attackList.list = {
            {At_Coe_1, Attack_Range_1, Attack_Speed_1, Bullet_Speed_1, Bullet_Range_1},
            {At_Coe_2, Attack_Range_2, Attack_Speed_2, Bullet_Speed_2, Bullet_Range_2},
            {At_Coe_3, Attack_Range_3, Attack_Speed_3, Bullet_Speed_3, Bullet_Range_3},
        };
        _attackList.built = true;
    }
    return _attackList.list;
}

}  // namespace qm
