/*
 * Forwards navigation calls to the NavMeshWorld of the current World, so callers need no reference
 * to either. The three queries that take an area mask answer a mask of 0 here, without looking at
 * the mesh; other masks are not passed on and so all give the same result.
 */
#include "platform/nav/NavMesh.hpp"

#include <cassert>

#include "platform/core/World.hpp"
#include "platform/nav/NavMeshWorld.hpp"

namespace platform::NavMesh {

namespace {
NavMeshWorld& Current() {
    World* w = World::current();
    // The check vanishes in builds with NDEBUG, so a current World is a precondition of each
    // forwarded call.
    assert(w && "navigation needs a World");
    return w->Get<NavMeshWorld>();
}
}  // namespace

bool Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) {
    return Current().Build(geometry, settings);
}

// One walkable area kind: any mask but 0 covers it.
bool Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit, int areaMask) {
    // With nothing walkable the ray is blocked where it starts: a hit at source, distance 0.
    if (areaMask == 0) {
        hit = NavMeshHit{true, source, {0, 0, 0}, 0};
        return true;
    }
    return Current().Raycast(source, target, hit);
}

bool SamplePosition(const Vector3& position, NavMeshHit& hit, float maxDistance, int areaMask) {
    if (areaMask == 0) {
        hit = NavMeshHit{};
        return false;
    }
    return Current().SamplePosition(position, hit, maxDistance);
}

bool SampleClearPosition(const Vector3& position, float radius, NavMeshHit& hit, float maxDistance, int areaMask) {
    if (areaMask == 0) {
        hit = NavMeshHit{};
        return false;
    }
    return Current().SampleClearPosition(position, radius, hit, maxDistance);
}

bool CalculatePath(const Vector3& source, const Vector3& target, std::vector<Vector3>& corners) {
    return Current().CalculatePath(source, target, corners);
}

}  // namespace platform::NavMesh
