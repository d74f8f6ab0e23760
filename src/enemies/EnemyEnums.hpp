#pragma once
// The enemies' shared enumerations: special states, on-death actions, the stored state of an
// enemy and the animation number written to its controller's "iState".
#include <cstdint>
#include <utility>
#include <vector>

namespace qm {

enum class EnemySpecialState : int32_t {
    NONE = 0,
    FIRE = 1,
    POISON = 2,
    ICE = 3,
    STUN = 4,
    SLOW = 5,
    TEMPT = 6,
    KNOCKBACK = 7,
    STONE = 8,
    HALF_DAMAGE = 9,
    INVINCIBLE = 10,
    HIDE = 11,
    ATK_UP = 12,
};

enum class EnemyDeadSpecialType : int32_t { NONE = 0, BOMB = 1, DIFFERENTIATION = 2 };

enum class EnemyState : int32_t {
    NONE = -1,
    IDLE = 0,
    PATROL = 1,
    MOVE = 2,
    WALK = 3,
    CHASE = 4,
    HIT = 5,
    HOLD = 6,
    CASTING = 7,
    FIND = 8,
    JUMP_PRE = 9,
    JUMP = 10,
    JUMP_END = 11,
    ATTACKHOLD = 12,
    DEAD = 13,
    STUN = 14,
    RETURN = 15,
    RETREAT = 16,
    PROJ_MOVE = 17,
    PROJ_MOVE_END = 18,
    PRE_ATK01 = 19,
    ATK01 = 20,
    ATK01_END = 21,
    PRE_ATK02 = 22,
    ATK02 = 23,
    ATK02_END = 24,
    PRE_ATK03 = 25,
    ATK03 = 26,
    ATK03_END = 27,
    APPEARANCE = 28,
    APPEARANCE_IDLE = 29,
    APPEARANCE_IMME = 30,
    RANDOM_MOVE = 31,
    PRE_ATK04 = 32,
    ATK04 = 33,
    ATK04_END = 34,
    PRE_ATK05 = 35,
    ATK05 = 36,
    ATK05_END = 37,
    PRE_ATK06 = 38,
    ATK06 = 39,
    ATK06_END = 40,
};

enum class ENEMY_ANIM : int32_t {
    IDLE = 0,
    WALK = 1,
    DEAD = 2,
    HIT = 3,
    PRE_ATK01 = 4,
    ATK01 = 5,
    ATK01_END = 6,
    PRE_ATK02 = 7,
    ATK02 = 8,
    ATK02_END = 9,
    PRE_ATK03 = 10,
    ATK03 = 11,
    ATK03_END = 12,
    RUN = 13,
    STUN = 14,
    APPEARANCE = 15,
    RETURN = 16,
    JUMP_PRE = 17,
    JUMP = 18,
    JUMP_END = 19,
    APPEARANCE_IMME = 20,
    PRE_ATK04 = 21,
    ATK04 = 22,
    ATK04_END = 23,
    PRE_ATK05 = 24,
    ATK05 = 25,
    ATK05_END = 26,
    PRE_ATK06 = 27,
    ATK06 = 28,
    ATK06_END = 29,
};

// A special state a skill carries to the enemies it hits (set on skill data).
struct EnemySpecialStateData {
    EnemySpecialState _eState = EnemySpecialState::NONE;
    std::vector<float> _listValue;  // the state's parameters: a distance, a duration ...

    EnemySpecialStateData() = default;
    EnemySpecialStateData(EnemySpecialState state, std::vector<float> values)
        : _eState(state), _listValue(std::move(values)) {}
};

}  // namespace qm
