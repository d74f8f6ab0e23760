#pragma once
// The player's control state and animation state.
#include <cstdint>

namespace qm {

// HOLD: no control (portal and map entry).
enum class PlayerState : int32_t { IDLE = 0, WALK = 1, ATK01 = 2, SKILL = 3, HOLD = 4 };

enum class PlayerAnimationState : int32_t {
    IDLE = 0,
    WALK = 1,
    WALK_ATK_BACK = 2,
    WALK_ATK_FORWARD = 3,
    ATK01 = 4,
    ATK02 = 5,
    HIT = 6,
    SKILL = 7,
    DEAD = 8,
    ENTER_PORTAL = 9,
    ENTER_MAP = 10,
    REVIVE = 11,
    FIRE = 12,
};

}  // namespace qm
