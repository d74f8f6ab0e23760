// Frame-exact behaviour at the battle's own frame rate: waits on other routines, the search
// of components below a hidden object, the order of systems, refused frames.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/RoutineRunner.hpp"
#include "platform/core/World.hpp"
#include "support/BattleFixture.hpp"

using namespace platform;
using qm::test::BattleFixture;

namespace {

// A parent routine that keeps starting a child and waiting for it. Each child counts one step,
// suspends once and ends when resumed, so the number of steps shows how quickly the parent goes on
// after a child has ended. A frame of delay between child and parent would halve the rate.
struct StateLoop : Component {
    int steps = 0;
    std::vector<std::int64_t> resumed;  // frames the loop went on in
    // Starting a routine by name needs this registration. IEFixedStep is started by value and does
    // without.
    StateLoop() { RegisterRoutine("IEStep", &StateLoop::IEStep); }
    Routine IEStep() {
        ++steps;
        co_yield nullptr;
    }
    Routine IEFixedStep() {
        ++steps;
        co_yield WaitForFixedUpdate{};
    }
    enum class How { ByValue, ByName, FixedStep };
    Routine Loop(How how) {
        for (;;) {
            Coroutine child = how == How::ByName    ? StartCoroutine("IEStep")
                              : how == How::ByValue ? StartCoroutine(IEStep())
                                                    : StartCoroutine(IEFixedStep());
            // Suspends the loop until the child has ended; the next line then notes the frame in
            // which that was noticed.
            co_yield child;
            resumed.push_back(world().time().frameCount);
        }
    }
};

using FrameTiming = BattleFixture;

TEST_F(FrameTiming, AStateLoopWaitingOnEachStepRunsOneStepPerFrame) {
    for (auto how : {StateLoop::How::ByValue, StateLoop::How::ByName}) {
        auto* loop = w->CreateObject("enemy")->AddComponent<StateLoop>();
        loop->StartCoroutine(loop->Loop(how));
        // Read after the start, because StartCoroutine runs the loop at once up to its first wait,
        // so one step is already counted. From there each frame ends one child and starts the
        // next: 60 frames add 60 steps.
        const int before = loop->steps;
        const std::int64_t first = frameCount() + 1;
        Frames(60);
        EXPECT_EQ(loop->steps - before, 60) << "case " << static_cast<int>(how);
        ASSERT_FALSE(loop->resumed.empty());
        EXPECT_EQ(loop->resumed.front(), first) << "the parent goes on in the frame its child ends";
        w->Destroy(loop->gameObject());
        // Destroy waits for the end of a frame, so this one clears the object away before the next
        // case starts.
        Frame();
    }
}

TEST_F(FrameTiming, AChildEndingInAFixedStepWakesItsParentInThatStep) {
    // At double speed a 1/60 s frame holds one or two 0.02 s steps: one state step each.
    struct StepCounter : Component {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto* fixed = w->CreateObject("clock")->AddComponent<StepCounter>();
    auto* loop = w->CreateObject("trap")->AddComponent<StateLoop>();
    w->SetTimeScale(2);
    Frame();
    loop->StartCoroutine(loop->Loop(StateLoop::How::FixedStep));
    // Both counters are read at the same moment, so the differences below cover the same fixed
    // steps.
    const int before = loop->steps, fixedBefore = fixed->steps;
    Frames(60);
    // 60 frames of 1/60 s at double speed make 2 s, or 100 steps of 0.02 s. The bound of 99 leaves
    // room for rounding at the edge.
    EXPECT_GE(fixed->steps - fixedBefore, 99);
    // Equality is the point: a parent that woke only once per frame would fall behind in frames
    // that hold two fixed steps.
    EXPECT_EQ(loop->steps - before, fixed->steps - fixedBefore);
}

TEST_F(FrameTiming, TheFixtureStepsFramesAsThePlayerDoes) {
    struct PerFrame : Component {
        // Starts with one entry, so back() is valid from the first FixedUpdate. LateUpdate comes
        // after a frame's fixed steps, so it closes that frame's count by opening the next.
        std::vector<int> stepsInFrame{0};
        void FixedUpdate() override { ++stepsInFrame.back(); }
        void LateUpdate() override { stepsInFrame.push_back(0); }
    };
    auto* counter = w->CreateObject("counter")->AddComponent<PerFrame>();
    Frame();  // Start
    counter->stepsInFrame = {0};
    Seconds(1);
    // The last LateUpdate opened an entry for a frame that has not run; left in, it would count as
    // a frame without steps.
    counter->stepsInFrame.pop_back();
    ASSERT_EQ(counter->stepsInFrame.size(), 60u);
    int steps = 0, framesWithout = 0;
    for (int n : counter->stepsInFrame) {
        steps += n;
        framesWithout += n == 0;
    }
    // One second holds 1 / 0.02 = 50 fixed steps. A 1/60 s frame is shorter than a step, so none
    // holds two, and 60 - 50 = 10 frames hold none.
    EXPECT_EQ(steps, 50);
    EXPECT_EQ(framesWithout, 10) << "one frame in six holds no fixed step";
    const double start = w->time().time;
    // Half a second at 60 frames per second is 30 frames. The 1e-6 absorbs rounding in the summed
    // time, which could otherwise cost one frame more.
    EXPECT_EQ(FramesUntil([&] { return w->time().time - start >= 0.5 - 1e-6; }, 100), 30);
    // The result is -1 when the limit runs out before the condition holds.
    EXPECT_EQ(FramesUntil([] { return false; }, 3), -1);
}

TEST_F(FrameTiming, AWaiterLaterInTheListResumesOnceAndAStoppedChildIsSeenNextFrame) {
    struct Host : Component {};
    auto* host = w->CreateObject("host")->AddComponent<Host>();
    auto child = [](int frames) -> Routine {
        for (int i = 0; i < frames; ++i) co_yield nullptr;
    };
    std::vector<std::int64_t> resumed;
    // Takes parameters instead of captures: a coroutine copies its parameters into its own frame,
    // while captures stay behind in the lambda object.
    auto waiter = [](World* world, Coroutine c, std::vector<std::int64_t>* out) -> Routine {
        co_yield c;
        out->push_back(world->time().frameCount);
    };
    Coroutine ends = host->StartCoroutine(child(3));
    Coroutine stopped = host->StartCoroutine(child(100));
    host->StartCoroutine(waiter(w.get(), ends, &resumed));
    host->StartCoroutine(waiter(w.get(), stopped, &resumed));
    // child(3) ran to its first yield when it was started, so frames 1 and 2 bring it to its third
    // yield and frame 3 ends it. The other child is stopped after frame 2.
    Frames(2);
    host->StopCoroutine(stopped);
    EXPECT_TRUE(resumed.empty());
    Frame();
    // Both waiters resume in frame 3 for different reasons: one child ends in that frame, just
    // before its waiter's turn, and the other was stopped between frames, which its waiter sees
    // when next looked at.
    EXPECT_EQ(resumed, (std::vector<std::int64_t>{3, 3}));
    // More frames add no entries, so a finished wait does not fire twice.
    Frames(3);
    EXPECT_EQ(resumed.size(), 2u);
}

struct Mark : Component {};

TEST_F(FrameTiming, SearchBelowSkipsHiddenObjectsButNeverTheStart) {
    //  root [Mark]
    //   +- shown [Mark]
    //   |   +- deep [Mark]
    //   +- hidden [Mark]
    //       +- underHidden [Mark]
    GameObject* root = w->CreateObject("root");
    GameObject* shown = w->CreateObject("shown", root->transform());
    GameObject* deep = w->CreateObject("deep", shown->transform());
    GameObject* hidden = w->CreateObject("hidden", root->transform());
    GameObject* underHidden = w->CreateObject("underHidden", hidden->transform());
    for (GameObject* go : {root, shown, deep, hidden, underHidden}) go->AddComponent<Mark>();
    hidden->SetActive(false);
    auto names = [](const std::vector<Mark*>& marks) {
        std::vector<std::string> out;
        for (Mark* m : marks) out.push_back(m->name());
        return out;
    };
    using Names = std::vector<std::string>;
    struct Case {
        bool rootHidden;
        GameObject* start;
        bool includeInactive;
        Names expected;
    };
    // An object below the start is judged by its own active flag, not by its parents' state: under
    // a hidden root, shown and deep are still found. A hidden object cuts off its whole branch,
    // which is why underHidden is missing when the search starts at root. The start itself is
    // taken even when hidden.
    const Case cases[] = {
        {false, root, false, {"root", "shown", "deep"}},
        {true, root, false, {"root", "shown", "deep"}},
        {true, root, true, {"root", "shown", "deep", "hidden", "underHidden"}},
        {false, hidden, false, {"hidden", "underHidden"}},
        {true, shown, false, {"shown", "deep"}},
    };
    for (const Case& c : cases) {
        root->SetActive(!c.rootHidden);
        EXPECT_EQ(names(c.start->GetComponentsInChildren<Mark>(c.includeInactive)), c.expected)
            << c.start->name() << (c.rootHidden ? " under a hidden root" : "");
        Mark* first = c.start->GetComponentInChildren<Mark>(c.includeInactive);
        ASSERT_NE(first, nullptr);
        // Each object carries a Mark, so the first match has to be the start's own, hidden or not.
        EXPECT_EQ(first->gameObject(), c.start);
    }
}

struct Recorder : WorldSystem {
    std::vector<std::string>* out;
    std::string label;
    SystemOrder slot;
    Recorder(std::vector<std::string>* o, std::string l, SystemOrder s) : out(o), label(std::move(l)), slot(s) {}
    void OnPhase(Phase p) override {
        // Notes a single phase, so each system leaves one line per frame and the list shows the
        // order of the calls.
        if (p == Phase::FrameStart) out->push_back(label);
    }
    SystemOrder order() const override { return slot; }
};

// Modules are made by World::Get<T>(World&); one type per slot.
template <SystemOrder S>
struct SlotSystem : Recorder {
    // World::Get passes nothing but the World to the constructor, so the list comes in through
    // this static. Each slot's type has its own copy, which must be set before the first Get of
    // that type.
    static inline std::vector<std::string>* sink = nullptr;
    explicit SlotSystem(World&) : Recorder(sink, std::to_string(static_cast<int>(S)), S) {}
};

TEST_F(FrameTiming, SystemsRunInTheirSlotOrderNotCreationOrder) {
    std::vector<std::string> ran;
    SlotSystem<SystemOrder::Game>::sink = &ran;
    SlotSystem<SystemOrder::Animation>::sink = &ran;
    SlotSystem<SystemOrder::Network>::sink = &ran;
    SlotSystem<SystemOrder::Input>::sink = &ran;
    // Created in exactly the reverse of the expected order, so a world that ran its systems in
    // order of creation would fail.
    w->Get<SlotSystem<SystemOrder::Game>>();
    w->Get<SlotSystem<SystemOrder::Animation>>();
    w->Get<SlotSystem<SystemOrder::Network>>();
    w->Get<SlotSystem<SystemOrder::Input>>();
    Frame();
    auto slot = [](SystemOrder s) { return std::to_string(static_cast<int>(s)); };
    EXPECT_EQ(ran, (std::vector<std::string>{slot(SystemOrder::Input), slot(SystemOrder::Network),
                                             slot(SystemOrder::Animation), slot(SystemOrder::Game)}));
}

TEST_F(FrameTiming, ASystemIsCalledInThePhasesItNamesOnly) {
    struct Seen : WorldSystem {
        std::vector<Phase> seen;
        void OnPhase(Phase p) override { seen.push_back(p); }
    };
    struct Named : Seen {
        explicit Named(World&) {}
        // One bit for each phase wanted. Every does not override this and so shows what the
        // default means.
        std::uint32_t phases() const override {
            return PhaseBit(Phase::FrameStart) | PhaseBit(Phase::Animate);
        }
    };
    struct Every : Seen {
        explicit Every(World&) {}
    };
    auto& named = w->Get<Named>();
    auto& every = w->Get<Every>();
    Frame();
    EXPECT_EQ(named.seen, (std::vector<Phase>{Phase::FrameStart, Phase::Animate}));
    ASSERT_GE(every.seen.size(), 6u) << "a system that names no phases gets them all";
    EXPECT_EQ(every.seen.front(), Phase::FrameStart);
    EXPECT_EQ(every.seen.back(), Phase::FrameEnd);
}

TEST_F(FrameTiming, ASystemThatThrowsIsLoggedAndTheFrameGoesOn) {
    struct Throwing : WorldSystem {
        explicit Throwing(World&) {}
        void OnPhase(Phase p) override {
            if (p == Phase::FrameStart) Ref<Component>()->name();  // a reply handler's stale handle
        }
    };
    struct Counting : Component {
        int updates = 0;
        void Update() override { ++updates; }
    };
    w->Get<Throwing>();
    auto* c = w->CreateObject("o")->AddComponent<Counting>();
    Frames(2);
    EXPECT_EQ(c->updates, 2);
    // One error for each of the two frames: a system that threw is called again in the next frame,
    // and the component's Update still ran both times.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("FrameStart"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Ref<platform::Component> was used while empty"), std::string::npos) << errors[0];
}

TEST_F(FrameTiming, ANonFiniteOrAbsurdFrameIsRefused) {
    // The last two values are finite but above the longest step allowed, so a check for NaN and
    // infinity alone would not refuse them.
    const float refused[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), 1e30f, World::kMaxStepSeconds * 2};
    Frame();
    for (float dt : refused) {
        errors.clear();
        const auto frames = frameCount();
        const double time = w->time().time, unscaled = w->time().unscaledTime;
        w->Step(dt);
        EXPECT_EQ(frameCount(), frames) << dt;
        // Compared exactly and not within a tolerance: a refused step must leave the clock
        // untouched, the frame count included.
        EXPECT_EQ(w->time().time, time) << dt;
        EXPECT_EQ(w->time().unscaledTime, unscaled) << dt;
        EXPECT_EQ(errors.size(), 1u) << dt;
    }
    errors.clear();
    w->SetTimeScale(0.5f);
    // A refused scale keeps the one before it and logs one error.
    w->SetTimeScale(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(w->time().timeScale, 0.5f);
    EXPECT_EQ(errors.size(), 1u);
    w->SetTimeScale(1);
    errors.clear();
    // The limit itself is still accepted. The ordinary frame after it shows that the clock goes on
    // and stays finite.
    w->Step(World::kMaxStepSeconds);
    Frame();
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(std::isfinite(w->time().time));
}

}  // namespace
