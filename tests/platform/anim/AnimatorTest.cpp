/*
 * Checks how an Animator plays a controller's clips and layers: time steps go in, and state names,
 * normalized times and the events reaching a component come out. The fixture puts an Animator and
 * a Receiver on the same object, so clip events find the Receiver's methods by name and leave a
 * record there. Tests set a parameter or call Play and then step the world, because transitions
 * are taken during a step. The expected counts follow from the step size and the event times in
 * the test controller, so a change to either moves them. Malformed controller texts are parsed
 * directly, without a world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/Animator.hpp"
#include "platform/anim/AnimatorControllerLibrary.hpp"
#include "platform/core/World.hpp"

using namespace platform;

namespace {

struct Receiver : Component {
    std::vector<std::string> calls;
    std::vector<double> times;
    int lastInt = 0;
    std::string lastText;
    bool hideOnHit = false;
    // Events look methods up by these names, so a method left out here would not be reached.
    // "Mark" is registered twice on purpose, once for each argument list.
    Receiver() {
        RegisterMethod("OnHit", &Receiver::OnHit);
        RegisterMethod("OnStep", &Receiver::OnStep);
        RegisterMethod("OnAttackEnd", &Receiver::OnAttackEnd);
        RegisterMethod("OnHitStart", &Receiver::OnHitStart);
        RegisterMethod("DeadFinish", &Receiver::DeadFinish);
        RegisterMethod("Mark", &Receiver::Mark);
        RegisterMethod("Mark", &Receiver::MarkWith);
    }
    // Stores name and world time together, so `calls` and `times` have the same length and index i
    // in both is the same event.
    void Note(const char* what) {
        calls.emplace_back(what);
        times.push_back(world().time().time);
    }
    void OnHit(int v, std::string text) {
        lastInt = v;
        lastText = std::move(text);
        Note("OnHit");
        // Comes after the note, so the call that hides the object is itself recorded.
        if (hideOnHit) gameObject()->SetActive(false);
    }
    void OnStep(int v) {
        lastInt = v;
        Note("OnStep");
    }
    void OnAttackEnd() { Note("OnAttackEnd"); }
    void OnHitStart() { Note("OnHitStart"); }
    void DeadFinish() { Note("DeadFinish"); }
    // Overloads of one name: each event reaches the one taking its arguments.
    void Mark(std::string) { Note("Mark1"); }
    void MarkWith(std::string, int n) {
        lastInt = n;
        Note("Mark2");
    }
    int Count(const std::string& name) const { return static_cast<int>(std::count(calls.begin(), calls.end(), name)); }
};

WorldOptions ContentOptions() {
    WorldOptions o;
    o.app.dataPath = QM_SOURCE_DIR "/content";
    return o;
}

struct AnimatorTest : ::testing::Test {
    World w{ContentOptions()};
    std::vector<std::string> warnings;
    Animator* anim = nullptr;
    Receiver* rx = nullptr;
    void SetUp() override {
        w.SetLogSink([this](LogLevel l, std::string_view text) {
            // Information lines are dropped, so a test can compare the exact number of warnings.
            if (l >= LogLevel::Warning) warnings.emplace_back(text);
        });
        GameObject* go = w.CreateObject("slime");
        anim = go->AddComponent<Animator>();
        rx = go->AddComponent<Receiver>();
        ASSERT_TRUE(anim->SetController("Animation/TestController"));
    }
    // The default step is 0.1 s, so n steps are n/10 s of clip time at speed 1.
    void Steps(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) w.Step(dt);
    }
    std::string State(int layer = 0) const { return anim->currentStateName(layer); }
};

TEST_F(AnimatorTest, EventFiresOnceAtItsTimeAndNeverWhileSpeedIsZero) {
    anim->Play("Attack");
    Steps(2);  // clip time 0.2
    EXPECT_EQ(rx->Count("OnHit"), 0);
    anim->SetSpeed(0);
    Steps(20);
    EXPECT_EQ(rx->Count("OnHit"), 0) << "a held clip fires nothing";
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-5f);
    anim->SetSpeed(1);
    // The clip stood still at 0.2 through 20 steps, and this step takes it to 0.3, the event's
    // time.
    Steps(1);  // crosses 0.3
    ASSERT_EQ(rx->Count("OnHit"), 1);
    EXPECT_EQ(rx->lastInt, 7);
    EXPECT_EQ(rx->lastText, "slash");
    // From 0.3 to 0.9: the hit is behind and the end event at 1.0 is still ahead.
    Steps(6);
    EXPECT_EQ(rx->Count("OnHit"), 1) << "once per pass of the clip";
    EXPECT_EQ(rx->Count("OnAttackEnd"), 0);
    Steps(1);  // reaches 1.0: the end event, then the exit-time transition
    EXPECT_EQ(rx->Count("OnAttackEnd"), 1);
    EXPECT_EQ(State(), "Idle");

    // The state's speed parameter scales the clip: at 2x the hit comes after 0.2 s.
    anim->SetFloat("fAttackSpeed03", 2);
    // The explicit time 0 starts the clip from its beginning. Each step now covers 0.2, so the
    // clip is at 0.2 after the first step, with the count still 1, and passes 0.3 in the second.
    anim->Play("Attack", 0, 0);
    Steps(1);
    EXPECT_EQ(rx->Count("OnHit"), 1);
    Steps(1);
    EXPECT_EQ(rx->Count("OnHit"), 2);
}

TEST_F(AnimatorTest, IntegerStateDrivesTransitions) {
    anim->SetInteger("iState", 1);
    Steps(1);
    EXPECT_EQ(State(), "Walk");
    // The value stays at 3 for three steps to show that Attack cannot be entered from Walk,
    // however long it is asked for.
    anim->SetInteger("iState", 3);  // no Walk -> Attack transition
    Steps(3);
    EXPECT_EQ(State(), "Walk");
    EXPECT_EQ(rx->calls, (std::vector<std::string>{"Mark2", "Mark1"})) << "in the clip's order";
    EXPECT_EQ(rx->lastInt, 2);
    anim->SetInteger("iState", 0);
    Steps(1);
    EXPECT_EQ(State(), "Idle");
    anim->SetInteger("iState", 6);
    Steps(1);
    EXPECT_EQ(State(), "Dead");
    // iState is still 6 during these 3 s, so the any-state condition holds on every step. Entering
    // again would restart the clip and fire DeadFinish more than once.
    Steps(30);
    EXPECT_EQ(State(), "Dead") << "an any-state transition does not re-enter its own target";
    EXPECT_EQ(rx->Count("DeadFinish"), 1);
    EXPECT_GT(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f) << "a clip that does not loop runs on past 1";
}

TEST_F(AnimatorTest, TriggerIsConsumedOnceAndWaitsWhileNoTransitionTakesIt) {
    anim->SetTrigger("Hit");
    // Setting a trigger that is already set adds nothing: one transition uses it up.
    anim->SetTrigger("Hit");
    EXPECT_TRUE(anim->IsTriggerSet("Hit"));
    Steps(1);
    EXPECT_EQ(State(), "Hit");
    EXPECT_FALSE(anim->IsTriggerSet("Hit"));
    Steps(1);
    EXPECT_EQ(rx->Count("OnHitStart"), 1) << "an event at time 0 fires when the state starts to play";

    anim->SetTrigger("Hit");  // Hit cannot re-enter itself: the trigger waits
    Steps(1);
    EXPECT_TRUE(anim->IsTriggerSet("Hit"));
    Steps(2);  // clip time 0.4: back to Idle by exit time
    EXPECT_EQ(State(), "Idle");
    // The waiting trigger is taken from Idle one step after the return, without being set again.
    Steps(1);
    EXPECT_EQ(State(), "Hit");
    EXPECT_FALSE(anim->IsTriggerSet("Hit"));
    Steps(10);
    EXPECT_EQ(State(), "Idle");
    // Two entries into Hit, two start events: the wait in between caused none.
    EXPECT_EQ(rx->Count("OnHitStart"), 2);
}

// Frames where no transition holds are remembered per state and parameter values: any
// change of either must be seen on the next frame.
TEST_F(AnimatorTest, QuietFramesDoNotHideALaterChange) {
    Steps(5);
    anim->SetInteger("iState", 0);  // the same value: still nothing to take
    anim->SetFloat("fAttackSpeed03", 1);
    Steps(3);
    EXPECT_EQ(State(), "Idle");
    anim->SetInteger("iState", 1);
    Steps(1);
    EXPECT_EQ(State(), "Walk");
    Steps(5);
    anim->SetInteger("iState", 0);
    Steps(1);
    EXPECT_EQ(State(), "Idle");

    // Attack's exit time brings Idle back while iState still asks for Attack: taken again.
    anim->SetInteger("iState", 3);
    Steps(1);
    EXPECT_EQ(State(), "Attack");
    // Ten steps finish the clip and return to Idle, the next enters Attack again, and three are
    // left over, so the second pass is near 0.3 and its end event has not fired.
    Steps(14);
    EXPECT_EQ(rx->Count("OnAttackEnd"), 1);
    EXPECT_EQ(State(), "Attack") << "back to Idle at the clip's end, then Attack again";
    anim->SetInteger("iState", 0);
    // Enough to finish the second pass; with iState at 0 nothing leads out of Idle again.
    Steps(11);
    EXPECT_EQ(State(), "Idle");

    Steps(5);
    anim->SetTrigger("Hit");
    Steps(1);
    EXPECT_EQ(State(), "Hit");

    Steps(5);
    // Layer 1 keeps its own state, unaffected by what layer 0 went through above.
    EXPECT_EQ(State(1), "Blink");
    anim->SetBool("NextAnimation", true);
    Steps(1);
    EXPECT_EQ(State(1), "Smile");

    // Rebind resets the values; a value set again afterwards still counts as a change.
    anim->Rebind();
    // Blink holds for these steps because Rebind set the bool back to false.
    Steps(3);
    EXPECT_EQ(State(1), "Blink");
    anim->SetBool("NextAnimation", true);
    Steps(1);
    EXPECT_EQ(State(1), "Smile");
}

TEST_F(AnimatorTest, LoopingClipFiresItsEventEveryLoop) {
    // The step of 0.25 is exact in binary, so the times can be compared without a tolerance: the
    // event comes at 0.5, 1.5 and 2.5.
    Steps(12, 0.25f);  // 3 s of a 1 s loop with an event at 0.5
    EXPECT_EQ(rx->Count("OnStep"), 3);
    EXPECT_EQ(rx->lastInt, 1);
    ASSERT_EQ(rx->times.size(), 3u);
    EXPECT_DOUBLE_EQ(rx->times[0], 0.5);
    EXPECT_DOUBLE_EQ(rx->times[2], 2.5);
    // Normalized time counts whole loops and does not wrap: three passes give 3.0.
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 3.0f, 1e-5f);
}

TEST_F(AnimatorTest, DisablingRestartsTheControllerAndRebindResetsIt) {
    anim->SetBool("NextAnimation", true);
    anim->SetInteger("iState", 1);
    Steps(2);
    EXPECT_EQ(State(1), "Smile");
    EXPECT_EQ(State(0), "Walk");

    anim->gameObject()->SetActive(false);
    Steps(3);
    anim->gameObject()->SetActive(true);
    // Checked before any step: the defaults are back as soon as the object is active again.
    EXPECT_FALSE(anim->GetBool("NextAnimation"));
    EXPECT_EQ(anim->GetInteger("iState"), 0);
    EXPECT_EQ(State(1), "Blink");
    EXPECT_EQ(State(0), "Idle");

    anim->SetInteger("iState", 1);
    anim->Play("Smile", 1, 0.5f);
    // The third argument of Play is a share of the clip's length, and it takes effect at once,
    // without a step.
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.5f, 1e-6f);
    anim->Play("Smile");  // already playing: keeps its time
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.5f, 1e-6f);
    anim->Rebind();
    EXPECT_EQ(anim->GetInteger("iState"), 0);
    EXPECT_EQ(State(1), "Blink");
    EXPECT_FLOAT_EQ(anim->GetLayerWeight(anim->GetLayerIndex("Face")), 0.5f);

    anim->SetEnabled(false);
    // A value set while disabled is accepted but does not survive enabling.
    anim->SetInteger("iState", 1);
    Steps(2);
    EXPECT_EQ(State(0), "Idle") << "a disabled animator does not update";
    anim->SetEnabled(true);
    EXPECT_EQ(anim->GetInteger("iState"), 0) << "enabling again restarts from the defaults";
}

TEST_F(AnimatorTest, AnEventThatHidesItsObjectEndsTheEventsOfThatStep) {
    // A longer step is cut to the maximum, so it is raised to 2 to let the 1.0 s step through
    // whole.
    w.SetMaximumDeltaTime(2);
    rx->hideOnHit = true;
    anim->Play("Attack");
    w.Step(1.0f);  // one step over both the hit (0.3) and the end (1.0)
    EXPECT_EQ(rx->calls, (std::vector<std::string>{"OnHit"}));
    EXPECT_FALSE(anim->gameObject()->activeSelf());
    anim->gameObject()->SetActive(true);
    EXPECT_EQ(State(), "Idle") << "shown again, the controller starts over";
}

TEST_F(AnimatorTest, UnscaledModeRunsWhileTimeIsStopped) {
    w.SetTimeScale(0);
    Steps(6);
    EXPECT_EQ(rx->Count("OnStep"), 0);
    anim->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    // 0.6 s of unscaled time passes the event at 0.5 once. The six steps before the switch left
    // the clip at its start.
    Steps(6);
    EXPECT_EQ(rx->Count("OnStep"), 1);
}

TEST_F(AnimatorTest, UnknownNamesAreWarningsThatChangeNothing) {
    // Three different mistakes, each good for one warning: an unknown parameter, a float for an
    // integer parameter, and an unknown state.
    anim->SetInteger("iStat", 3);
    anim->SetFloat("iState", 2.5f);
    anim->Play("Nowhere");
    EXPECT_EQ(anim->GetInteger("iState"), 0);
    EXPECT_EQ(State(), "Idle");
    EXPECT_EQ(warnings.size(), 3u);
    auto* bare = w.CreateObject("bare")->AddComponent<Animator>();
    EXPECT_FALSE(bare->SetController("Animation/Missing"));
    bare->SetTrigger("Hit");  // no controller: nothing happens
    Steps(1);
    ASSERT_FALSE(warnings.empty());
    // The missing controller is still the last warning, so the trigger set without a controller
    // added none.
    EXPECT_NE(warnings.back().find("Animation/Missing"), std::string::npos);
}

TEST(AnimatorControllerTest, MalformedControllersNameTheirFault) {
    // A valid layer part shared by the cases whose mistake is in the clips, so that nothing else
    // can be the reason for the refusal.
    const char* layers = R"("layers":[{"name":"L","states":[{"name":"S","clip":"C"}]}])";
    struct Case {
        std::string text;
        std::string expected;
    } cases[] = {
        {"{", "parse error"},
        {R"({"clips":[{"name":"C","length":0}],)" + std::string(layers) + "}", "\"length\" must be above 0"},
        {R"({"clips":[{"name":"C"}],"layers":[{"name":"L","states":[{"name":"S","clip":"X"}]}]})", "unknown clip \"X\""},
        {R"({"clips":[{"name":"C","length":1,"events":[{"time":2,"function":"F"}]}],)" + std::string(layers) + "}",
         "outside the clip"},
        {R"({"parameters":[{"name":"p","type":"int"}],"clips":[{"name":"C"}],"layers":[{"name":"L","states":[{"name":"S","clip":"C"}],
            "transitions":[{"from":"S","to":"S","conditions":[{"parameter":"p","mode":"If"}]}]}]})",
         "does not fit parameter"},
        {R"({"clips":[{"name":"C"}],"layers":[{"name":"L","states":[{"name":"S","clip":"C"}],
            "transitions":[{"from":"Any","to":"T","hasExitTime":true}]}]})",
         "unknown state \"T\""},
        {R"({"clips":[{"name":"C"}],"layers":[]})", "at least one layer"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(AnimatorController::Parse(c.text, &error)) << c.text;
        // Only a fragment of the message is compared, so the wording around it may change but the
        // named cause may not.
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << "\n -> " << error;
    }
}

}  // namespace
