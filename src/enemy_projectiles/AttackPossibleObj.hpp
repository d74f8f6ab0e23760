#pragma once
// AttackPossibleObj: marks an object of a template as one the player may attack, naming its HP
// control; it has no behaviour of its own.
#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace qm {

class HpControl;

class AttackPossibleObj : public platform::Component {
public:
    platform::Ref<HpControl> _hpControl;
};

}  // namespace qm
