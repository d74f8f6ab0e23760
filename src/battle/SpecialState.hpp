#pragma once
// SpecialState: starts the timed states the player's side puts on an enemy (burn, poison,
// freeze, stun). Each marks the enemy for its duration and runs one scheduler routine that
// counts scaled time down, deals the burn ticks or holds the enemy still, and removes the mark.
#include <vector>

#include "enemies/EnemyEnums.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Routine.hpp"

namespace qm {

class Enemy;

class SpecialState : public platform::Component {
public:
    // values: FIRE {duration, interval, tick damage}; POISON, ICE, STUN {duration}. A state the
    // enemy already carries is neither renewed nor stacked; other states are ignored.
    void ApplySpecialState(EnemySpecialState eState, Enemy* enemy, const std::vector<float>& values);

    static platform::Routine IEFire(platform::Ref<Enemy> enemy, float fTime, float fInterval, int32_t iDamage);
    static platform::Routine IEPoison(platform::Ref<Enemy> enemy, float fTime);
    static platform::Routine IEIce(platform::Ref<Enemy> enemy, float fTime);
    static platform::Routine IEStun(platform::Ref<Enemy> enemy, float fTime);
};

}  // namespace qm
