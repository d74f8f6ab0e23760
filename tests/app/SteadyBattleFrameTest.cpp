// A steady battle frame of a chapter allocates (almost) nothing: the unattended player plays
// chapter 5 into its fourth room, and the steady frames of rooms 3 and 4 (the pools filled by
// the rooms before) step without a heap allocation, but for a few that are left (a hit of a
// relic's status effect makes its value list; a list or pool at a new high-water mark grows):
// at most 2 % of them, none with more than 4. Steady: the battle goes on as it was; no event
// of the trace (a spawn, a kill, a state change, a shot's end), no press or release of the
// input (the joystick's drag goes on), no object made and no enemy taken from its pool (a spawn), and the
// player not in the blink that follows a hit. Its
// own program: it counts every allocation through a replaced global operator new
// (support/AllocationCount.cpp).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <ostream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "app/Player.hpp"
#include "battle/Player.hpp"
#include "battle/PlayerManager.hpp"
#include "enemies/EnemyManager.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/InputQueue.hpp"
#include "support/AllocationCount.hpp"

namespace {

namespace fs = std::filesystem;

// Drops the trace: writing it must not count.
struct Discard : std::streambuf {
    int overflow(int ch) override { return ch; }
};

// A press, release, tap or key due in the coming frame (a drag is the steady joystick).
bool InputEventComing(platform::World& w) {
    const std::int64_t next = w.time().frameCount + 1;
    for (const platform::InputEvent& e : w.Get<platform::InputQueue>().queued()) {
        if (e.kind == platform::InputEvent::Kind::PointerDrag) continue;
        if ((e.frame < 0 && e.time < 0) || e.frame == next || (e.frame < 0 && e.time <= w.time().unscaledTime + 0.1))
            return true;
    }
    return false;
}

// Objects of the loaded scenes and the enemies in play: a frame that changes either spawned,
// grew a pool or took an enemy from one.
std::size_t ObjectCount(const platform::World& w) {
    std::size_t n = 0;
    w.ForEachObject([&n](platform::GameObject*) { ++n; });
    const qm::EnemyManager* enemies = qm::EnemyManager::_this.get();
    return n * 4096 + (enemies ? enemies->GetEnemyList_InUse().size() : 0);
}

bool PlayerBlinking() {
    const qm::PlayerManager* players = qm::PlayerManager::_this.get();
    const qm::Player* p = players ? players->GetPlayer() : nullptr;
    return p && p->IsInvincible();
}

struct Frame {
    std::int64_t frame;
    std::uint64_t allocations;
};

TEST(SteadyBattleFrame, AllocatesNothing) {
    const fs::path persistent = fs::temp_directory_path() / ("qm_steady_battle_" + std::to_string(::getpid()));
    fs::remove_all(persistent);
    app::PlayerOptions o;
    o.dataFolder = (fs::path(QM_SOURCE_DIR) / "content").string();
    o.persistentFolder = persistent.string();
    o.mode = "GAME_SCENE";
    o.chapter = 5;
    o.autoplay = true;
    o.frames = 40000;  // a bound: the run stops once room 4 is cleared

    std::uint64_t before = 0;
    size_t linesBefore = 0;
    int room = 0;          // the room under way (0 between rooms)
    int roomsPlayed = 0;
    bool done = false;
    std::int64_t steadyFrames = 0;
    std::vector<Frame> allocating;
    bool eventful = false;
    std::size_t objectsBefore = 0;
    std::map<std::string, int> stacks;  // where the first allocation of a steady frame came from
    o.beforeStep = [&] {
        platform::World* w = platform::World::current();
        linesBefore = w->trace().lines().size();
        eventful = InputEventComing(*w) || PlayerBlinking();
        objectsBefore = ObjectCount(*w);
        before = qm::test::Allocations();
        qm::test::ArmFirstAllocation();
    };
    o.afterStep = [&] {
        const std::uint64_t made = qm::test::Allocations() - before;
        qm::test::DisarmFirstAllocation();
        platform::World* w = platform::World::current();
        const auto& lines = w->trace().lines();
        if (lines.size() == linesBefore) {
            if (room >= 3 && !eventful && !PlayerBlinking() && ObjectCount(*w) == objectsBefore) {
                ++steadyFrames;
                if (made > 0) {
                    allocating.push_back({w->time().frameCount, made});
                    ++stacks[qm::test::Where()];
                }
            }
            return;
        }
        for (size_t i = linesBefore; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            if (auto at = line.find("] battle: room "); at != std::string::npos) {
                const int n = std::atoi(line.c_str() + at + 15);
                if (line.find(" entered (") != std::string::npos) room = n;
                if (line.find(" cleared") != std::string::npos) {
                    room = 0;
                    roomsPlayed = n;
                }
            }
        }
        if (roomsPlayed >= 4 && !done) {
            done = true;
            w->Quit();
        }
    };
    Discard discard;
    std::ostream out(&discard);
    const app::PlayerResult r = app::RunPlayer(o, out);
    fs::remove_all(persistent);
    ASSERT_EQ(r.exitCode, 0);
    ASSERT_TRUE(done) << "the run did not clear room 4";
    EXPECT_GT(steadyFrames, 1000);
    std::string where;
    std::uint64_t most = 0;
    for (size_t i = 0; i < allocating.size(); ++i) {
        most = std::max(most, allocating[i].allocations);
        if (i < 20)
            where += " frame " + std::to_string(allocating[i].frame) + ": " + std::to_string(allocating[i].allocations);
    }
    const std::string what = std::to_string(allocating.size()) + " of " + std::to_string(steadyFrames) +
                             " steady frames allocated:" + where;
    // Where each frame's first allocation came from, the most frequent first.
    std::vector<std::pair<int, std::string>> sites;
    for (const auto& [stack, count] : stacks) sites.emplace_back(count, stack);
    std::sort(sites.begin(), sites.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::string at;
    for (size_t i = 0; i < sites.size() && i < 3; ++i)
        at += "\n" + std::to_string(sites[i].first) + " frames first allocated at\n" + sites[i].second;
    EXPECT_LE(allocating.size() * 50, static_cast<size_t>(steadyFrames)) << what << at;
    EXPECT_LE(most, 4u) << what << at;
}

}  // namespace
