#pragma once
// Steps every enabled animator of the World once per frame, after the delayed calls.
#include <vector>

#include "platform/core/Ref.hpp"
#include "platform/core/World.hpp"

namespace platform {

class Animator;

class AnimationSystem : public WorldSystem {
public:
    explicit AnimationSystem(World& world) : world_(&world) {}
    void OnPhase(Phase phase) override;
    SystemOrder order() const override { return SystemOrder::Animation; }
    std::uint32_t phases() const override { return PhaseBit(Phase::Animate); }

    void Add(Animator* a);
    void Remove(Animator* a);

private:
    World* world_;
    std::vector<Ref<Animator>> animators_;  // enable order
};

}  // namespace platform
