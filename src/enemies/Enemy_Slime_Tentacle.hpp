#pragma once
// Enemy_Slime_Tentacle: sweeps rectangles in front of itself at animation events
// (`ColCheck`), and in its third attack chases the player for a set time with a second body
// hitbox in place of the main one.
#include "enemies/Enemy_Slime_Pattern_Gather.hpp"

namespace qm {

class Enemy_Slime_Tentacle : public Enemy_Slime_Pattern_Gather {
public:
    platform::Ref<EnemyBody> _body;  // the chase hitbox; optional

    Enemy_Slime_Tentacle();

    void Init2() override;
    void ColCheck(float fAngle);
    void AttackFire_Content() override;
    platform::Routine ATK03() override;
    void EndAttack() override;
    void SetState(EnemyState state) override;

private:
    void SwapBodies(bool chase);
};

}  // namespace qm
