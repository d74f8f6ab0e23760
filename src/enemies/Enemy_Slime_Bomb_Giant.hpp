#pragma once
// Enemy_Slime_Bomb_Giant: a boss that aims a fixed distance ahead of itself, prepares its
// bomb with a ground warning at one animation event (`SetWarning`) and throws it at a later
// one (`Fire_Atk01`).
#include <vector>

#include "enemies/Enemy_Slime_Pattern_Gather.hpp"

namespace qm {

class Enemy_Slime_Bomb_Giant : public Enemy_Slime_Pattern_Gather {
public:
    // Template fields that nothing reads.
    std::vector<EnemyPatternData> _listPattern2;
    std::vector<float> _chance;
    int _iIgnoreTriggerCount = 0;
    platform::Ref<Bullet_Enemy_Parent> _bullet_Atk01;  // prepared by the last SetWarning

    Enemy_Slime_Bomb_Giant();

    void SetPreAttack() override;
    platform::Routine IELook() override;
    void SetWarning(int iIndex);
    void Fire_Atk01();
    // One step of the look: face the player, aim value 1 ahead.
    void LookStep();
};

}  // namespace qm
