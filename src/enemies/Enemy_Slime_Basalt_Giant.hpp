#pragma once
// Enemy_Slime_Basalt_Giant: a boss that burrows. Its first attack lays a line of bombs from
// where it stands toward a surfacing point beyond the player and then moves there; its second
// throws rings of growing radius, its third rings that also hold more projectiles each time.
// Every pre-attack hides it; the engine's hide-and-return steps bring it back.
#include <optional>

#include "enemies/Enemy_Slime_Pattern_Gather.hpp"

namespace qm {

class Enemy_Slime_Basalt_Giant : public Enemy_Slime_Pattern_Gather {
public:
    float _fAppearanceDis = 3;      // how far beyond the player the surfacing point lies
    float _fBombInterval = 2;       // spacing of the bombs along the burrow line (world units)
    float _fBombIntervalTime = 0.25f;  // seconds between two bombs
    // Reusable waits, made once and kept for every later life of a pooled giant.
    std::optional<platform::WaitForSeconds> _waitAtk01;
    std::optional<platform::WaitForSeconds> _waitAtk02;
    std::optional<platform::WaitForSeconds> _waitAtk03;

    void Init2() override;
    void SetPreAttack() override;
    platform::Routine IELook() override;
    platform::Routine ATK01() override;
    platform::Routine ATK02() override;
    platform::Routine ATK03() override;

    // One step of the look: face the player and move the surfacing point onto walkable ground.
    void LookStep();

private:
    platform::Routine Rings(EnemyState attack, std::optional<platform::WaitForSeconds>& wait, bool widening);
};

}  // namespace qm
