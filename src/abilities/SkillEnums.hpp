#pragma once
// The character skill's input and gauge state and the aiming type of a skill number.
#include <cstdint>

namespace qm {

enum class SkillState : int32_t { POSSIBLE = 0, IMPOSSIBLE = 1, WAITING = 2, CANCLE = 3 };

enum class SkillFireType : int32_t {
    IMMEDIATELY = 0,
    DIRECTION = 1,
    POSITION = 2,
    FIXED_CIRCLE = 3,
    FIXED_RECT = 4
};

}  // namespace qm
