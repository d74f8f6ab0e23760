#pragma once
// Weapon kinds (player projectile kinds); a weapon's kind is its equipment group - 101.
#include <cstdint>

namespace qm {

enum class Equip_Weapon : int32_t {
    NO_WEAPON = -1,
    AR = 0,
    SMG = 1,
    SHOTGUN = 2,
    SNIPER = 3,
    LUNCHER = 4,
    AR2 = 5,
    SMG2 = 6
};

// Equipment parts (the Equip_Part column).
enum class Equipment : int32_t { WEAPON = 1, ARMOR = 2, HAT = 3, RING = 4, DRONE = 5 };

}  // namespace qm
