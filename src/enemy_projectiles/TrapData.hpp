#pragma once
// TrapData: the timings of a room trap, authored with the level's TrapDataManager.
#include <string>

namespace qm {

// The kind of a trap record (not read by the traps themselves).
enum class TrapType { FIXED = 1, TIMING = 2, REACTION = 3, REACTION_DESTROY = 4, SWITCH_GATE = 5 };

struct TrapData {
    int _iNo = 0;
    std::string _strName;  // a designer's label
    int _iType = 0;        // a TrapType value
    int _iAttack = 0;
    float _fOffTime = 0;   // how long a timed trap stays off
    float _fSignTime = 0;  // warning between a trigger and the trap going on
    float _fOnTime = 0;    // how long a trap stays on
};

}  // namespace qm
