/*
 * Switches off the collider only; the state and its running wait go on.
 */
#include "enemy_projectiles/Trap_Reaction_Next.hpp"

#include "platform/physics/Collider.hpp"

namespace qm {

void Trap_Reaction_Next::OnTriggerEnter(platform::Collider* other) {
    if (other && other->CompareTag("Player")) SetCollider(false);
}

}  // namespace qm
