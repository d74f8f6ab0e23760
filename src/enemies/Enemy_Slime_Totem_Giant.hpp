#pragma once
// Enemy_Slime_Totem_Giant: in every state of an ATK02 entry fires single shots every
// _listValue[0] seconds until _listValue[1] shots, then moves on. The shot timer carries over
// from one burst to the next; the count restarts after each burst.
#include "enemies/Enemy_Slime_Pattern_Gather.hpp"

namespace qm {

class Enemy_Slime_Totem_Giant : public Enemy_Slime_Pattern_Gather {
  public:
    float _fTime = 0;
    int _iFireCount = 0;

    void Init2() override;
    platform::Routine ATK02() override;
    void Fire_Content(int iFire) override;
};

}  // namespace qm
