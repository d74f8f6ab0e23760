#pragma once
// Enemy_Slime_Queen: skips her second attack (the summoning one) for a whole pass through
// her list while she already has enough living summons; the decision is taken at the first
// ATK02 pattern of a pass and cleared at the end of the list.
#include "enemies/Enemy_Slime_Pattern_Gather.hpp"

namespace qm {

class Enemy_Slime_Queen : public Enemy_Slime_Pattern_Gather {
public:
    int _iIgnoreTriggerCount = 0;  // 0 not decided, 1 skip ATK02, 2 play it

    bool IsIterSkip(EnemyPatternData& data) override;
    void IterReset() override;
};

}  // namespace qm
