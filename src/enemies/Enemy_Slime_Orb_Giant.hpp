#pragma once
// Enemy_Slime_Orb_Giant: a marker an orb giant's object template carries; no behaviour of its own.
#include "platform/core/Component.hpp"

namespace qm {

class Enemy_Slime_Orb_Giant : public platform::Component {};

}  // namespace qm
