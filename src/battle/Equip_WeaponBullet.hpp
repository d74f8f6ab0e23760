#pragma once
// Player projectile kinds: a weapon fires the kind of its own number; SMG2 is the submachine
// gun's boosted shot.
#include <cstdint>

namespace qm {

enum class Equip_WeaponBullet : int32_t {
    NO_WEAPON = -1,
    AR = 0,
    SMG = 1,
    SHOTGUN = 2,
    SNIPER = 3,
    LUNCHER = 4,
    AR2 = 5,
    SMG2 = 6
};

}  // namespace qm
