/*
 * Passes the player's touch on to the connected trap through Play. Play only sets this gate's own
 * trigger and passes nothing on, so two gates connected to each other do not call back and forth.
 */
#include "enemy_projectiles/Trap_SwitchGate.hpp"

#include <fmt/format.h>

#include "battle/BattleSeam.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"

namespace qm {

void Trap_SwitchGate::Play() {
    Trigger("ON");
    battle::Trace(world(), fmt::format("trap: {} ON", gameObject()->name()));
}

void Trap_SwitchGate::OnTriggerEnter(platform::Collider* other) {
    if (!other || !other->CompareTag("Player")) return;
    Trigger("OFF");
    battle::Trace(world(), fmt::format("trap: {} OFF", gameObject()->name()));
    if (Trap* next = _connectedTrap.get()) next->Play();
}

}  // namespace qm
