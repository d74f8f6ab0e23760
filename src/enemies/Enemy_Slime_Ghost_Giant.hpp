#pragma once
// Enemy_Slime_Ghost_Giant: a boss with two pattern lists. Each time the script runs past the
// end of a list it draws by chance which list plays next (the first pass always plays the
// first). Its third attack fires a timed series of shots.
#include <vector>

#include "enemies/Enemy_Slime_Pattern_Gather.hpp"

namespace qm {

class Enemy_Slime_Ghost_Giant : public Enemy_Slime_Pattern_Gather {
public:
    std::vector<EnemyPatternData> _listPattern2;
    std::vector<float> _fPatternChance;  // index 0 -> first list, any other -> second list
    int _iCount = 0;                     // shots of the third attack
    float _fTime = 0;                    // the third attack's clock (runs at twice the scaled time)

    void Init2() override;
    void SetIter() override;
    void IterReset() override;
    platform::Routine ATK03() override;
};

}  // namespace qm
