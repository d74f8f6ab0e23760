#pragma once
// Enemy_Slime_Totem: fires once when a FIRE attack begins, then holds its first attack for
// _listValue[0] seconds. Its shots turn from the muzzle without moving the aim point.
#include "enemies/Enemy_Slime_Pattern_Gather.hpp"

namespace qm {

class Enemy_Slime_Totem : public Enemy_Slime_Pattern_Gather {
  public:
    float _fTime = 0;

    void Init2() override;
    void SetPreAttack() override;
    void AttackFire_Content() override;
    platform::Routine ATK01() override;
    void CreateBullet(int iFire, float fDegree) override;
    using Enemy_Slime_Pattern_Gather::CreateBullet;
};

}  // namespace qm
