#include "enemies/Enemy_Slime_Bumblebee.hpp"

namespace qm {

void Enemy_Slime_Bumblebee::AttackDashJump_Content() {
    const float extra =
        _currentPattern && _currentPattern->_listValue.size() > 1 ? _currentPattern->_listValue[1] : 0;
    // The engine's start with the overshoot lengthened for this one jump.
    const float overshoot = _fAddDistanceDashOrDashJump;
    _fAddDistanceDashOrDashJump = overshoot + extra;
    Enemy_Slime_Pattern_Gather::AttackDashJump_Content();
    _fAddDistanceDashOrDashJump = overshoot;
}

}  // namespace qm
