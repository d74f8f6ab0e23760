#pragma once
// The World's collision world (a module: world.Get<PhysicsWorld>()).
//
// Trigger calls (Collider.hpp gives the pairing rule) are made only at delivery points:
// - every fixed step (Phase::FixedStep, after FixedUpdate): each enabled collider's pose is
//   read from its transform, the overlapping pairs are found, then OnTriggerEnter goes to a
//   pair that began to overlap, Stay to one that still does, Exit to one that stopped;
// - in a frame without a fixed step (Phase::NoFixedStep, where the fixed steps would have
//   run, before Update), the same detection with enters and exits but no stays, so a collider
//   live from one frame's Update to the next is met at any frame rate and time scale, and
//   stays still come once per fixed step;
// - at the end of the frame (Phase::FrameEnd, before deferred destroys), exits only.
// Within a point, calls go in the order the pairs' colliders were enabled, after the
// detection has finished, so a callback may move, disable, destroy or create colliders; a
// pair whose collider was switched off before its turn gets no further call.
//
// No call is ever made from inside SetActive, SetEnabled, Destroy or DestroyImmediate. A
// collider that is disabled or whose object is deactivated ends its pairs silently; each
// pair that had its enter gets its exit at the next delivery point (at the latest the end of
// the frame), on the objects still active then: the other object, and its own when only the
// collider was switched off. An object queued for destruction ends its pairs at the end of
// its frame, while its colliders still exist: the other objects hear the exit, it does not.
// An exit whose other collider no longer exists is not sent (a collider destroyed on its own,
// or with DestroyImmediate, leaves the other object no exit). Exits caused by a delivery's
// calls come in the same point, after the calls already due.
//
// Colliders pair only across bodies (an object and the objects below it are one, unless a
// Rigidbody below starts another; Rigidbody.hpp), and never on two layers set to ignore each
// other.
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

    // The layer collision matrix: colliders on layers set to ignore each other never pair
    // (queries still meet them; they filter by mask). Every pair of layers collides at first.
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;

    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers);
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       int layerMask, QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask,
                                         QueryTriggerInteraction triggers);

    int colliderCount() const;
    // Pairs currently reported as overlapping.
    int contactCount() const;
    // Pairs whose bounds overlap and whose layers meet (what each step tests closely).
    int broadphasePairCount() const;

private:
    friend class Collider;
    void Add(Collider* c);
    void Remove(Collider* c);
    void Touch(Collider* c);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
