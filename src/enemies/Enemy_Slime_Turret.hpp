#pragma once
// Enemy_Slime_Turret: a turning turret. In a FIRE_ROTATION attack it fires N shots per full turn
// of its muzzle (about one turn a second, toward the left) while its body stands; a plain FIRE
// attack faces a random way first; its resurfacing warning lasts _listValue[1] seconds.
// The muzzle's heading and the shot timer reset only when the script restarts, so a second
// turning attack in one loop resumes from where the last one left the muzzle.
#include "enemies/Enemy_Slime_Pattern_Gather.hpp"

namespace qm {

class Enemy_Slime_Turret : public Enemy_Slime_Pattern_Gather {
  public:
    int _iPreAtk01FireCount = 8;
    float _fTiming = 0;
    float _fTime = 0;

    void Init2() override;
    void IterReset() override;
    void AttackFire_Content() override;
    void Attack() override;
    void EndHide() override;
};

}  // namespace qm
