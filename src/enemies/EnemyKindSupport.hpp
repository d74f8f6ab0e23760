#pragma once
// Small geometry and navigation helpers shared by the slime kinds.
#include <cmath>

#include "platform/core/Math.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"
#include "platform/nav/NavMesh.hpp"

namespace qm::kinds {

inline float Dt() {
    return platform::Time::deltaTime();
}

// World forward turned by `deg` about the world up axis (0 +z, 90 +x, 180 -z, 270 -x).
inline platform::Vector3 Heading(float deg) {
    return platform::math::AngleAxis(deg, platform::math::kUp) * platform::math::kForward;
}

// `dir` turned by `deg` about `axis`.
inline platform::Vector3 Turned(const platform::Vector3& dir, float deg, const platform::Vector3& axis) {
    return platform::math::AngleAxis(deg, axis) * dir;
}

// A probe is off the walkable area when a mesh ray from it to `depth` units below reports a hit.
inline bool ProbeOffMesh(const platform::Transform* probe, float depth) {
    if (!probe) return false;
    const platform::Vector3 p = probe->position();
    platform::NavMeshHit hit;
    return platform::NavMesh::Raycast(p, p - platform::Vector3(0, depth, 0), hit,
                                      platform::NavMesh::AllAreas);
}

// The yaw of a horizontal direction, 0 <= yaw < 360 (0 toward +z, growing toward +x).
inline float YawOf(const platform::Vector3& d) {
    float yaw = std::atan2(d.x, d.z) * platform::math::kRad2Deg;
    if (yaw < 0) yaw += 360;
    if (yaw >= 360) yaw -= 360;
    return yaw;
}

// Angle k of a fan of n over A degrees (-A/2 + A/(n-d) k, d = 1 below a full circle).
inline float FanAngle(float a, int n, int k) {
    const int d = a < 360 ? 1 : 0;
    const int div = n - d;
    return div > 0 ? -a * 0.5f + a / static_cast<float>(div) * static_cast<float>(k) : 0.0f;
}

}  // namespace qm::kinds
