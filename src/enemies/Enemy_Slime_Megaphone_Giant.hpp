#pragma once
// Enemy_Slime_Megaphone_Giant: the pattern engine unchanged; its behaviour is all in its pattern list.
#include "enemies/Enemy_Slime_Pattern_Gather.hpp"

namespace qm {

class Enemy_Slime_Megaphone_Giant : public Enemy_Slime_Pattern_Gather {};

}  // namespace qm
