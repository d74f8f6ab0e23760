#pragma once
// Enemy_Slime_Berserker_Giant: a boss that fights in three phases, each with its own pattern
// list. It steps to the next phase when its HP ratio has fallen to a threshold, but only when
// its current list has been played to the end (one step per end of list). `Swing` is a
// sector melee hit raised by an animation event.
#include <vector>

#include "enemies/Enemy_Slime_Pattern_Gather.hpp"

namespace qm {

class Enemy_Slime_Berserker_Giant : public Enemy_Slime_Pattern_Gather {
public:
    std::vector<EnemyPatternData> _listPattern2;
    std::vector<EnemyPatternData> _listPattern3;
    float _fFirstFloodHpRatio = 0.66f;   // at or below: phase 1 gives way to phase 2
    float _fSecondFloodHpRatio = 0.33f;  // at or below: phase 2 gives way to phase 3
    int _iCurrentPattern = 1;            // the current phase

    Enemy_Slime_Berserker_Giant();

    void SetIter() override;
    void IterReset() override;
    void Swing();
};

// The same behaviour under a second kind, so a second template can carry other lists.
class Enemy_Slime_Berserker_Giant2 : public Enemy_Slime_Berserker_Giant {};

}  // namespace qm
