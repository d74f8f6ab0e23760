#pragma once
// Navigation queries and the build of the current World's navigation mesh (one per World;
// a new build replaces the last and re-places agents and obstacles on it).
#include <string>
#include <vector>

#include "platform/core/Math.hpp"

namespace platform {

class NavMeshGeometry;

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;  // the walkable area keeps this far from walls
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;  // degrees
    float cellSize = 0.15f;
    float cellHeight = 0.1f;
    int tileSize = 64;  // cells per tile side; obstacles rebuild only the tiles they touch
    int maxObstacles = 256;
    int maxAgents = 512;
};

struct NavMeshHit {
    bool hit = false;
    Vector3 position{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;
};

namespace NavMesh {

inline constexpr int AllAreas = -1;

// Builds the current World's mesh; false (with an error logged, the old mesh kept) on
// empty or unusable geometry.
bool Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings = {});

// Walks the mesh surface from `source` towards `target` (in plan view). True, with the
// point where the walk stops, when an edge of the walkable area is met before `target`,
// or when `source` is not over the walkable area (then at `source`, distance 0). False,
// with `target` as the position, when the walk is unobstructed.
bool Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit, int areaMask = AllAreas);

// The nearest point of the mesh within maxDistance of `position`.
bool SamplePosition(const Vector3& position, NavMeshHit& hit, float maxDistance, int areaMask = AllAreas);

// The nearest walkable point for an agent of `radius`: the nearest mesh point, moved off the
// edges of the walkable area until `radius` of floor is clear around it (as clear as it gets
// where the area is narrower), within maxDistance of `position`.
// The corners of the walkable path between two points (each snapped to the mesh), first at
// the source, last at the reachable end nearest the target; false (and none) with no path.
bool CalculatePath(const Vector3& source, const Vector3& target, std::vector<Vector3>& corners);

bool SampleClearPosition(const Vector3& position, float radius, NavMeshHit& hit, float maxDistance = 1000.0f,
                         int areaMask = AllAreas);

}  // namespace NavMesh
}  // namespace platform
