#pragma once
// Enemy_Slime_Trampolin: dash-jumps past its target point by a fixed extra distance, with
// its navigation agent switched off from the jump's set-up to the end of the attack-end clip.
#include "enemies/Enemy_Slime_Pattern_Gather.hpp"

namespace qm {

class Enemy_Slime_Trampolin : public Enemy_Slime_Pattern_Gather {
public:
    float _fAddDistanceDashOrDashJump2 = 2.5f;  // how far past its target point it jumps
    // A jump set up closer than this takes its speed over this distance (no unbounded speed).
    static constexpr float kMinJumpDistance = 0.5f;

    void Init2() override;
    void AttackDashJump_Content() override;
    void EndAttackEnd() override;
};

}  // namespace qm
