#pragma once
// Enemy_Dummy: the simplest kind on the enemy base, for rooms and tests before the pattern
// engine: it appears for a moment, then walks at the target on the navigation mesh while it
// is in chase range; at death it stops, and returns to its pool when the death time is over.
#include "enemies/Enemy.hpp"

namespace qm {

class Enemy_Dummy : public Enemy {
public:
    float _fAppearanceTime = 0.5f;  // seconds before it can be hit and moves
    float _fDeadTime = 1.0f;        // seconds of the death sequence
    float _fRepathTime = 0.25f;     // seconds between new destinations

    void Init2() override;
    void SetState(EnemyState state) override;
    void Update() override;

private:
    float _fStateTime = 0;
    float _fRepath = 0;
};

}  // namespace qm
