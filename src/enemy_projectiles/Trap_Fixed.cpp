/*
 * A contact with the player starts a timer that holds the collider off for _gDoteTime seconds; the
 * state loop takes no part.
 */
#include "enemy_projectiles/Trap_Fixed.hpp"

#include "foundation/GameDataDefine.hpp"
#include "platform/physics/Collider.hpp"

namespace qm {

void Trap_Fixed::OnTriggerEnter(platform::Collider* other) {
    if (other && other->CompareTag("Player")) StartCoroutine(IETriggerTimer());
}

platform::Routine Trap_Fixed::IETriggerTimer() {
    SetCollider(false);
    co_yield Wait(GameDataDefine::_gDoteTime);
    SetCollider(true);
}

}  // namespace qm
