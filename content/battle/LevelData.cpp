/*
 * Turns the text of a level file into a LevelData and checks that its rooms can be played.
 * ParseLevel walks the JSON from level to blocks to rooms; the small readers below it throw on a
 * bad value, Room adds the room's name to the message, and ParseLevel turns the exception into an
 * empty result. CheckLevel then works on the parsed data alone and gathers messages instead of
 * throwing. Its optional walk from start to gate relies on the checks made before it: the room
 * must have a floor, and its span must be bounded.
 */
#include "content/battle/LevelData.hpp"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <deque>

#include "platform/io/Json.hpp"

namespace content::battle {

namespace {

using platform::Json;

// A number a float holds (a double beyond its range would convert with undefined behaviour).
float Float(const Json& j, const char* what) {
    if (!j.is_number()) throw std::runtime_error(fmt::format("{} is not a number", what));
    const double v = j.get<double>();
    // 1e39 is finite as a double but above the largest float, about 3.4e38, so it is refused
    // before the cast.
    if (!std::isfinite(v) || std::abs(v) > 3.0e38) throw std::runtime_error(fmt::format("{} is beyond the numbers a position holds", what));
    return static_cast<float>(v);
}

// A whole number an int holds.
int Int(const Json& j, const char* what) {
    if (!j.is_number_integer()) throw std::runtime_error(fmt::format("{} is not a whole number", what));
    // Unsigned values are tested before the signed read, because a huge one would wrap:
    // 18446744073709551615 read as int64 is -1 and would pass the range check below.
    if (j.is_number_unsigned() && j.get<std::uint64_t>() > 2147483647u)
        throw std::runtime_error(fmt::format("{} is out of range", what));
    const auto v = j.get<std::int64_t>();
    if (v < -2147483647 || v > 2147483647)
        throw std::runtime_error(fmt::format("{} is out of range", what));
    return static_cast<int>(v);
}

platform::Vector3 Vec(const Json& j, const char* what) {
    if (!j.is_array() || j.size() != 3) throw std::runtime_error(fmt::format("{} is not [x, y, z]", what));
    platform::Vector3 v{Float(j[0], what), Float(j[1], what), Float(j[2], what)};
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
        throw std::runtime_error(fmt::format("{} is beyond the numbers a position holds", what));
    return v;
}

// Alpha has no default, so three entries are refused. The components are not clamped to the range
// 0 to 1.
platform::Color Col(const Json& j, const char* what) {
    if (!j.is_array() || j.size() != 4) throw std::runtime_error(fmt::format("{} is not [r, g, b, a]", what));
    return {Float(j[0], what), Float(j[1], what), Float(j[2], what), Float(j[3], what)};
}

// The size is the full extent on each axis, not half of it; Blocked halves it. A zero or negative
// side on any axis is refused, so later code can count on a real volume.
LevelBox Box(const Json& j, const char* what) {
    LevelBox b;
    b.center = Vec(j.at("center"), what);
    b.size = Vec(j.at("size"), what);
    if (b.size.x <= 0 || b.size.y <= 0 || b.size.z <= 0)
        throw std::runtime_error(fmt::format("{} has no size", what));
    return b;
}

LevelRoom Room(const Json& j) {
    LevelRoom r;
    // Read outside the try block so that the handler below can put the name in its message. A room
    // without a name throws straight to ParseLevel, with no room prefix.
    r.name = j.at("name").get<std::string>();
    try {
        r.kind = j.value("kind", std::string("Annihilation"));
        if (r.kind != "Annihilation" && r.kind != "TimeAttack")
            throw std::runtime_error("unknown kind " + r.kind);
        // Difficulty and map number are optional for either kind and fall back to 0, but a value
        // that is present must be a whole number.
        r.difficulty = j.contains("difficulty") ? Int(j.at("difficulty"), "difficulty") : 0;
        r.mapNo = j.contains("mapNo") ? Int(j.at("mapNo"), "mapNo") : 0;
        r.origin = Vec(j.at("origin"), "origin");
        for (const auto& f : j.at("floors")) {
            if (!f.is_array() || f.size() != 4)
                throw std::runtime_error("a floor is not [minX, minZ, maxX, maxZ]");
            LevelFloor floor{Float(f[0], "a floor"), Float(f[1], "a floor"), Float(f[2], "a floor"), Float(f[3], "a floor")};
            for (float v : {floor.minX, floor.minZ, floor.maxX, floor.maxZ})
                if (!std::isfinite(v)) throw std::runtime_error("a floor is beyond the numbers a position holds");
            // Corners given in the wrong order are refused just like a floor without area: [4, 0,
            // 2, 5] has maxX 2 below minX 4.
            if (floor.maxX <= floor.minX || floor.maxZ <= floor.minZ)
                throw std::runtime_error("a floor is empty");
            r.floors.push_back(floor);
        }
        // Walls and buildings may be left out, while floors and points must be present. An empty
        // floors or points array still parses; CheckLevel reports it.
        for (const auto& w : j.value("walls", Json::array())) r.walls.push_back(Box(w, "a wall"));
        for (const auto& b : j.value("buildings", Json::array())) r.buildings.push_back(Box(b, "a building"));
        r.start = Vec(j.at("start"), "start");
        r.gate = Vec(j.at("gate"), "gate");
        for (const auto& p : j.at("points")) {
            LevelPoint point{Int(p.at("type"), "a point's type"), Vec(p.at("pos"), "a point"),
                             p.contains("radius") ? Float(p.at("radius"), "a point's radius") : 1.0f};
            if (point.type < 0 || point.type > 3) throw std::runtime_error("a point's type is not 0 to 3");
            r.points.push_back(point);
        }
        r.offsetBox = Box(j.at("offsetBox"), "the camera box");
    } catch (const std::exception& e) {
        throw std::runtime_error(fmt::format("room \"{}\": {}", r.name, e.what()));
    }
    return r;
}

// The edges count as floor, so two floors that share an edge leave no gap between them.
bool OnFloor(const LevelRoom& r, float x, float z) {
    for (const auto& f : r.floors)
        if (x >= f.minX && x <= f.maxX && z >= f.minZ && z <= f.maxZ) return true;
    return false;
}

// Only the centre has to be on a floor; the radius widens walls and buildings alone. With a wall
// centred at x 4, 1 wide, and radius 0.5, x is blocked strictly between 3 and 5, so standing at
// exactly 3 is free. Height is ignored.
bool Blocked(const LevelRoom& r, float x, float z, float radius) {
    if (!OnFloor(r, x, z)) return true;
    auto inside = [&](const LevelBox& b) {
        return std::abs(x - b.center.x) < b.size.x / 2 + radius &&
               std::abs(z - b.center.z) < b.size.z / 2 + radius;
    };
    for (const auto& w : r.walls)
        if (inside(w)) return true;
    for (const auto& b : r.buildings)
        if (inside(b)) return true;
    return false;
}

// Longest side of a room's floor that the walk accepts. At 0.25 between nodes, 1000 gives 4001
// nodes a side, about 16 million bytes of visited flags.
constexpr float kMaxRoomSpan = 1000;

// A walk over a grid of the room's floor, 8 neighbours, cells clear of walls by the radius.
bool Reachable(const LevelRoom& r, float radius) {
    constexpr float kCell = 0.25f;
    float minX = 1e9f, minZ = 1e9f, maxX = -1e9f, maxZ = -1e9f;
    for (const auto& f : r.floors) {
        minX = std::min(minX, f.minX), minZ = std::min(minZ, f.minZ);
        maxX = std::max(maxX, f.maxX), maxZ = std::max(maxZ, f.maxZ);
    }
    // The extra node puts one on both edges: a floor from 0 to 10 has 40 steps and 41 nodes. The
    // caller must have ruled out a room with no floor, whose untouched bounds would make these
    // counts negative.
    const int nx = static_cast<int>((maxX - minX) / kCell) + 1,
              nz = static_cast<int>((maxZ - minZ) / kCell) + 1;
    // Start and gate snap to the nearest node: 3.1 from the low edge is 12.4 steps, which becomes
    // node 12 at 3.0. It is that node, not the exact point, that must be free.
    auto cellOf = [&](float v, float lo) { return static_cast<int>(std::lround((v - lo) / kCell)); };
    const int sx = cellOf(r.start.x, minX), sz = cellOf(r.start.z, minZ);
    const int gx = cellOf(r.gate.x, minX), gz = cellOf(r.gate.z, minZ);
    auto free = [&](int ix, int iz) {
        return ix >= 0 && iz >= 0 && ix < nx && iz < nz &&
               !Blocked(r, minX + static_cast<float>(ix) * kCell, minZ + static_cast<float>(iz) * kCell,
                        radius);
    };
    if (!free(sx, sz) || !free(gx, gz)) return false;
    std::vector<char> seen(static_cast<size_t>(nx) * nz, 0);
    std::deque<std::pair<int, int>> open{{sx, sz}};
    // Nodes are marked when queued, not when taken out, so none enters the queue twice. The flags
    // are stored row by row, z times nx plus x.
    seen[static_cast<size_t>(sz) * nx + sx] = 1;
    while (!open.empty()) {
        auto [x, z] = open.front();
        open.pop_front();
        if (x == gx && z == gz) return true;
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                const int ax = x + dx, az = z + dz;
                // The free test must come before the visited lookup, since it rejects neighbours
                // outside the grid that would index beyond the flags.
                if ((dx || dz) && free(ax, az) && !seen[static_cast<size_t>(az) * nx + ax]) {
                    seen[static_cast<size_t>(az) * nx + ax] = 1;
                    open.emplace_back(ax, az);
                }
            }
    }
    return false;
}

}  // namespace

// Blocks without rooms add nothing, so a level made only of empty blocks counts as 0 and
// CheckLevel reports it as having no room.
size_t LevelData::RoomCount() const {
    size_t n = 0;
    for (const auto& b : blocks) n += b.size();
    return n;
}

std::optional<LevelData> ParseLevel(std::string_view text, std::string* error) {
    auto j = platform::ParseJson(text, error);
    if (!j) return std::nullopt;
    // Errors from the JSON library and from the readers above both derive from std::exception, so
    // one handler covers them. The level is local, so a fault in the last room discards the rooms
    // already read.
    try {
        LevelData level;
        level.scene = j->at("scene").get<std::string>();
        level.random = j->value("random", false);
        // Without these keys the colours keep the defaults of LevelData.
        if (j->contains("ambient")) level.ambient = Col(j->at("ambient"), "ambient");
        if (j->contains("ambientHell")) level.ambientHell = Col(j->at("ambientHell"), "ambientHell");
        for (const auto& block : j->at("blocks")) {
            std::vector<LevelRoom> rooms;
            for (const auto& room : block.at("rooms")) rooms.push_back(Room(room));
            level.blocks.push_back(std::move(rooms));
        }
        return level;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

// Goes on after a fault, so one call reports all it can find in every room. An empty result means
// the level passed.
std::vector<std::string> CheckLevel(const LevelData& level, float agentRadius, bool reachability) {
    std::vector<std::string> faults;
    auto fault = [&](const LevelRoom& r, const std::string& what) {
        faults.push_back(fmt::format("level {} room \"{}\": {}", level.scene, r.name, what));
    };
    if (level.RoomCount() == 0) faults.push_back(fmt::format("level {}: no room", level.scene));
    for (const auto& block : level.blocks)
        for (const auto& r : block) {
            if (r.floors.empty()) fault(r, "no floor");
            bool ordinary = false;
            for (const auto& p : r.points) {
                ordinary = ordinary || p.type == 0;
                if (!OnFloor(r, p.pos.x, p.pos.z))
                    fault(r, fmt::format("a type-{} point is off the floor", p.type));
            }
            if (!ordinary) fault(r, "no type-0 spawn point");
            if (!OnFloor(r, r.start.x, r.start.z)) fault(r, "the start point is off the floor");
            if (!OnFloor(r, r.gate.x, r.gate.z)) fault(r, "the gate is off the floor");
            float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
            // The first floor sets the bounds and later ones widen them. A room with no floor
            // keeps a span of 0 and passes the size test, which is why the walk below asks for
            // floors again.
            for (std::size_t i = 0; i < r.floors.size(); ++i) {
                const LevelFloor& f = r.floors[i];
                minX = i ? std::min(minX, f.minX) : f.minX, minZ = i ? std::min(minZ, f.minZ) : f.minZ;
                maxX = i ? std::max(maxX, f.maxX) : f.maxX, maxZ = i ? std::max(maxZ, f.maxZ) : f.maxZ;
            }
            // The walk's grid would not fit in memory; no room is this large.
            if (maxX - minX > kMaxRoomSpan || maxZ - minZ > kMaxRoomSpan)
                fault(r, fmt::format("the floor spans more than {} m", kMaxRoomSpan));
            else if (reachability && !r.floors.empty() && !Reachable(r, agentRadius))
                fault(r, "the gate cannot be reached from the start");
        }
    return faults;
}

}  // namespace content::battle
