#pragma once
// The World's navigation (a module: world.Get<NavMeshWorld>()): the mesh with its tile
// cache of obstacles, the crowd of agents, and the queries. Each frame at
// Phase::AfterUpdate it re-cuts moved obstacles, follows transforms moved by game code,
// steps the crowd by the scaled frame time (nothing moves at time scale 0) and writes the
// agents' poses back.
#include <memory>
#include <vector>

#include "platform/core/World.hpp"
#include "platform/nav/NavMesh.hpp"

namespace platform {

class NavMeshAgent;
class NavMeshObstacle;
class NavMeshGeometry;

class NavMeshWorld : public WorldSystem {
public:
    explicit NavMeshWorld(World& world);
    ~NavMeshWorld() override;
    NavMeshWorld(const NavMeshWorld&) = delete;
    NavMeshWorld& operator=(const NavMeshWorld&) = delete;

    void OnPhase(Phase phase) override;

    SystemOrder order() const override { return SystemOrder::Navigation; }
    std::uint32_t phases() const override { return PhaseBit(Phase::AfterUpdate); }

    bool Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings = {});
    bool hasMesh() const;
    const NavMeshBuildSettings& settings() const;

    bool Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit) const;
    bool SamplePosition(const Vector3& position, NavMeshHit& hit, float maxDistance) const;
    bool SampleClearPosition(const Vector3& position, float radius, NavMeshHit& hit, float maxDistance) const;
    // The corners of the walkable path from source to target (both snapped to the mesh), the
    // first at source and the last at the reachable end; false with no path.
    bool CalculatePath(const Vector3& source, const Vector3& target, std::vector<Vector3>& corners) const;

    // One crowd step of dt seconds, as the frame runs it.
    void Update(float dt);

    int agentCount() const;
    int carvedObstacleCount() const;

private:
    friend class NavMeshAgent;
    friend class NavMeshObstacle;
    void AddAgent(NavMeshAgent* a);
    void RemoveAgent(NavMeshAgent* a);
    bool SetDestination(NavMeshAgent* a, const Vector3& target);
    void ResetPath(NavMeshAgent* a);
    bool Warp(NavMeshAgent* a, const Vector3& position);
    bool IsOnMesh(const NavMeshAgent* a) const;
    void AddPending(NavMeshAgent* a);
    void DropPending(NavMeshAgent* a);
    void ResolvePending(const NavMeshAgent* a);
    void AddObstacle(NavMeshObstacle* o);
    void RemoveObstacle(NavMeshObstacle* o);
    void ObstacleChanged();

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
