/*
 * Checks how coroutines run inside a world and when stepped by hand. The fixture tests start
 * routines on a Host, advance the world by a set number of steps, and compare logs or flags;
 * Host's own log lines carry the frame number, so they show timing as well as order. The
 * RoutineStepping tests call MoveNext themselves, without a runner. Several cases also watch when
 * a coroutine's frame is freed, above all when the body that is running causes it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/RoutineRunner.hpp"
#include "platform/core/World.hpp"

using namespace platform;

namespace {

using Lines = std::vector<std::string>;

struct Host : Component {
    Lines log;
    bool flag = false;

    Host() {
        // StartCoroutine and StopCoroutine by name find only what is registered here; a name that
        // is not gives an invalid handle.
        RegisterRoutine("IEByName", &Host::IEByName);
        RegisterRoutine("IEWithArg", &Host::IEWithArg);
    }
    // Appends the frame count, so "child.end@1" means the line was written during the first step
    // after the start.
    void Note(std::string s) { log.push_back(fmt::format("{}@{}", s, world().time().frameCount)); }

    Routine IEByName() {
        Note("byname.begin");
        co_yield nullptr;
        Note("byname.end");
    }
    // Yields after its last note too, so it ends one frame after that note: with n = 2 and a start
    // in frame 3, it ends in frame 5.
    Routine IEWithArg(int n) {
        for (int i = 0; i < n; ++i) {
            Note("arg" + std::to_string(i));
            co_yield nullptr;
        }
    }
    Routine Child() {
        Note("child.begin");
        co_yield nullptr;
        Note("child.end");
    }
    Routine Parent() {
        Note("parent.begin");
        // The child starts within this same call, and the parent goes on in the frame in which the
        // child ends, with no extra frame between them.
        co_yield Child();
        Note("parent.after");
    }
};

struct Fixture : ::testing::Test {
    World w;
    Host* host = nullptr;
    void SetUp() override { host = w.CreateObject("host")->AddComponent<Host>(); }
    void Steps(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) w.Step(dt);
    }
};

TEST_F(Fixture, StartRunsToFirstYieldAndNestedRoutinesRunInline) {
    host->StartCoroutine(host->Parent());
    EXPECT_EQ(host->log, (Lines{"parent.begin@0", "child.begin@0"}));
    Steps(1);
    EXPECT_EQ(host->log, (Lines{"parent.begin@0", "child.begin@0", "child.end@1", "parent.after@1"}));
}

TEST_F(Fixture, WaitsResumeAtTheirPhase) {
    struct Order : Component {
        Lines* out;
        explicit Order(Lines* o) : out(o) {}
        void Update() override { out->push_back("Update"); }
        void LateUpdate() override { out->push_back("LateUpdate"); }
    };
    Lines order;
    w.CreateObject("o")->AddComponent<Order>(&order);
    // Takes the log as a parameter instead of capturing it: parameters are copied into the
    // coroutine frame, while captures stay in the lambda object and must not be used once that is
    // gone.
    auto body = [](Lines* out) -> Routine {
        co_yield nullptr;
        out->push_back("next-frame");
        co_yield WaitForEndOfFrame{};
        out->push_back("end-of-frame");
        co_yield WaitForFixedUpdate{};
        out->push_back("fixed");
    };
    Steps(1);  // start Order
    order.clear();
    host->StartCoroutine(body(&order));
    // As long as one frame step, so the second step below reaches a fixed update.
    w.SetFixedDeltaTime(0.1f);
    Steps(2);
    // The first step gives Update to end-of-frame. The second opens with the fixed update, which
    // comes before Update.
    EXPECT_EQ(order, (Lines{"Update", "next-frame", "LateUpdate", "end-of-frame", "fixed", "Update", "LateUpdate"}));
}

TEST_F(Fixture, SecondsAreScaledAndRealtimeIsNot) {
    bool scaled = false, real = false;
    auto waitScaled = [](bool* done) -> Routine {
        co_yield WaitForSeconds{0.5f};
        *done = true;
    };
    auto waitReal = [](bool* done) -> Routine {
        co_yield WaitForSecondsRealtime{0.5f};
        *done = true;
    };
    host->StartCoroutine(waitScaled(&scaled));
    host->StartCoroutine(waitReal(&real));
    // Ten steps of 0.1 pass a full second of real time but no scaled time, so only the realtime
    // wait ends. Back at scale 1, four steps make 0.4 of the 0.5 seconds and the fifth completes
    // it.
    w.SetTimeScale(0);
    Steps(10);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(real);
    w.SetTimeScale(1);
    Steps(4);
    EXPECT_FALSE(scaled);
    Steps(1);
    EXPECT_TRUE(scaled);
}

TEST_F(Fixture, UntilConditionAndWaitingForAnotherRoutine) {
    auto waiter = [](Host* h) -> Routine {
        co_yield WaitUntil{[h] { return h->flag; }};
        h->Note("flag");
        // Runs to its first yield inside this call, which is why arg0 carries the same frame as
        // flag.
        Coroutine inner = h->StartCoroutine("IEWithArg", {2});
        co_yield inner;
        h->Note("inner-done");
    };
    host->StartCoroutine(waiter(host));
    Steps(2);
    EXPECT_TRUE(host->log.empty());
    host->flag = true;
    Steps(4);
    EXPECT_EQ(host->log, (Lines{"flag@3", "arg0@3", "arg1@4", "inner-done@5"})) << "resumes in the frame the inner one ends";
}

TEST_F(Fixture, StopByNameAndStopAll) {
    host->StartCoroutine("IEByName");
    host->StartCoroutine("IEWithArg", {5});
    host->StopCoroutine("IEByName");
    Steps(1);
    // IEByName had already run to its first yield when it was stopped, so its begin line stays and
    // its end line never comes.
    EXPECT_EQ(host->log, (Lines{"byname.begin@0", "arg0@0", "arg1@1"}));
    host->StopAllCoroutines();
    Steps(2);
    EXPECT_EQ(host->log.size(), 3u);
    EXPECT_FALSE(host->StartCoroutine("NoSuchRoutine").valid());
}

TEST_F(Fixture, DeactivationStopsRoutinesAndDestroysTheirFrames) {
    // Lives in the coroutine frame, so its destructor shows the moment that frame is destroyed.
    struct Guard {
        int* count;
        ~Guard() { ++*count; }
    };
    int destroyed = 0;
    auto body = [](int* count) -> Routine {
        Guard g{count};
        for (;;) co_yield nullptr;
    };
    host->StartCoroutine(body(&destroyed));
    Steps(1);
    host->SetEnabled(false);
    Steps(1);
    EXPECT_EQ(destroyed, 0) << "disabling the component keeps its routines";
    // Takes effect inside the call: the frame is gone before any further step.
    host->gameObject()->SetActive(false);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(w.routines().count(), 0u);
    EXPECT_FALSE(host->StartCoroutine(body(&destroyed)).valid()) << "an inactive object starts nothing";
}

TEST_F(Fixture, RoutineThatDeactivatesItsOwnObject) {
    struct Guard {
        int* count;
        ~Guard() { ++*count; }
    };
    int destroyed = 0;
    bool afterDeactivate = false;
    auto body = [](Host* h, int* count, bool* after) -> Routine {
        Guard g{count};
        co_yield nullptr;
        // This call comes from the body itself, and destroying a coroutine that is not suspended
        // is undefined. The frame is therefore freed only at the yield below, and the note after
        // it is not reached.
        h->gameObject()->SetActive(false);
        *after = true;  // the body runs on to its next yield
        co_yield nullptr;
        h->Note("never");
    };
    host->StartCoroutine(body(host, &destroyed, &afterDeactivate));
    Steps(3);
    EXPECT_TRUE(afterDeactivate);
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(host->log.empty());
}

TEST_F(Fixture, ConditionOwningResourcesHeldInANamedWait) {
    int done = 0;
    auto body = [](int* d, std::string key) -> Routine {
        // The condition owns a string of 100 characters, too long for the usual in-place storage,
        // so it has to survive the move into the yield. If the string were lost, the size test
        // would fail and done would stay 0.
        WaitUntil ready{[key, d] { return key.size() == 100 && *d == 0; }};
        co_yield std::move(ready);
        // WaitWhile holds as long as its condition is true; key is not empty, so this one lets go.
        WaitWhile still{[key] { return key.empty(); }};
        co_yield std::move(still);
        ++*d;
    };
    host->StartCoroutine(body(&done, std::string(100, 'k')));
    Steps(3);
    EXPECT_EQ(done, 1);
}

TEST(RoutineStepping, MoveNextIgnoresWhatIsYielded) {
    int steps = 0;
    auto body = [](int* n) -> Routine {
        ++*n;
        // Under a runner this would hold for 100 seconds, and the WaitUntil below forever.
        // MoveNext called by hand simply goes on to the next yield.
        co_yield WaitForSeconds{100};
        ++*n;
        co_yield WaitUntil{[] { return false; }};
        ++*n;
    };
    Routine r = body(&steps);
    EXPECT_EQ(steps, 0) << "a routine starts suspended";
    EXPECT_TRUE(r.MoveNext());
    EXPECT_TRUE(r.MoveNext());
    EXPECT_FALSE(r.MoveNext());
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(r.done());
    // Calling again after the end is allowed and just reports false.
    EXPECT_FALSE(r.MoveNext());
}

TEST(RoutineStepping, DestroyedFromInsideItsOwnBody) {
    // Gives the body a way to reach the Routine that owns it.
    struct Box {
        Routine r;
    };
    Box box;
    int after = 0;
    auto body = [](Box* b, int* n) -> Routine {
        co_yield nullptr;
        b->r = Routine();  // the owner drops the running routine
        ++*n;
        co_yield nullptr;
        ++*n;
    };
    box.r = body(&box, &after);
    EXPECT_TRUE(box.r.MoveNext());
    EXPECT_FALSE(box.r.MoveNext()) << "the frame is freed at its next yield";
    // The increment after the drop still ran, the one after the next yield did not.
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(box.r.valid());
}

TEST(RoutineStepping, ExceptionEndsTheRoutine) {
    World w;
    std::vector<std::string> errors;
    w.SetLogSink([&](LogLevel l, std::string_view t) {
        if (l == LogLevel::Error) errors.emplace_back(t);
    });
    auto body = []() -> Routine {
        co_yield nullptr;
        throw std::runtime_error("bad");
    };
    // Not started through w, yet its exception reaches w's log sink as one error, and MoveNext
    // returns false instead of throwing.
    Routine r = body();
    EXPECT_TRUE(r.MoveNext());
    EXPECT_FALSE(r.MoveNext());
    ASSERT_EQ(errors.size(), 1u);
}

}  // namespace
