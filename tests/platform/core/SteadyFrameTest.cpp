// A steady battle frame allocates nothing in the engine core. Its own program: it counts
// every allocation through a replaced global operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/core/Component.hpp"
#include "platform/core/World.hpp"
#include "support/BattleFixture.hpp"

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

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
    const long before = g_allocations.load();
    Frames(120);
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_GT(busy.front()->calls, 120);
    EXPECT_GT(busy.front()->fixed, 90);
}

}  // namespace
