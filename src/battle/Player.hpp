#pragma once
// Seam until the player lands: what enemies chase and aim at.
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

namespace qm {

class Player : public platform::Component {
public:
    platform::Ref<platform::GameObject> _transTargeting;  // the point enemies aim at

    platform::Transform* GetMyTransform() const { return transform(); }
};

}  // namespace qm
