#pragma once
// Seam until the player's projectiles land: the base of every player projectile.
#include "platform/core/Component.hpp"

namespace qm {

class Bullet_Player_Parent : public platform::Component {};

}  // namespace qm
