#pragma once
// Enemy_Slime_Shaman_Giant: lays out warned meteors on one clip event (SetWarning) and starts
// them all on another (Fire); at death the meteors still waiting are forced off.
#include <vector>

#include "enemies/Enemy_Slime_Pattern_Gather.hpp"

namespace qm {

class Enemy_Slime_Shaman_Giant : public Enemy_Slime_Pattern_Gather {
  public:
    std::vector<platform::Ref<Bullet_Enemy_Parent>> _listMeteo;

    Enemy_Slime_Shaman_Giant();

    void Init2() override;
    void SetWarning();
    void CreateBullet(int iFire, float fDegree) override;
    using Enemy_Slime_Pattern_Gather::CreateBullet;
    void Fire_Content(int iFire) override;
    void DeadSpecial() override;
};

}  // namespace qm
