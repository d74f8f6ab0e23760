#pragma once
// Enemy_Slime_Orb: keeps a ring of circling orbs, raised at every start and restart of its
// script with a count chosen by its HP band; its ATK01 widens then narrows the ring, its ATK02
// shoots every orb of the ring at the player.
//
// Kept as the behaviour is pinned: a ring that was not shot keeps circling when the next ring is
// raised, and death switches off only the newest ring.
#include <vector>

#include "enemies/Enemy_Slime_Pattern_Gather.hpp"

namespace qm {

class Bullet_Slime_Orb;

class Enemy_Slime_Orb : public Enemy_Slime_Pattern_Gather {
  public:
    float _fFirstHpPercent = 0.7f;
    float _fSecondHpPercent = 0.35f;
    int _iFirstHpOrbCount = 4;
    int _iSecondHpOrbCount = 6;
    int _iThirdHpOrbCount = 8;
    std::vector<platform::Ref<Bullet_Slime_Orb>> _orb;
    int _iCount = 0;

    void SetIter() override;
    void IterReset() override;
    void CreateBullet(int iFire, float fDegree) override;
    using Enemy_Slime_Pattern_Gather::CreateBullet;
    void SetPreAttack() override;
    platform::Routine ATK01() override;
    void Fire(int iFire) override;
    void FireInOrder() override;
    void DeadSpecial() override;

    int BandCount() const;
};

}  // namespace qm
