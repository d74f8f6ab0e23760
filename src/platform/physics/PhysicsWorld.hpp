#pragma once
// The World's collision world (a module: world.Get<PhysicsWorld>()).
//
// Every fixed step (Phase::FixedStep, after FixedUpdate) it reads each enabled collider's
// pose from its transform, finds the overlapping pairs, then delivers the trigger calls
// (Collider.hpp gives the rule): OnTriggerEnter for a pair that began to overlap, Stay for
// one that still does, Exit for one that stopped, in that order and in the order the
// colliders were enabled. Calls are made only after the detection has finished, so a
// callback may move, disable, destroy or create colliders; a pair whose collider was
// switched off before its turn gets no further call.
//
// A collider that is disabled, destroyed or whose object is deactivated ends its pairs at
// once: each pair that had its enter gets an exit, on the objects still active (the other
// object, and its own when only the collider was switched off). Inside a delivery the exit
// waits until the current call has reached both objects.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/World.hpp"
#include "platform/physics/Physics.hpp"

namespace platform {

class Collider;

class PhysicsWorld : public WorldSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void OnPhase(Phase phase) override;

    SystemOrder order() const override { return SystemOrder::Physics; }

    // One detection and delivery pass, as a fixed step runs it.
    void Simulate();
    // Re-reads every collider's pose from its transform now.
    void SyncTransforms();

    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers);
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       int layerMask, QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask,
                                         QueryTriggerInteraction triggers);

    int colliderCount() const;
    // Pairs currently reported as overlapping.
    int contactCount() const;

private:
    friend class Collider;
    void Add(Collider* c);
    void Remove(Collider* c);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
