#pragma once
// A fresh World per test with hand-driven clocks and a fixed seed. The World holds the game's
// state, so the app-wide statics are back at their start values when it goes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/GameDataDefine.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/core/GameState.hpp"
#include "platform/core/Clock.hpp"
#include "platform/core/World.hpp"

namespace qm::test {

struct CoreFixture : ::testing::Test {
    std::shared_ptr<platform::ManualClock> mono = std::make_shared<platform::ManualClock>(0);
    std::shared_ptr<platform::ManualClock> wall = std::make_shared<platform::ManualClock>(0);
    std::unique_ptr<platform::World> w;
    std::vector<std::string> errors;

    void SetUp() override {
        platform::WorldOptions o;
        o.seed = 12345;
        o.monotonic = mono;
        o.wall = wall;
        w = std::make_unique<platform::World>(std::move(o));
        GameState::Attach(*w);
        w->SetLogSink([this](platform::LogLevel level, std::string_view text) {
            if (level == platform::LogLevel::Error) errors.emplace_back(text);
        });
    }
    void TearDown() override { w.reset(); }
    // One frame of dt seconds; the monotonic clock moves with it.
    void Step(float dt = 0.1f) {
        mono->AdvanceSeconds(dt);
        w->Step(dt);
    }
    void Steps(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) Step(dt);
    }
};

}  // namespace qm::test
