#pragma once
#include "battle/JoyStickMovement.hpp"

namespace qm {

// Binds a style chooser of the scene to the stick.
class JoyStickSetter : public platform::Component {
  public:
    platform::Ref<JoyStickMovement> _scrJoyStickMovement;

    void ModeChanged(int32_t index) {
        if (index < 0 || index > 3) return;
        if (auto* stick = _scrJoyStickMovement.get())
            stick->Init(static_cast<JoyStickMovement::JoyStickStyle>(index));
    }
};

}  // namespace qm
