#pragma once
// Enemy_Slime_Cactus_Giant: a boss whose second attack is a series of volleys over 4 seconds
// of its own time while its muzzle turns nearly two full turns, and whose third attack fires
// at once when the attack starts.
#include "enemies/Enemy_Slime_Pattern_Gather.hpp"

namespace qm {

class Enemy_Slime_Cactus_Giant : public Enemy_Slime_Pattern_Gather {
public:
    static constexpr float kSeriesTime = 4;  // seconds of enemy time
    int _iPreAtk02FireCount = 8;             // volleys of the second attack

    void SetAttack() override;
    platform::Routine ATK02() override;
};

}  // namespace qm
