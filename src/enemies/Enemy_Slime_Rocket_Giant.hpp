#pragma once
// Enemy_Slime_Rocket_Giant: a boss with no code of its own; its behaviour is the engine's
// together with the rocket salvo projectile its fire entries name.
#include "enemies/Enemy_Slime_Pattern_Gather.hpp"

namespace qm {

class Enemy_Slime_Rocket_Giant : public Enemy_Slime_Pattern_Gather {};

}  // namespace qm
