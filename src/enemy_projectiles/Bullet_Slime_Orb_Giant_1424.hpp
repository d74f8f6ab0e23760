#pragma once
// Bullet_Slime_Orb_Giant_1424: the giant orb slime's plain shot; the core's behaviour unchanged.
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"

namespace qm {

class Bullet_Slime_Orb_Giant_1424 : public Bullet_Enemy_Parent {};

}  // namespace qm
