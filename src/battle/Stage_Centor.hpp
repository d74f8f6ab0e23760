#pragma once
// Seam until the battle frame lands: a spawn centre marker of a room.
#include "platform/core/Component.hpp"
#include "platform/core/Transform.hpp"

namespace qm {

class Stage_Centor : public platform::Component {
public:
    int _iSpawnType = 0;  // 0 normal, 1 enemies whose Move_Type is 3, 2 boss

    platform::Vector3 GetPosition() const { return transform()->position(); }
    float GetSpawnRadius() const { return transform()->localScale().x; }
};

}  // namespace qm
