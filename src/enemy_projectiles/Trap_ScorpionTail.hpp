#pragma once
// Trap_ScorpionTail: a trap with the base's behaviour only; nothing starts its state loop.
#include "enemy_projectiles/Trap.hpp"

namespace qm {

class Trap_ScorpionTail : public Trap {};

}  // namespace qm
