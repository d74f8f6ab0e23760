// Room traps on the trap fixture level: the timed, flame, snare, mushroom, plate, switch gate,
// fixed and reveal cycles with their timings, the record lookup, and the state loop's wait for
// the room's start. A bare player body walks onto the triggers. Frames are 1/60 s.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "battle/StageManager.hpp"
#include "content/battle/TrapContent.hpp"
#include "enemy_projectiles/TrapDataManager.hpp"
#include "enemy_projectiles/TrapManager.hpp"
#include "enemy_projectiles/Trap_Fixed.hpp"
#include "enemy_projectiles/Trap_Flame.hpp"
#include "enemy_projectiles/Trap_Hunting.hpp"
#include "enemy_projectiles/Trap_Invoke.hpp"
#include "enemy_projectiles/Trap_Mush.hpp"
#include "enemy_projectiles/Trap_Reaction.hpp"
#include "enemy_projectiles/Trap_ScorpionTail.hpp"
#include "enemy_projectiles/Trap_SwitchGate.hpp"
#include "enemy_projectiles/Trap_Timing.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/ParticleSystem.hpp"

namespace {

using S = qm::Trap::TrapState;
using platform::Vector3;
// Phase lengths below are checked as exact frame counts: 1 s is 60 frames.
constexpr float kFrame = 1.0f / 60.0f;

// Builds the fixture level with the room not yet started; a test starts it by setting
// _bStageStart. The player is only a tagged sphere moved by hand, and every logged warning or
// error fails the test at its end.
class TrapTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::WorldOptions o;
        o.seed = 3;
        o.app.dataPath = QM_SOURCE_DIR "/content";
        world = std::make_unique<platform::World>(std::move(o));
        world->SetLogSink([this](platform::LogLevel level, std::string_view text) {
            // Warnings are gathered as well as errors, so a trap that merely complains still fails
            // its test.
            if (level >= platform::LogLevel::Warning) problems.emplace_back(text);
        });
        content::battle::BuildTrapFixtureLevel(*world);
        stages = world->FindObjectOfType<qm::StageManager>();
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // `stages` without a check.
        ASSERT_NE(stages, nullptr);
        body = world->CreateObject("PlayerBody");
        body->SetTag("Player");
        body->AddComponent<platform::SphereCollider>()->SetRadius(0.4f);
        // Parked far off before the first step, so that no trigger is touched while the level
        // starts up.
        Away();
        Frames(1);
    }
    void TearDown() override {
        // A test that expects a message has to clear `problems` before it ends.
        for (const auto& p : problems) ADD_FAILURE() << "logged: " << p;
    }
    template <typename T>
    T* Get(const std::string& name) const {
        // Gives null both when no object has the name and when the object lacks the component, so
        // callers assert on the result first.
        platform::GameObject* go = world->Find(name);
        return go ? go->GetComponent<T>() : nullptr;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Step(kFrame);
    }
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60))); }
    // The player body steps onto a trigger of the room (room-local is world here).
    void StepOn(const std::string& name) {
        // Moves the body in one jump and steps a single frame, in which the contact is handled.
        // That frame counts towards any phase already running, and the exact counts below allow
        // for it.
        body->transform()->SetPosition(world->Find(name)->transform()->position() + Vector3(0, 0.3f, 0));
        Frames(1);
    }
    // Only sets the position; the contact ends with the next step.
    void Away() { body->transform()->SetPosition({0, 0.3f, -14}); }
    // Frames until the trap is in the state (at most `limit` seconds), or -1.
    template <typename T>
    int FramesUntil(T* trap, S state, float limit) {
        // Steps first and looks afterwards, so the smallest answer is 1, even for a trap that is
        // already in the state. The cycle tests therefore ask for the other state each time. A
        // timeout gives -1, which no expected count equals.
        for (int i = 1; i <= static_cast<int>(limit * 60); ++i) {
            Frames(1);
            if (trap->GetState() == state) return i;
        }
        return -1;
    }

    std::unique_ptr<platform::World> world;
    std::vector<std::string> problems;
    qm::StageManager* stages = nullptr;
    platform::GameObject* body = nullptr;
};

// Covers the data and the list the other tests rest on: an unknown number gives null, and the
// manager's list holds the eight traps but not the pressure plates or the reveal area.
TEST_F(TrapTest, TheLevelsRecordsAndTrapsArePrepared) {
    const qm::TrapDataManager* data = qm::TrapDataManager::_this.get();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetTrapDataList().size(), content::battle::TrapRecords().size());
    EXPECT_EQ(data->GetTrapData(99), nullptr);
    const auto* manager = world->FindObjectOfType<qm::TrapManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->_listTrap.size(), 8u) << "timed, flame, snare, mushroom, two gates, fixed, scorpion tail";
    // The scorpion tail stands in its room and never runs a state loop, touched or not.
    auto* tail = Get<qm::Trap_ScorpionTail>("ScorpionTail_8");
    ASSERT_NE(tail, nullptr);
    // Started so that the tail would have every chance to run a loop; in a waiting room IDLE would
    // prove nothing.
    stages->_bStageStart = true;
    StepOn("ScorpionTail_8");
    Seconds(3);
    EXPECT_EQ(tail->GetState(), S::IDLE);
    stages->_bStageStart = false;
    Away();
    EXPECT_EQ(qm::ValidateTrapData(content::battle::TrapRecords()), "");

    // Two records of one number: the lookup takes the first; the check refuses the list.
    std::vector<qm::TrapData> dup = content::battle::TrapRecords();
    dup.push_back(dup.front());
    // The copy keeps the number and differs in its on time, so the shared number is what the check
    // has to catch.
    dup.back()._fOnTime = 9;
    EXPECT_NE(qm::ValidateTrapData(dup), "");
}

TEST_F(TrapTest, TimedTrapWaitsForTheRoomThenCyclesOnAndOff) {
    auto* spikes = Get<qm::Trap_Timing>("Spikes_1");
    ASSERT_NE(spikes, nullptr);
    // Longer than the longest first wait of 3 s, so the trap is held by the room and not by its
    // own timer.
    Seconds(4);
    EXPECT_EQ(spikes->GetState(), S::IDLE) << "no state routine before the room starts";
    EXPECT_FALSE(spikes->_col->enabled());
    stages->_bStageStart = true;
    const int first = FramesUntil(spikes, S::ON, 3.5f);
    // The first wait lies between 1 and 3 s and is read from the trap itself. The slack of two and
    // a half frames covers rounding to frames and noticing the room's start.
    EXPECT_NEAR(first / 60.0f, spikes->_fStartTime, 2.5f / 60) << "its first wait";
    EXPECT_GE(spikes->_fStartTime, 1.0f);
    EXPECT_LE(spikes->_fStartTime, 3.0f);
    EXPECT_TRUE(spikes->_col->enabled());
    for (int cycle = 0; cycle < 2; ++cycle) {
        // Each call returns in the very frame of the change, so the next count starts there and no
        // frame is lost between phases.
        EXPECT_EQ(FramesUntil(spikes, S::OFF, 2), 60) << "on 1 s";
        EXPECT_FALSE(spikes->_col->enabled());
        EXPECT_EQ(FramesUntil(spikes, S::ON, 3), 120) << "off 2 s";
    }
    // A touch during an on phase disarms it until the next one.
    StepOn("Spikes_1");
    // With the frame inside StepOn this makes two frames of the on phase, hence 60 - 2 below. The
    // touch switches off the collider but neither the state nor its timing.
    Frames(1);
    EXPECT_FALSE(spikes->_col->enabled());
    EXPECT_EQ(spikes->GetState(), S::ON);
    Away();
    EXPECT_EQ(FramesUntil(spikes, S::OFF, 2), 60 - 2);
    EXPECT_EQ(FramesUntil(spikes, S::ON, 3), 120);
    // armed again at the next on phase
    EXPECT_TRUE(spikes->_col->enabled());

    // Switched off and on: the loop starts again in the state it was left in.
    Seconds(0.5f);
    // Left 30 frames into its on phase. The state is kept while the object is off, but the time
    // already served is not: after the restart the phase lasts the full 60 frames, not the 30 that
    // remained.
    spikes->gameObject()->SetActive(false);
    Seconds(3);
    EXPECT_EQ(spikes->GetState(), S::ON);
    spikes->gameObject()->SetActive(true);
    EXPECT_EQ(FramesUntil(spikes, S::OFF, 2), 60) << "a fresh on phase from the restart";
}

// Follows the plate and the flame through one round: the press disarms the plate and sets PRE_ON,
// 0.5 s later the flame is ON, 2 s after that OFF, and the plate arms again.
TEST_F(TrapTest, PlateFiresTheFlameAndReArmsWhenItDiesDown) {
    auto* flame = Get<qm::Trap_Flame>("FlameJet_2");
    auto* plate = Get<qm::Trap_Reaction>("FlamePlate_2");
    ASSERT_TRUE(flame && plate);
    EXPECT_EQ(flame->GetState(), S::OFF);
    EXPECT_FALSE(flame->_outfire->gameObject()->activeSelf());
    ASSERT_EQ(flame->_arrParticleMainChild.size(), 2u) << "the flame and its smoke";
    // Despite its name this holds an emission rate: the same 40 is back on the smoke once the
    // flame is ON.
    EXPECT_NEAR(flame->_fOriDuration, 40, 1e-4f);
    stages->_bStageStart = true;
    StepOn("FlamePlate_2");
    EXPECT_EQ(flame->GetState(), S::PRE_ON);
    EXPECT_FALSE(plate->_col->enabled());
    // The body leaves at once, so the second press further down is a new touch and not a contact
    // that lasted.
    Away();
    EXPECT_EQ(FramesUntil(flame, S::ON, 1), 30) << "on 0.5 s after the press";
    EXPECT_TRUE(flame->_outfire->gameObject()->activeSelf());
    EXPECT_TRUE(flame->_col->enabled());
    EXPECT_NEAR(flame->_arrParticleMainChild[1]->emission().rateOverTime, 40, 1e-4f);
    EXPECT_FALSE(plate->_col->enabled()) << "disarmed while the flame burns";
    EXPECT_EQ(FramesUntil(flame, S::OFF, 3), 120) << "off 2 s later";
    EXPECT_FALSE(flame->_col->enabled());
    // The flame goes out by emitting nothing more. Its object stays active, so particles already
    // in the air can fade.
    EXPECT_EQ(flame->_arrParticleMainChild[0]->emission().rateOverTime, 0);
    EXPECT_TRUE(flame->_outfire->gameObject()->activeSelf()) << "dies down, stays shown";
    // The plate follows the flame's state one frame later.
    Frames(1);
    EXPECT_TRUE(plate->_col->enabled()) << "pressable again from that moment";
    StepOn("FlamePlate_2");
    EXPECT_EQ(flame->GetState(), S::PRE_ON);
}

// Unlike the flame, these two stay ON once armed, so their plates never become pressable again.
TEST_F(TrapTest, SnareAndMushroomArmForGoodAndKeepTheirPlatesDisarmed) {
    auto* snare = Get<qm::Trap_Hunting>("Snare_3");
    auto* mush = Get<qm::Trap_Mush>("Mushroom_4");
    ASSERT_TRUE(snare && mush);
    stages->_bStageStart = true;
    StepOn("SnarePlate_3");
    StepOn("MushPlate_4");
    Away();
    // The mushroom was pressed one frame after the snare.
    EXPECT_EQ(FramesUntil(snare, S::ON, 1), 30 - 1) << "the snare arms after 0.5 s";
    EXPECT_TRUE(snare->_col->enabled());
    // 29 frames have passed since the mushroom's own press, so 48 - 29 = 19 remain.
    EXPECT_EQ(FramesUntil(mush, S::ON, 1), 48 + 1 - 30) << "the mushroom after 0.8 s";
    EXPECT_FALSE(mush->_goBurstEffect->activeSelf());
    // 0.6 s is 36 frames; the checks fall at 33 and 39.
    Seconds(0.55f);
    EXPECT_FALSE(mush->_goBurstEffect->activeSelf());
    Seconds(0.1f);
    EXPECT_TRUE(mush->_goBurstEffect->activeSelf()) << "bursts 0.6 s after it armed";
    Seconds(5);
    EXPECT_EQ(snare->GetState(), S::ON) << "never back to OFF";
    EXPECT_TRUE(snare->_col->enabled()) << "armed until the player touches it";
    EXPECT_TRUE(mush->_goBurstEffect->activeSelf());
    EXPECT_FALSE(Get<qm::Trap_Reaction>("SnarePlate_3")->_col->enabled()) << "its plate stays disarmed";
    EXPECT_FALSE(Get<qm::Trap_Reaction>("MushPlate_4")->_col->enabled());
    StepOn("Snare_3");
    Frames(1);
    EXPECT_FALSE(snare->_col->enabled()) << "sprung";
}

TEST_F(TrapTest, GatesFixedTrapAndRevealAreaAnswerEveryTouch) {
    auto* a = Get<qm::Trap_SwitchGate>("SwitchGate_5A");
    auto* b = Get<qm::Trap_SwitchGate>("SwitchGate_5B");
    ASSERT_TRUE(a && b);
    // Counts the trace lines that contain the text, over the whole life of the world and not since
    // the last call. The totals below therefore include both touches.
    const auto count = [&](const std::string& line) {
        int n = 0;
        for (const auto& l : world->trace().lines()) n += l.find(line) != std::string::npos;
        return n;
    };
    // No loop: gates, the fixed trap and the reveal area answer before the room has started.
    StepOn("SwitchGate_5A");
    Away();
    // The body has to leave the trigger and be stepped outside it, or the second StepOn would
    // continue the old contact instead of making a new one.
    Frames(2);
    StepOn("SwitchGate_5A");
    // A touch on gate A switches its partner B on and A itself off, so each touch leaves one line
    // of each kind.
    EXPECT_EQ(count("trap: SwitchGate_5B ON"), 2) << "fired its connected gate twice";
    EXPECT_EQ(count("trap: SwitchGate_5A OFF"), 2);
    EXPECT_TRUE(a->_col->enabled()) << "a gate never switches its collider";

    auto* thorns = Get<qm::Trap_Fixed>("Thorns_6");
    StepOn("Thorns_6");
    Away();
    EXPECT_FALSE(thorns->_col->enabled());
    // The pause is 60 frames, checked after 57 and 63. The body has already left, so the collider
    // comes back without being touched again at once.
    Seconds(0.95f);
    EXPECT_FALSE(thorns->_col->enabled());
    Seconds(0.1f);
    EXPECT_TRUE(thorns->_col->enabled()) << "touchable again 1 s later";

    // Reached through its parent's transform, because it starts inactive.
    platform::GameObject* hidden = world->Find("RevealArea_7")->transform()->Find("Hidden")->gameObject();
    EXPECT_FALSE(hidden->activeSelf());
    StepOn("RevealArea_7");
    EXPECT_TRUE(hidden->activeSelf());
    Away();
    Frames(3);
    EXPECT_TRUE(hidden->activeSelf()) << "kept shown after the player left";
}

TEST_F(TrapTest, ATrapNamingNoRecordSaysSoAndRests) {
    // The room is started, so the trap's rest can only come from its missing record.
    stages->_bStageStart = true;
    platform::GameObject* go = world->CreateObject("Spikes_Lost");
    go->SetActive(false);
    auto* lost = go->AddComponent<qm::Trap_Timing>();
    lost->_iTrapNo = 99;
    // Activation looks the record up, so the message is there before any step.
    go->SetActive(true);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Spikes_Lost names no trap record 99"), std::string::npos) << problems[0];
    // This one message was expected; cleared so that TearDown does not fail the test, while later
    // ones still would.
    problems.clear();
    // Past the 3 s that a timed trap's first wait can last at most.
    Seconds(5);
    EXPECT_EQ(lost->GetState(), S::IDLE) << "no loop without its times";
}

}  // namespace
