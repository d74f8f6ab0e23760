/*
 * Keeps the snare resting in OFF until Play sets PRE_ON, then arms it after the sign time. The
 * collider and animation switch in SetState, on entry to a state, not in the routines.
 */
#include "enemy_projectiles/Trap_Hunting.hpp"

#include "platform/core/GameObject.hpp"

namespace qm {

void Trap_Hunting::FirstEnable() {
    if (_trapData) return;
    SetCollider(false);
    LookUpRecord();
    _eTrapState = TrapState::OFF;  // its resting state, not a change to show
    SetState(TrapState::OFF);
}

void Trap_Hunting::OnEnable() {
    FirstEnable();
    StartFCM();
}

void Trap_Hunting::SetState(TrapState state) {
    if (state == TrapState::OUT_OF_USE) {
        if (auto* go = _goParent.get()) go->SetActive(false);
        SetCollider(false);
    } else if (state == TrapState::ON) {
        Trigger("ON");
        SetCollider(true);
    }
    if (state != _eTrapState) TraceState(state);
    _eTrapState = state;
}

platform::Routine Trap_Hunting::PRE_ON() {
    co_yield Wait(SignTime());
    SetState(TrapState::ON);
}

platform::Routine Trap_Hunting::ON() {
    co_yield Wait(OnTime());
    // KillCoroutine is empty in the base, so the state stays ON and the loop runs this routine
    // again; that does not turn a touched collider back on.
    KillCoroutine();
}

platform::Routine Trap_Hunting::OUT_OF_USE() { co_yield nullptr; }

}  // namespace qm
