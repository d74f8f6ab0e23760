#pragma once
// The tuning record every enemy projectile template embeds, and the labels of the framework.
#include <cstdint>
#include <memory>
#include <vector>

#include "enemy_projectiles/Debuffs.hpp"

namespace qm {

// Selects the placement and start rules of a projectile; the motion comes from the strategy.
enum class EnemyProjectileMove : int32_t {
    STRAIGHT = 0,
    LOW_ANGLE = 1,
    HIGH_ANGLE = 2,
    TARGETING = 3,
    STANDING = 4,
    S_CURVE = 5,
    CURVE = 6,
    ROTATION = 7
};

enum class EnemyProjectileType : int32_t {
    NONE = 0,
    SUMMON = 1,
    BOMB_RANGE = 2,
    BOMB_RANGE_LOOP_ONE = 3,
    BOMB_RANGE_LOOP = 4,
    BOMB_BOX = 5,
    BOMB_BOX_LOOP_ONE = 6,
    BOMB_BOX_LOOP = 7
};

struct EnemyBulletData {
    float _fBulletSpeed = 0;
    float _fDisableDis = -1;  // -1: no range for the straight kinds
    // Shared records: the player takes and later removes a debuff by the same record.
    std::vector<std::shared_ptr<Debuffs>> _listDebuffs;
    float _fScale_Start = 1;
    float _fScale_Accel = 0;  // <= 0: no launch scale-up
    float _fScale_End = 1;
};

}  // namespace qm
