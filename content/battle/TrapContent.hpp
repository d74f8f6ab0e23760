#pragma once
// Room traps: the level's trap records (TrapDataManager), the trap objects of each kind, the
// traps placed in the chapter rooms, and a fixture level with one of every kind.
#include <string>
#include <vector>

#include "enemy_projectiles/TrapData.hpp"
#include "platform/core/Math.hpp"

namespace platform {
class GameObject;
class Transform;
class World;
}  // namespace platform

namespace qm {
class StageManager;
}

namespace content::battle {

// Record numbers of the shipped traps.
inline constexpr int kTrapTimed = 1, kTrapFlame = 2, kTrapSnare = 3, kTrapMush = 4, kTrapGate = 5, kTrapFixed = 6;
// Scene name of the fixture level.
inline constexpr const char* kTrapFixtureScene = "Level_TrapFixture";

// The records every level's TrapDataManager holds.
const std::vector<qm::TrapData>& TrapRecords();

// SCORPION_TAIL: a tail that stands in the room; nothing starts its state loop.
enum class TrapKind { TIMED, FLAME, SNARE, MUSH, GATE_PAIR, FIXED, REVEAL, SCORPION_TAIL };
// One trap of a room, in room-local coordinates; the triggered kinds get their plate at `plate`,
// a gate pair its second gate there.
struct TrapPlacement {
    TrapKind kind = TrapKind::TIMED;
    platform::Vector3 pos{0, 0, 0};
    platform::Vector3 plate{0, 0, 0};
};

// The traps of a level's rooms, by room name (none for most rooms).
const std::vector<TrapPlacement>& RoomTraps(const std::string& scene, const std::string& room);
// Builds the traps of one room under a "Traps" object (with its TrapManager) of the room.
platform::GameObject* BuildRoomTraps(platform::World& world, platform::Transform* room,
                                     const std::vector<TrapPlacement>& traps);
// The level's TrapDataManager and the traps of its rooms; called when a level scene is built.
void AddLevelTraps(platform::World& world, const std::string& scene, qm::StageManager* stages);
// The fixture level: one room with a timed trap, a flame jet, a snare and a mushroom on plates,
// a pair of switch gates, a fixed trap and a reveal area.
void BuildTrapFixtureLevel(platform::World& world);
// Registers the fixture level's scene.
void RegisterTrapContent(platform::World& world);

}  // namespace content::battle
