#pragma once
// Seam until the joystick is built: whether the player has control.
#include "battle/BattleSeam.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class JoyStickMovement : public platform::Component {
  public:
    QM_SINGLE_INSTANCE(JoyStickMovement)
    bool _bControl = false;
    bool _bStopTouch = true;
    void Drop() {}
    void StopTouch(bool bStop) { _bStopTouch = bStop; }
    void ResetJoyStick() { _bControl = false; }
    void RestartJoyStick() { _bControl = true; }
};

}  // namespace qm
