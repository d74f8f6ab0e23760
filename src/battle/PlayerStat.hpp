#pragma once
// The player's stat block for one battle, built from the character, the loadout and the
// talents. Relic, skill and debuff bonuses are never written here: the player's getters
// combine them at every read.
#include <cstdint>

namespace qm {

class PlayerStat {
  public:
    int32_t _iHp = 0;
    int32_t _iHpMax = 0;      // before rates
    int32_t _iHpSum = 0;      // never set
    int32_t _iAttack = 0;     // before rates
    int32_t _iAttackSum = 0;  // never set
    float _fHpRate = 0;
    float _fAttackRate = 0;
    float _fAttackSpeed = 0;  // attacks per second before rates
    float _fAttackSpeedRate = 0;
    float _fCriticalChance = 0;
    float _fCriticalDamage = 0;  // never set: the critical factor is a coefficient row
    float _fDodgeChance = 0;
    float _fDRRate = 0;
    float _fHealRate = 0;
    float _fMoveSpeed = 0;  // distance per physics step at full deflection
};

}  // namespace qm
