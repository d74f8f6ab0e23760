#pragma once
// The data of a level scene: blocks of rooms, each room its floors, walls, buildings, start
// point, gate, spawn points and camera box, in room-local coordinates. One file per level
// (content/Levels/<scene>.json, written by tools/gen_levels.py from the stage tables); the room
// builder turns it into the scene objects, colliders and the navigation geometry.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.hpp"

namespace content::battle {

struct LevelBox {
    platform::Vector3 center{0, 0, 0};
    platform::Vector3 size{1, 1, 1};
};

struct LevelPoint {
    int type = 0;  // Stage_Centor spawn type 0-3
    platform::Vector3 pos{0, 0, 0};
    float radius = 1;
};

struct LevelFloor {
    float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
};

struct LevelRoom {
    std::string name;
    std::string kind = "Annihilation";  // or "TimeAttack"
    int difficulty = 0;                 // time attack only
    int mapNo = 0;                      // time attack only
    platform::Vector3 origin{0, 0, 0};
    std::vector<LevelFloor> floors;
    std::vector<LevelBox> walls;
    std::vector<LevelBox> buildings;
    platform::Vector3 start{0, 0, 0};
    platform::Vector3 gate{0, 0, 0};
    std::vector<LevelPoint> points;
    LevelBox offsetBox;
};

struct LevelData {
    std::string scene;
    bool random = false;
    platform::Color ambient{0.5f, 0.5f, 0.5f, 1};
    platform::Color ambientHell{0.6f, 0.2f, 0.2f, 1};
    std::vector<std::vector<LevelRoom>> blocks;

    size_t RoomCount() const;
};

// Parses a level file; none (with the reason, naming the room) on malformed data.
std::optional<LevelData> ParseLevel(std::string_view text, std::string* error);

// What a playable room needs: a start point and a gate on its floor, at least one type-0 spawn
// point, every point on the floor, and a walk from the start to the gate that keeps an agent's
// radius from walls and buildings. One message per fault, naming level and room.
// With `reachability` off it skips the walk from start to gate (a flood fill of every room: the
// content tests' to run, too dear for every load).
std::vector<std::string> CheckLevel(const LevelData& level, float agentRadius = 0.5f, bool reachability = true);

}  // namespace content::battle
