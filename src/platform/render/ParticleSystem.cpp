/*
 * Drives particle systems as a clock with three states and an emitting flag. PlaySelf starts the
 * clock and enters the system in ParticleSystemUpdater, which calls Advance each frame until the
 * system is stopped. Emission ends through StopSelf or when Advance reaches the duration; the
 * system then plays on for its last particles until Finish resets it and runs the stop action.
 */
#include "platform/render/ParticleSystem.hpp"

#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/render/ParticleSystemUpdater.hpp"

namespace platform {

template <typename F>
void ParticleSystem::ForEach(bool withChildren, F&& f) {
    if (!withChildren) {
        f(this);
        return;
    }
    for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) f(p);
}

void ParticleSystem::SetDuration(float seconds) {
    if (isEmitting() || state_ == State::Paused) {
        LogError("ParticleSystem \"{}\": the duration cannot change while the system plays", name());
        return;
    }
    // The floor keeps the duration above zero, which the fmod in time() relies on.
    duration_ = std::max(0.0001f, seconds);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem* p) { p->PlaySelf(); });
}
void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForEach(withChildren, [behavior](ParticleSystem* p) { p->StopSelf(behavior); });
}
void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem* p) {
        if (p->state_ == State::Playing) p->state_ = State::Paused;
    });
}
void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem* p) {
        // A system that still emits is left alone, and its clock runs on.
        if (p->state_ != State::Stopped && !p->emitting_) p->Finish();
    });
}

void ParticleSystem::PlaySelf() {
    if (!gameObject()->activeInHierarchy()) return;  // an inactive system plays nothing
    // Resuming keeps the clock and the emitting flag. The updater still lists a paused system, so
    // it need not be added again.
    if (state_ == State::Paused) {
        state_ = State::Playing;
        return;
    }
    // A system that plays but no longer emits passes this test and restarts from 0, without the
    // stop action of the earlier run.
    if (state_ == State::Playing && emitting_) return;
    state_ = State::Playing;
    emitting_ = true;
    time_ = 0;
    world().Get<ParticleSystemUpdater>().Add(this);
}

void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
    if (state_ == State::Stopped) return;
    if (emitting_) {
        emitting_ = false;
        // The last particles live on from here: stopped at 3 with a startLifetime of 2, the system
        // finishes at 5.
        emitEnd_ = time_;
    }
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear || startLifetime <= 0) Finish();
}

void ParticleSystem::Finish() {
    // The state is reset before the action runs, so a Play from the callback begins a new run
    // instead of being ignored.
    state_ = State::Stopped;
    emitting_ = false;
    time_ = 0;
    switch (stopAction) {
        case ParticleSystemStopAction::None: break;
        case ParticleSystemStopAction::Disable: gameObject()->SetActive(false); break;
        case ParticleSystemStopAction::Destroy: world().Destroy(gameObject()); break;
        case ParticleSystemStopAction::Callback:
            for (const auto& c : gameObject()->components())
                if (c->alive() && c->methods().Has("OnParticleSystemStopped")) c->CallMethod("OnParticleSystemStopped");
            break;
    }
}

float ParticleSystem::time() const {
    // With a duration of 5, a clock at 12 reads 2 when looping; without looping it stays at 5
    // while the last particles fade.
    if (loop && duration_ > 0) return static_cast<float>(std::fmod(time_, static_cast<double>(duration_)));
    return static_cast<float>(std::min(time_, static_cast<double>(duration_)));
}

void ParticleSystem::Advance(float dt) {
    if (state_ != State::Playing) return;
    time_ += static_cast<double>(dt) * simulationSpeed;
    // The small tolerance lets a sum of frame times that rounds just below the duration still
    // count as reaching it.
    if (emitting_ && !loop && time_ + 1e-6 >= duration_) {
        emitting_ = false;
        // Takes the duration, not the clock, so a long frame that overshoots does not lengthen the
        // tail. The next test can then finish the system in the same call.
        emitEnd_ = duration_;
    }
    if (!emitting_ && time_ + 1e-6 >= emitEnd_ + startLifetime) Finish();
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    // Resets directly instead of calling Finish, so disabling a system does not run its stop
    // action.
    state_ = State::Stopped;
    emitting_ = false;
    time_ = 0;
}

void ParticleSystemUpdater::Add(ParticleSystem* p) {
    for (const auto& r : systems_)
        if (r.get() == p) return;
    systems_.emplace_back(p);
}

void ParticleSystemUpdater::OnPhase(Phase phase) {
    if (phase != Phase::AfterLateUpdate) return;
    const TimeState& t = world_->time();
    // The count is taken first, so systems added during the loop wait for the next frame. Indexing
    // stays valid when such an addition makes the vector reallocate.
    const size_t count = systems_.size();
    for (size_t i = 0; i < count && i < systems_.size(); ++i) {
        ParticleSystem* p = systems_[i].get();
        if (!p || !p->isActiveAndEnabled()) continue;
        p->Advance(p->useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
    }
    // Removal waits until the loop is over so that no entry shifts under the index. Paused systems
    // stay listed.
    std::erase_if(systems_, [](const Ref<ParticleSystem>& r) { return !r || r->isStopped(); });
}

}  // namespace platform
