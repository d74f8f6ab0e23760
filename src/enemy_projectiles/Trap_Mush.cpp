/*
 * Sets up the mushroom in OFF, arms it after the sign time once Play has set PRE_ON, and shows the
 * burst when the on time has passed.
 */
#include "enemy_projectiles/Trap_Mush.hpp"

#include "platform/core/GameObject.hpp"

namespace qm {

void Trap_Mush::OnEnable() {
    if (!_trapData) {
        SetCollider(false);
        LookUpRecord();
        _eTrapState = TrapState::OFF;  // its resting state, not a change to show
        SetState(TrapState::OFF);
    }
    // Hidden at each enable, so a burst shown before does not carry over.
    if (auto* go = _goBurstEffect.get()) go->SetActive(false);
    StartFCM();
}

void Trap_Mush::SetState(TrapState state) {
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

platform::Routine Trap_Mush::PRE_ON() {
    co_yield Wait(SignTime());
    SetState(TrapState::ON);
}

platform::Routine Trap_Mush::ON() {
    co_yield Wait(OnTime());
    // The state stays ON, so the loop comes back here after each on time; showing the burst again
    // changes nothing.
    if (auto* go = _goBurstEffect.get()) go->SetActive(true);
    KillCoroutine();
}

platform::Routine Trap_Mush::OUT_OF_USE() { co_yield nullptr; }

}  // namespace qm
