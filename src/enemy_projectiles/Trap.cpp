/*
 * Runs a trap as a loop over named routines. StartFCM starts IEStartFCM, which waits for the stage
 * to start, then runs the routine registered under the current state's name and waits for it to
 * end. The loop itself never changes _eTrapState; a derived trap does so through SetState, and the
 * change takes effect when the running routine ends. The routines here last one frame and keep the
 * state.
 */
#include "enemy_projectiles/Trap.hpp"

#include <fmt/format.h>

#include "battle/BattleSeam.hpp"
#include "battle/StageManager.hpp"
#include "enemy_projectiles/TrapDataManager.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"

namespace qm {

std::string_view Trap::StateName(TrapState s) {
    switch (s) {
        case TrapState::IDLE: return "IDLE";
        case TrapState::PRE_ON: return "PRE_ON";
        case TrapState::ON: return "ON";
        case TrapState::OFF: return "OFF";
        case TrapState::OUT_OF_USE: return "OUT_OF_USE";
    }
    return "IDLE";
}

Trap::Trap() {
    // The names must match StateName, which the loop looks routines up by. The methods are
    // virtual, so a pointer taken here still runs a derived trap's override.
    RegisterRoutine("IDLE", &Trap::IDLE);
    RegisterRoutine("PRE_ON", &Trap::PRE_ON);
    RegisterRoutine("ON", &Trap::ON);
    RegisterRoutine("OFF", &Trap::OFF);
    RegisterRoutine("OUT_OF_USE", &Trap::OUT_OF_USE);
    RegisterMethod("Play", &Trap::Play);
}

void Trap::StartFCM() {
    // A trap whose record is missing would read no times and switch every frame: it rests.
    if (!_trapData) return;
    StartCoroutine(IEStartFCM());
}

platform::Routine Trap::IEStartFCM() {
    if (!StageManager::_this) {
        co_yield nullptr;
        co_return;
    }
    while (true) {
        StageManager* sm = StageManager::_this.get();
        if (!sm) co_return;
        if (sm->_bStageStart) break;
        co_yield nullptr;
    }
    while (true) {
        platform::Coroutine state = StartCoroutine(StateName(_eTrapState));
        // A state routine that ended without waiting must not spin the loop within one frame.
        if (state.done())
            co_yield nullptr;
        else
            co_yield state;
    }
}

platform::Routine Trap::ON() { co_yield nullptr; }
platform::Routine Trap::OFF() { co_yield nullptr; }
platform::Routine Trap::PRE_ON() { co_yield nullptr; }
platform::Routine Trap::IDLE() { co_yield nullptr; }
platform::Routine Trap::OUT_OF_USE() { co_yield nullptr; }

bool Trap::LookUpRecord() {
    if (_trapData) return true;
    const TrapDataManager* data = TrapDataManager::_this.get();
    if (const TrapData* d = data ? data->GetTrapData(_iTrapNo) : nullptr) {
        // A copy, so later edits to the manager's list do not reach this trap. After a failed
        // lookup it stays empty, and the next call searches again.
        _trapData = *d;
        return true;
    }
    platform::LogError("trap {} names no trap record {}", gameObject()->name(), _iTrapNo);
    return false;
}

void Trap::SetCollider(bool on) {
    if (auto* c = _col.get()) c->SetEnabled(on);
}

void Trap::Trigger(std::string_view name) {
    if (auto* a = _anim.get()) a->SetTrigger(name);
}

void Trap::TraceState(TrapState s) const {
    battle::Trace(world(), fmt::format("trap: {} {}", gameObject()->name(), StateName(s)));
}

// A wait of 0.3 s with 0.1 s frames yields three times; a wait of 0 ends without yielding at all.
platform::Routine Trap::Wait(float seconds) {
    // The tolerance keeps a sum of frame times that falls a rounding short from costing a frame.
    for (float clock = 0; clock < seconds - 1e-4f; clock += platform::Time::deltaTime()) co_yield nullptr;
}

}  // namespace qm
