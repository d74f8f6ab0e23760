#pragma once
// Advances the World's playing audio sources at the start of each frame by the frame's
// real time, unless the listener is paused.
#include <vector>

#include "platform/core/Ref.hpp"
#include "platform/core/World.hpp"

namespace platform {

class AudioSource;

class AudioSystem : public WorldSystem {
public:
    explicit AudioSystem(World& world) : world_(&world) {}
    void OnPhase(Phase phase) override;
    SystemOrder order() const override { return SystemOrder::Audio; }
    std::uint32_t phases() const override { return PhaseBit(Phase::FrameStart); }
    void Add(AudioSource* s);

    // Holds every source that does not ignore the pause.
    bool listenerPaused() const { return paused_; }
    void SetListenerPaused(bool paused) { paused_ = paused; }

private:
    World* world_;
    std::vector<Ref<AudioSource>> sources_;
    bool paused_ = false;
};

}  // namespace platform
