/*
 * Hides its object at Start and shows it on the player's first contact; nothing here hides it
 * again.
 */
#include "enemy_projectiles/Trap_Invoke.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/physics/Collider.hpp"

namespace qm {

void Trap_Invoke::Start() {
    if (auto* go = _goTrap.get()) go->SetActive(false);
}

void Trap_Invoke::Reveal(platform::Collider* other) {
    auto* go = _goTrap.get();
    if (go && other && other->gameObject()->CompareTag("Player") && !go->activeSelf()) go->SetActive(true);
}

void Trap_Invoke::OnTriggerEnter(platform::Collider* other) { Reveal(other); }

// Staying counts as well, for a player already inside when Start hides the object.
void Trap_Invoke::OnTriggerStay(platform::Collider* other) { Reveal(other); }

}  // namespace qm
