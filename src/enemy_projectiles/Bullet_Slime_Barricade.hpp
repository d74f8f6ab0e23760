#pragma once
// Seam until the barricade projectile lands (the special projectiles of the giants): the kind
// the barricade giant insists on, with the core projectile's behaviour.
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"

namespace qm {

class Bullet_Slime_Barricade : public Bullet_Enemy_Parent {};

}  // namespace qm
