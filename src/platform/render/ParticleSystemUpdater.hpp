#pragma once
// Advances the World's playing particle systems once per frame, after LateUpdate.
#include <vector>

#include "platform/core/Ref.hpp"
#include "platform/core/World.hpp"

namespace platform {

class ParticleSystem;

class ParticleSystemUpdater : public WorldSystem {
public:
    explicit ParticleSystemUpdater(World& world) : world_(&world) {}
    void OnPhase(Phase phase) override;
    SystemOrder order() const override { return SystemOrder::Particles; }
    std::uint32_t phases() const override { return PhaseBit(Phase::AfterLateUpdate); }
    void Add(ParticleSystem* p);

private:
    World* world_;
    std::vector<Ref<ParticleSystem>> systems_;
};

}  // namespace platform
