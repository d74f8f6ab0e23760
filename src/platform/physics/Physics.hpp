#pragma once
// Physics queries on the current World's colliders: rays and sphere overlaps, filtered by a
// layer mask. Queries see the colliders' poses as of the start of the current frame phase
// (they are re-read from the transforms once per phase, on the first query).
#include <string>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/physics/Layers.hpp"

namespace platform {

class Collider;
class Transform;

// Whether a query also meets trigger colliders. Triggers are hit unless a query says not.
enum class QueryTriggerInteraction { Collide, Ignore };

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;
    Transform* transform() const;
    // The tag of the hit collider's object ("" when nothing was hit).
    const std::string& tag() const;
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

}  // namespace Physics
}  // namespace platform
