/*
 * Alternates between ON and OFF by timed routines that wait and then set the next state; SetState
 * switches the collider and the animation. With a first wait of 2 s, on 1 s and off 3 s, it goes
 * on at 2 s, off at 3 s and on again at 6 s.
 */
#include "enemy_projectiles/Trap_Timing.hpp"

#include "platform/core/Random.hpp"
#include "platform/physics/Collider.hpp"

namespace qm {

void Trap_Timing::OnEnable() {
    if (!_trapData) {
        LookUpRecord();
        _fStartTime = platform::Random::Range(1.0f, 3.0f);
        SetCollider(false);
        SetState(TrapState::IDLE);
    }
    StartFCM();
}

void Trap_Timing::SetState(TrapState state) {
    switch (state) {
        case TrapState::IDLE: SetCollider(false); break;
        case TrapState::ON:
            SetCollider(true);
            Trigger("ON");
            break;
        case TrapState::OFF:
            SetCollider(false);
            Trigger("OFF");
            break;
        default: break;
    }
    if (state != _eTrapState) TraceState(state);
    _eTrapState = state;
}

platform::Routine Trap_Timing::IDLE() {
    co_yield Wait(_fStartTime);
    SetState(TrapState::ON);
}

platform::Routine Trap_Timing::ON() {
    co_yield Wait(OnTime());
    SetState(TrapState::OFF);
}

platform::Routine Trap_Timing::OFF() {
    co_yield Wait(OffTime());
    SetState(TrapState::ON);
}

void Trap_Timing::OnTriggerEnter(platform::Collider* other) {
    // A hit disarms the trap only until the next ON phase, when SetState turns the collider on
    // again.
    if (other && other->CompareTag("Player")) SetCollider(false);
}

}  // namespace qm
