/*
 * Switches its collider off when the player presses it, fires the linked trap and then checks that
 * trap's state each frame until it may re-arm.
 */
#include "enemy_projectiles/Trap_Reaction.hpp"

#include <fmt/format.h>

#include "battle/BattleSeam.hpp"
#include "enemy_projectiles/Trap_Reaction_Next.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"

namespace qm {

using S = Trap::TrapState;

void Trap_Reaction::OnTriggerEnter(platform::Collider* other) {
    if (!other || !other->CompareTag("Player")) return;
    if (auto* c = _col.get()) c->SetEnabled(false);
    battle::Trace(world(), fmt::format("trap: {} pressed", gameObject()->name()));
    // Play comes before IEReArm: it moves the trap out of OFF at once, or the first check would
    // still read OFF and re-arm the plate.
    if (auto* next = _scrNext.get()) next->Play();
    StartCoroutine(IEReArm());
}

platform::Routine Trap_Reaction::IEReArm() {
    while (true) {
        Trap_Reaction_Next* next = _scrNext.get();
        // No linked trap, or one since destroyed, leaves the plate off.
        if (!next) co_return;
        const S s = next->GetState();
        if (s == S::OFF) {
            if (auto* c = _col.get()) c->SetEnabled(true);
            co_return;
        }
        if (s == S::OUT_OF_USE) {
            if (gameObject()->activeInHierarchy()) StopAllCoroutines();
            co_return;
        }
        co_yield nullptr;
    }
}

}  // namespace qm
