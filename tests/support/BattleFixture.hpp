#pragma once
// A fresh World stepped the way the player steps a battle: 1/60 s frames with the physics'
// 0.02 s fixed step (so some frames hold no fixed step and some hold two), hand-driven clocks,
// a fixed seed, and the errors and warnings of the run collected. Battle tests derive from
// it; a derived SetUp calls BattleFixture::SetUp() first.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Clock.hpp"
#include "platform/core/World.hpp"

namespace qm::test {

struct BattleFixture : ::testing::Test {
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr float kFixedStep = 0.02f;
    static constexpr std::uint32_t kSeed = 12345;

    std::shared_ptr<platform::ManualClock> mono = std::make_shared<platform::ManualClock>(0);
    std::shared_ptr<platform::ManualClock> wall = std::make_shared<platform::ManualClock>(0);
    std::unique_ptr<platform::World> w;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;

    void SetUp() override;
    void TearDown() override;

    // One 1/60 s frame.
    void Frame();
    void Frames(int n);
    // The whole frames that `seconds` of play take (rounded to the nearest frame).
    void Seconds(float seconds);
    static int FramesIn(float seconds);
    // Frames until `done` holds (checked after each frame), at most maxFrames; the frames
    // stepped, or -1 when it never held.
    int FramesUntil(const std::function<bool()>& done, int maxFrames);
    std::int64_t frameCount() const { return w->time().frameCount; }
};

}  // namespace qm::test
