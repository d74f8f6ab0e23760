#pragma once
// Enemy_Slime_Tesla_Giant: a boss that picks a random spot near the player when it prepares
// an attack and marks it; its next move is a teleport there, shown by start and end effects.
// The marker and effects are free-standing copies, so they stay put while the giant moves.
#include <string>

#include "enemies/Enemy_Slime_Pattern_Gather.hpp"

namespace qm {

class Enemy_Slime_Tesla_Giant : public Enemy_Slime_Pattern_Gather {
public:
    // Templates of the marker and the two effects.
    std::string _goTeleportPosEffect;
    std::string _goTeleportEffectStart;
    std::string _goTeleportEffectEnd;
    // The giant's own copies, made once.
    platform::Ref<platform::GameObject> _goTeleportPosEffectClone;
    platform::Ref<platform::GameObject> _goTeleportEffectStartClone;
    platform::Ref<platform::GameObject> _goTeleportEffectEndClone;

    void Init2() override;
    void SetPreAttack() override;
    void SetMove(EnemyPatternType type) override;
    void Dead() override;
    void Dead_NoSpecial() override;

private:
    void HideCopies();
};

}  // namespace qm
