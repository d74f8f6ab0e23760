#pragma once
// Seam until the battle frame lands: a room. The base room has no spawn centre; the seam's
// centres are the Stage_Centor markers under the room, first of the asked type.
#include "battle/Stage_Centor.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class Stage : public platform::Component {
public:
    virtual Stage_Centor* GetStageCentor(int iSpawnType) {
        for (Stage_Centor* c : GetComponentsInChildren<Stage_Centor>())
            if (c->_iSpawnType == iSpawnType) return c;
        return nullptr;
    }
    platform::Vector3 GetMapCenterPos() const { return transform()->position(); }
};

}  // namespace qm
