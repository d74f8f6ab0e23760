/*
 * Tests the frame scheduler: CoroutineManager spreads routines over two MicroCoroutine runners,
 * and StaticCoroutine hosts routines that have no owner of their own. Routines write into a shared
 * log, so the order and frame of each step can be compared as text. Some tests step the world;
 * others call Run on a runner directly, and then the frame number stays at 0. Much of the rest
 * concerns changes made during a pass: adding, removing, deactivating an owner or clearing
 * everything.
 */
#include <gtest/gtest.h>

#include "foundation/core/CoreFixture.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/StaticCoroutine.hpp"
#include "platform/core/GameObject.hpp"

namespace qm::test {
namespace {

using platform::Routine;
using Lines = std::vector<std::string>;

// A routine that notes each of its steps with the frame number.
Routine Counter(Lines* out, std::string name, int steps) {
    // The body runs after the call has returned, so name is taken by value and lives in the
    // routine's frame, while out is a bare pointer to a log that must outlast the routine. With 0
    // steps it ends at its first resume and logs nothing.
    for (int i = 0; i < steps; ++i) {
        out->push_back(name + std::to_string(i) + "@" + std::to_string(platform::Time::frameCount()));
        co_yield platform::WaitForSeconds{10};  // ignored: one step per frame
    }
}

struct SchedulerFixture : CoreFixture {
    CoroutineManager* mgr = nullptr;
    Lines log;
    void SetUp() override {
        CoreFixture::SetUp();
        mgr = w->CreateObject("CoroutineManager")->AddComponent<CoroutineManager>();
    }
};

TEST_F(SchedulerFixture, OneStepPerFrameWhateverIsYielded) {
    ASSERT_EQ(CoroutineManager::_this.get(), mgr);
    mgr->StartUpdateCoroutine(Counter(&log, "a", 3));
    EXPECT_TRUE(log.empty());  // never stepped inside the call
    // Three steps need four passes: the fourth resumes after the last yield, leaves the loop and
    // lets the runner drop the routine.
    Steps(4);
    EXPECT_EQ(log, (Lines{"a0@1", "a1@2", "a2@3"}));
    EXPECT_EQ(mgr->updateMicroCoroutine->CoroutineCount(), 0u);
}

TEST_F(SchedulerFixture, RunnerOneTakesTwentyAndTheRestGoToRunnerTwo) {
    for (int i = 0; i < 19; ++i) mgr->StartUpdateCoroutine(Counter(&log, "x", 100));
    mgr->StartUpdateCoroutine(Counter(&log, "x", 100));
    EXPECT_EQ(mgr->updateMicroCoroutine->CoroutineCount(), 20u);
    mgr->StartUpdateCoroutine(Counter(&log, "short", 1));
    mgr->StartUpdateCoroutine(Counter(&log, "y", 100));
    EXPECT_EQ(mgr->updateMicroCoroutine2->CoroutineCount(), 2u);
    // Runner one drops below 20: the next one goes there again.
    mgr->updateMicroCoroutine->AddCoroutine(Counter(&log, "z", 0));
    Steps(3);
    EXPECT_EQ(mgr->updateMicroCoroutine->CoroutineCount(), 20u);
    EXPECT_EQ(mgr->updateMicroCoroutine2->CoroutineCount(), 1u);
}

TEST_F(SchedulerFixture, OwnerInactiveAfterAStepDropsTheRoutineAndTheNextStillRuns) {
    auto* owner = w->CreateObject("owner");
    // No captures: a coroutine's frame copies its parameters but not the closure, so a routine
    // that outlived the lambda would read dead captures. The other lambdas here pass their data as
    // arguments too.
    auto deactivating = [](Lines* out, platform::GameObject* go) -> Routine {
        out->push_back("d0");
        go->SetActive(false);
        co_yield nullptr;
        out->push_back("d1");  // never reached
    };
    auto* runner = mgr->updateMicroCoroutine.get();
    runner->AddCoroutine(deactivating(&log, owner), owner);
    runner->AddCoroutine(Counter(&log, "n", 2));
    runner->Run();
    EXPECT_EQ(log, (Lines{"d0", "n0@0"}));
    EXPECT_EQ(runner->CoroutineCount(), 1u);
    // The drop happened right after the step that deactivated the owner, so activating it again
    // comes too late and "d1" stays out of the log.
    owner->SetActive(true);  // a dropped routine is never resumed
    runner->Run();
    EXPECT_EQ(log, (Lines{"d0", "n0@0", "n1@0"}));
}

TEST_F(SchedulerFixture, OwnerDestroyedRunsOnAsOwnerless) {
    auto* owner = w->CreateObject("owner");
    mgr->StartUpdateCoroutine(Counter(&log, "o", 3), owner);
    Step();
    // A destroyed owner is not treated like an inactive one: the routine keeps running and logs
    // all three steps.
    w->Destroy(owner);
    Steps(4);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(SchedulerFixture, RoutineRegisteredDuringAPassIsSteppedInThatPass) {
    auto spawner = [](Lines* out, CoroutineManager* m) -> Routine {
        out->push_back("spawner");
        // Runner one has room, so the child joins the very list being walked. The pass must notice
        // growth as it goes; an end fixed at the start would leave the child for the next pass.
        m->StartUpdateCoroutine(Counter(out, "child", 1));
        co_yield nullptr;
    };
    auto* runner = mgr->updateMicroCoroutine.get();
    runner->AddCoroutine(spawner(&log, mgr));
    runner->Run();
    EXPECT_EQ(log, (Lines{"spawner", "child0@0"}));
}

TEST_F(SchedulerFixture, ClearAllDropsEverythingUntilStartCo) {
    mgr->StartUpdateCoroutine(Counter(&log, "a", 10));
    Steps(2);
    int finished = 0;
    mgr->AllRemoveUpdateCoroutine([&] { ++finished; });
    EXPECT_EQ(finished, 1);  // the check completes at once
    // Clearing removes the runners themselves, so a routine started now has nowhere to go until
    // StartCo provides new ones.
    EXPECT_FALSE(mgr->updateMicroCoroutine);
    mgr->StartUpdateCoroutine(Counter(&log, "lost", 3));  // dropped silently
    Steps(3);
    EXPECT_EQ(log, (Lines{"a0@1", "a1@2"}));
    mgr->StartCo();
    mgr->StartUpdateCoroutine(Counter(&log, "b", 1));
    Steps(3);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(log.back().substr(0, 2), "b0");
}

TEST_F(SchedulerFixture, APassWhereManyEndKeepsTheRestInOrder) {
    // Routines of 1, 2, 1, 3, 1 steps; a step of the third removes the fourth by its owner.
    MicroCoroutine runner;
    auto* owner = w->CreateObject("owner");
    auto removing = [](Lines* out, MicroCoroutine* r, platform::GameObject* go) -> Routine {
        out->push_back("r");
        // Removes "c" while the pass is just before it. The walk must neither step "c" nor lose
        // its place and skip "d", which follows.
        r->RemoveCoroutine(go);
        co_yield nullptr;
    };
    runner.AddCoroutine(Counter(&log, "a", 1));
    runner.AddCoroutine(Counter(&log, "b", 2));
    runner.AddCoroutine(removing(&log, &runner, owner));
    runner.AddCoroutine(Counter(&log, "c", 3), owner);
    runner.AddCoroutine(Counter(&log, "d", 1));
    runner.Run();
    EXPECT_EQ(log, (Lines{"a0@0", "b0@0", "r", "d0@0"})) << "the removed one is not stepped";
    log.clear();
    // In this pass "a", the remover and "d" resume and end without logging, so "b1" is the sole
    // entry; "b" itself ends in the third pass.
    runner.Run();
    EXPECT_EQ(log, (Lines{"b1@0"}));
    runner.Run();
    EXPECT_EQ(runner.CoroutineCount(), 0u);
}

TEST_F(SchedulerFixture, ClearFromInsideAStepStopsThePassSafely) {
    auto clearing = [](CoroutineManager* m) -> Routine {
        m->AllRemoveUpdateCoroutine({});
        co_yield nullptr;
    };
    // This routine clears the manager from inside the runner that is stepping it. The pass has to
    // end there: "after", next in line, must not be stepped.
    mgr->StartUpdateCoroutine(clearing(mgr));
    mgr->StartUpdateCoroutine(Counter(&log, "after", 3));
    Steps(3);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(mgr->updateMicroCoroutine);
}

TEST_F(SchedulerFixture, StaticCoroutineKeepsOneHostUntilItsRoutinesEnd) {
    auto body = [](Lines* out, int frames) -> Routine {
        for (int i = 0; i < frames; ++i) co_yield nullptr;
        out->push_back("done" + std::to_string(frames));
    };
    StaticCoroutine::DoCoroutine(body(&log, 1));
    StaticCoroutine::DoCoroutine(body(&log, 3));
    EXPECT_EQ(w->FindObjectsOfType<StaticCoroutine>().size(), 1u);
    EXPECT_EQ(StaticCoroutine::_iCoroutineCount, 2);
    // After two steps the shorter routine is done, but the count is still 1, so the host stays. It
    // goes when the longer one brings the count to 0.
    Steps(2);
    EXPECT_EQ(log, (Lines{"done1"}));
    EXPECT_TRUE(StaticCoroutine::m_instance);
    Steps(3);
    EXPECT_EQ(log, (Lines{"done1", "done3"}));
    EXPECT_FALSE(StaticCoroutine::m_instance);
    EXPECT_EQ(w->Find("StaticCoroutine"), nullptr);
    // The next one makes a new host.
    StaticCoroutine::DoCoroutine(body(&log, 1));
    EXPECT_TRUE(StaticCoroutine::m_instance);
}

TEST(StaticCoroutineWorlds, AHostLostWithItsWorldLeavesNoStaleCount) {
    Lines log;
    auto forever = []() -> Routine {
        for (;;) co_yield nullptr;
    };
    {
        // This world ends with its routine still running, so the routine never gets to lower the
        // count itself. The inner scope makes sure it is gone before the second world starts.
        platform::World w1;
        StaticCoroutine::DoCoroutine(forever());
        w1.Step(0.1f);
    }
    platform::World w2;
    auto once = [](Lines* out) -> Routine {
        co_yield nullptr;
        out->push_back("once");
    };
    StaticCoroutine::DoCoroutine(once(&log));
    // A count left over from the first world would make this 2, and it would never fall to 0 to
    // release the host.
    EXPECT_EQ(StaticCoroutine::_iCoroutineCount, 1);
    w2.Step(0.1f);
    w2.Step(0.1f);
    EXPECT_EQ(log, (Lines{"once"}));
    EXPECT_FALSE(StaticCoroutine::m_instance);
}

}  // namespace
}  // namespace qm::test
