#pragma once
// One debuff an enemy projectile, body or area carries; the damage rules put it on the player.
#include <cstdint>

namespace qm {

enum class EnemyProjectileAttribute : int32_t {
    NONE = 0,
    SAND = 1,
    SLOW_MOVE = 2,
    SLOW_ATKS = 3,
    ATK_LIMIT = 4
};

struct Debuffs {
    EnemyProjectileAttribute _eAttribute = EnemyProjectileAttribute::NONE;
    float _fDebuffs_Value = 0;
    float _fDebuffs_Time = 0;  // 0 or less: lasts until the area removes it
};

}  // namespace qm
