/*
 * Builds a seeded World on hand-driven clocks for each test; the stepping helpers all go through
 * Frame, so clock and world advance together.
 */
#include "support/BattleFixture.hpp"

#include <cmath>

namespace qm::test {

void BattleFixture::SetUp() {
    platform::WorldOptions o;
    o.seed = kSeed;
    o.monotonic = mono;
    o.wall = wall;
    w = std::make_unique<platform::World>(std::move(o));
    w->SetFixedDeltaTime(kFixedStep);
    w->SetLogSink([this](platform::LogLevel level, std::string_view text) {
        if (level == platform::LogLevel::Error) errors.emplace_back(text);
        if (level == platform::LogLevel::Warning) warnings.emplace_back(text);
    });
}

void BattleFixture::TearDown() { w.reset(); }

void BattleFixture::Frame() {
    // The clock moves first, so code run by the step reads the new time.
    mono->AdvanceSeconds(kFrame);
    w->Step(kFrame);
}

void BattleFixture::Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

// Rounding keeps float error from losing a frame: 0.5 s gives 30.
int BattleFixture::FramesIn(float seconds) { return static_cast<int>(std::lround(seconds / kFrame)); }

void BattleFixture::Seconds(float seconds) { Frames(FramesIn(seconds)); }

int BattleFixture::FramesUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 1; i <= maxFrames; ++i) {
        // A condition that already holds still costs one frame.
        Frame();
        if (done()) return i;
    }
    return -1;
}

}  // namespace qm::test
