#pragma once
// Enemy_Slime_TNT_Giant: a boss on the plain pattern engine. Its template carries two bomb
// objects that nothing operates; as the owner of firing sub-parts it sets them up with
// itself at every set-up.
#include <vector>

#include "enemies/Enemy_Slime_Pattern_Gather.hpp"

namespace qm {

class Enemy_Slime_Subpart;

class Enemy_Slime_TNT_Giant : public Enemy_Slime_Pattern_Gather {
public:
    std::vector<platform::Ref<Enemy_Slime_Subpart>> _listSubpart;

    void Init2() override;
};

}  // namespace qm
