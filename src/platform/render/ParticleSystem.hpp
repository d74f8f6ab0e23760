#pragma once
// A particle system as state: playing, emitting, paused or stopped, its clock and its
// emission rate. Nothing is simulated per particle. A system that does not loop stops
// emitting after `duration` and stops playing `startLifetime` later (its last particles
// gone), then runs its stop action. Play and Stop reach the systems below by default.
#include "platform/core/Component.hpp"

namespace platform {

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };
enum class ParticleSystemStopAction { None, Disable, Destroy, Callback };  // Callback: "OnParticleSystemStopped"

class ParticleSystem : public Component {
public:
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10;  // particles per second
    };

    EmissionModule& emission() { return emission_; }
    const EmissionModule& emission() const { return emission_; }

    float duration() const { return duration_; }
    // Refused (with an error) while the system emits or is paused; a stopped one may
    // still be showing its last particles.
    void SetDuration(float seconds);
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 0;
    float simulationSpeed = 1;
    bool useUnscaledTime = false;
    ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    // Removes the particles: a system that no longer emits stops at once.
    void Clear(bool withChildren = true);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const { return state_ == State::Playing && emitting_; }
    bool IsAlive() const { return state_ != State::Stopped; }
    // Seconds into the current cycle.
    float time() const;

    // Advances by `dt` seconds before the simulation speed; ParticleSystemUpdater calls it.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Playing, Paused };
    template <typename F>
    void ForEach(bool withChildren, F&& f);
    void PlaySelf();
    void StopSelf(ParticleSystemStopBehavior behavior);
    void Finish();

    EmissionModule emission_;
    float duration_ = 5;
    State state_ = State::Stopped;
    bool emitting_ = false;
    double time_ = 0;
    double emitEnd_ = 0;
};

}  // namespace platform
