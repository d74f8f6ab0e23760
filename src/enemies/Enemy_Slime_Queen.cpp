/*
 * Caches one skip decision in _iIgnoreTriggerCount, so summons that die or appear midway cannot
 * change it before IterReset.
 */
#include "enemies/Enemy_Slime_Queen.hpp"

namespace qm {

bool Enemy_Slime_Queen::IsIterSkip(EnemyPatternData& data) {
    if (data._listValue.empty() || data._listValue[0] <= 0 || data._ePattern != EnemyPattern::ATK02) return false;
    if (_iIgnoreTriggerCount != 0) return _iIgnoreTriggerCount == 1;
    const float summons = static_cast<float>(GetSummons().size());
    // With a limit of 3, three summons store 1 (skip) and two store 2 (play).
    _iIgnoreTriggerCount = data._listValue[0] <= summons ? 1 : 2;
    return _iIgnoreTriggerCount == 1;
}

void Enemy_Slime_Queen::IterReset() {
    _iIgnoreTriggerCount = 0;
    Enemy_Slime_Pattern_Gather::IterReset();
}

}  // namespace qm
