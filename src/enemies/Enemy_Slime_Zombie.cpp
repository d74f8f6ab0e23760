#include "enemies/Enemy_Slime_Zombie.hpp"

namespace qm {

void Enemy_Slime_Zombie::FSM_Start() {
    Enemy_Slime_Pattern_Gather::FSM_Start();
    // Held: an invincibility aura that leaves it takes back only what it gave.
    HoldSpecialState(EnemySpecialState::INVINCIBLE, {});
}

}  // namespace qm
