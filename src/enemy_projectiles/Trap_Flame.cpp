/*
 * Drives a flame by its particle emission rate and its collider. The first enable collects the
 * particle systems and keeps the first one's rate; after that Play sets PRE_ON, and the timed
 * routines move on to ON and back to OFF through SetState. Once the record is found, a later
 * enable skips the set-up and starts the loop from the state it left.
 */
#include "enemy_projectiles/Trap_Flame.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/render/ParticleSystem.hpp"

namespace qm {

namespace {

// Active below the start: every object from the system's up to (not including) the start is shown.
bool ShownBelow(const platform::GameObject* go, const platform::GameObject* start) {
    // The start itself is not tested, because OnEnable has just switched it off.
    for (const platform::Transform* t = go->transform(); t && t->gameObject() != start; t = t->parent())
        if (!t->gameObject()->activeSelf()) return false;
    return true;
}

}  // namespace

void Trap_Flame::OnEnable() {
    if (!_trapData) {
        LookUpRecord();
        platform::ParticleSystem* fire = _outfire.get();
        if (fire) fire->gameObject()->SetActive(false);
        SetCollider(false);
        _arrParticleMainChild.clear();
        if (fire) {
            platform::GameObject* start = fire->gameObject();
            for (platform::ParticleSystem* ps : start->GetComponentsInChildren<platform::ParticleSystem>(true))
                if (ShownBelow(ps->gameObject(), start)) _arrParticleMainChild.emplace_back(ps);
        }
        if (_arrParticleMainChild.empty())
            platform::LogError("flame trap {} has no particle system", gameObject()->name());
        else
            _fOriDuration = _arrParticleMainChild.front()->emission().rateOverTime;
        _eTrapState = TrapState::OFF;
    }
    StartFCM();
}

void Trap_Flame::SetRate(float rate) {
    for (const auto& ref : _arrParticleMainChild)
        if (auto* ps = ref.get()) ps->emission().rateOverTime = rate;
}

void Trap_Flame::SetState(TrapState state) {
    if (state == TrapState::OFF) {
        // A rate of 0 stops new particles but leaves the object active, so those in the air can
        // burn out.
        SetRate(0);
        SetCollider(false);
    } else if (state == TrapState::ON) {
        SetRate(_fOriDuration);
        if (auto* fire = _outfire.get()) fire->gameObject()->SetActive(true);
        SetCollider(true);
    }
    if (state != _eTrapState) TraceState(state);
    _eTrapState = state;
}

platform::Routine Trap_Flame::PRE_ON() {
    co_yield Wait(SignTime());
    SetState(TrapState::ON);
}

platform::Routine Trap_Flame::ON() {
    co_yield Wait(OnTime());
    SetState(TrapState::OFF);
}

// Rests one frame at a time, so the loop soon picks up the state set by Play.
platform::Routine Trap_Flame::OFF() { co_yield nullptr; }

}  // namespace qm
