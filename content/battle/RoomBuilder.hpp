#pragma once
// The one room builder: from a level's data it makes the level scene's objects (the stage
// manager with its lights and blocks, each room with its floor, walls, buildings, start point,
// gate, spawn points and camera box), their colliders, layers and tags, and the navigation mesh
// of the same geometry.
#include <string>

#include "content/battle/LevelData.hpp"

namespace platform {
class NavMeshGeometry;
class World;
}  // namespace platform

namespace qm {
class StageManager;
}

namespace content::battle {

// Builds the level in the current scene; the geometry of every room is added to `nav`.
qm::StageManager* BuildLevel(platform::World& world, const LevelData& level, platform::NavMeshGeometry& nav);

// Loads "Levels/<scene>.json" from the packaged data, builds it and its navigation mesh. False,
// with the reason reported as a content fault, when the file is missing, malformed or fails
// CheckLevel's structural checks (the reachability walk is the content tests').
bool BuildLevelScene(platform::World& world, const std::string& scene);

// The level's data as packaged; none (with the reason) when missing or malformed.
std::optional<LevelData> LoadLevel(platform::World& world, const std::string& scene, std::string* error);

}  // namespace content::battle
