#pragma once
// Enemy_Slime_Tower_Giant: each ordered fire uses the next of its fire entries in turn. The
// cycle is built once per object from the first pattern that fires in order; a later pattern
// with fewer entries restarts the cycle over its own entries.
#include <vector>

#include "enemies/Enemy_Slime_Pattern_Gather.hpp"

namespace qm {

class Enemy_Slime_Tower_Giant : public Enemy_Slime_Pattern_Gather {
  public:
    std::vector<int> _listBulletIndex;
    int _itFirePattern = -1;  // index into _listBulletIndex; -1 before the first entry

    void FireInOrder_Content() override;
    void CreateBullet(int iFire, float fDegree) override;
    using Enemy_Slime_Pattern_Gather::CreateBullet;
};

}  // namespace qm
