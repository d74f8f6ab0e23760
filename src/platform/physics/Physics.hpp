#pragma once
// Physics queries on the current World's colliders: rays and sphere overlaps, filtered by a
// layer mask. Queries see the colliders' poses as of the start of the current frame phase
// (they are re-read from the transforms once per phase, on the first query).
//
// The raw collider pointers that queries and trigger calls give are valid until the end of
// the frame (until a DestroyImmediate of their object); to keep one longer, keep a handle:
// `RaycastHit::handle()` or `Ref<Collider>(collider)`, which reads empty once it is gone.
#include <string>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/core/Ref.hpp"
#include "platform/physics/Layers.hpp"

namespace platform {

class Collider;
class Transform;

// Whether a query also meets trigger colliders. Triggers are hit unless a query says not.
enum class QueryTriggerInteraction { Collide, Ignore };

struct RaycastHit {
    // Valid until the end of the frame of the query; see handle() to keep it longer.
    Collider* collider = nullptr;
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;
    // The hit collider as a handle, safe to keep across frames (empty once it is destroyed).
    Ref<Collider> handle() const;
    // The hit collider's transform and tag, or null and "" once it is gone; safe on a kept hit.
    Transform* transform() const;
    const std::string& tag() const;

private:
    friend class PhysicsWorld;
    Ref<Collider> handle_;
    bool fromQuery_ = false;
};

namespace Physics {

inline constexpr float kInfinity = 1e30f;

// The first collider along the ray within maxDistance whose layer is in layerMask. A ray
// starting inside a collider does not hit that collider. A zero direction hits nothing.
bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
             int layerMask = LayerMask::kEverything,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity, int layerMask = LayerMask::kEverything,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
             int layerMask = LayerMask::kEverything,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
// Every hit along the ray, nearest first.
std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                                   int layerMask = LayerMask::kEverything,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
// The colliders touching or inside the sphere, in registration order.
std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask = LayerMask::kEverything,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

// The current World's layer collision matrix (PhysicsWorld::IgnoreLayerCollision).
void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
bool GetIgnoreLayerCollision(int layer1, int layer2);

}  // namespace Physics
}  // namespace platform
