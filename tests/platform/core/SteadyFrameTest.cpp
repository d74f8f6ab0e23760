// A steady battle frame allocates nothing in the engine core. Its own program: it counts
// every allocation through a replaced global operator new (support/AllocationCount.cpp).
#include <gtest/gtest.h>

#include "platform/core/Component.hpp"
#include "platform/core/World.hpp"
#include "support/AllocationCount.hpp"
#include "support/BattleFixture.hpp"


using namespace platform;

namespace {

struct Busy : Component {
    int calls = 0, fixed = 0, updates = 0;
    Busy() {
        RegisterMethod("TickWithAMethodNameLongerThanFifteen", &Busy::Tick);
        RegisterMethod("Tick", &Busy::Tick);
    }
    void Start() override {
        InvokeRepeating("TickWithAMethodNameLongerThanFifteen", 0.05f, 0.1f);
        StartCoroutine(Every(this));
        StartCoroutine(Fixed(this));
    }
    void Update() override {
        ++updates;
        Invoke("Tick", 0);  // a one-shot call made every frame
    }
    void Tick() { ++calls; }
    static Routine Every(Busy* self) {
        for (;;) {
            co_yield WaitForSeconds{0.05f};
            co_yield nullptr;
            co_yield WaitForEndOfFrame{};
            ++self->updates;
        }
    }
    static Routine Fixed(Busy* self) {
        for (;;) {
            co_yield WaitForFixedUpdate{};
            ++self->fixed;
        }
    }
};

using SteadyFrame = qm::test::BattleFixture;

TEST_F(SteadyFrame, AllocatesNothing) {
    std::vector<Busy*> busy;
    for (int i = 0; i < 50; ++i) busy.push_back(w->CreateObject("busy")->AddComponent<Busy>());
    Frames(30);  // warm up: starts, first calls, lists at their size
    const std::uint64_t before = qm::test::Allocations();
    Frames(120);
    EXPECT_EQ(qm::test::Allocations() - before, 0u);
    EXPECT_GT(busy.front()->calls, 120);
    EXPECT_GT(busy.front()->fixed, 90);
}

}  // namespace
