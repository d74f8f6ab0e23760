// A steady battle frame of a chapter allocates nothing: the unattended player plays chapter 5
// into its fourth room, and every frame of rooms 3 and 4 (the pools filled by the rooms before)
// that adds no trace line must step without a heap allocation. Its own program: it counts
// every allocation through a replaced global operator new (support/AllocationCount.cpp).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/Player.hpp"
#include "platform/core/World.hpp"
#include "support/AllocationCount.hpp"

namespace {

namespace fs = std::filesystem;

// Drops the trace: writing it must not count.
struct Discard : std::streambuf {
    int overflow(int ch) override { return ch; }
};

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
    o.beforeStep = [&] {
        linesBefore = platform::World::current()->trace().lines().size();
        before = qm::test::Allocations();
    };
    o.afterStep = [&] {
        const std::uint64_t made = qm::test::Allocations() - before;
        platform::World* w = platform::World::current();
        const auto& lines = w->trace().lines();
        if (lines.size() == linesBefore) {
            if (room >= 3) {
                ++steadyFrames;
                if (made > 0) allocating.push_back({w->time().frameCount, made});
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
    for (size_t i = 0; i < allocating.size() && i < 20; ++i)
        where += " frame " + std::to_string(allocating[i].frame) + ": " + std::to_string(allocating[i].allocations);
    EXPECT_TRUE(allocating.empty()) << allocating.size() << " of " << steadyFrames
                                    << " steady frames allocated:" << where;
}

}  // namespace
