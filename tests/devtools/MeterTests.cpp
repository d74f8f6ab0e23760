// The damage meter and the frame counter: the meter sums by kind only while it runs, times from
// the first hit with the battle's scaled time, and moves its figures to the "before" labels at a
// stop; the counter's interval rates, running mean and label texts.
#include <gtest/gtest.h>

#include "battle/DPSManager.hpp"
#include "devtools/FPSManager.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Text.hpp"

namespace qm::test {
namespace {

class MeterTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<platform::World>();
        world->CreateObject("CoroutineManager")->AddComponent<CoroutineManager>();
        meter = world->CreateObject("DPSManager")->AddComponent<DPSManager>();
        meter->_goParent = world->CreateObject("Panel");
        auto text = [&](const char* name) { return world->CreateObject(name)->AddComponent<platform::Text>(); };
        meter->_txtDamageTime = text("Time");
        meter->_txtDamageTimeBefore = text("TimeBefore");
        meter->_txtDamage = text("Damage");
        meter->_txtRelicDamage = text("Relic");
        meter->_txtSkillDamage = text("Skill");
        meter->_txtDamageBefore = text("DamageBefore");
        meter->_txtRelicDamageBefore = text("RelicBefore");
        meter->_txtSkillDamageBefore = text("SkillBefore");
        meter->_txtSkillDamageBefore->SetText("77");
        Frame();
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) world->Step(0.1f);
    }
    std::string T(const platform::Ref<platform::Text>& t) { return t->text(); }
    std::unique_ptr<platform::World> world;
    DPSManager* meter = nullptr;
};

TEST_F(MeterTest, CountsOnlyWhileRunningAndShownWhenStarted) {
    meter->AddDamage(100);
    EXPECT_EQ(meter->_fDamage, 0);
    EXPECT_EQ(T(meter->_txtDamage), "");
    meter->Close();
    meter->DPSStart();  // hidden: stays stopped
    EXPECT_FALSE(meter->_bDPSStart);
    meter->OpenAndClose();
    EXPECT_TRUE(meter->IsActive());
    meter->DPSStart();
    EXPECT_TRUE(meter->_bDPSStart);
    // Hiding neither stops the measurement nor the sums; only a shown meter stops.
    meter->OpenAndClose();
    meter->AddDamage(5);
    meter->DPSStop();
    EXPECT_TRUE(meter->_bDPSStart);
    EXPECT_EQ(meter->_fDamage, 5);
}

TEST_F(MeterTest, SumsByKindAndMovesFiguresToBeforeLabelsAtStop) {
    meter->Open();
    meter->DPSStart();
    meter->AddDamage(100);
    meter->AddDamage(250);
    meter->AddDamageRelic(40);
    EXPECT_EQ(T(meter->_txtDamage), "350");
    EXPECT_EQ(T(meter->_txtRelicDamage), "40");
    EXPECT_EQ(T(meter->_txtSkillDamage), "");
    EXPECT_TRUE(meter->IsTimerRunning());
    Frame(126);  // 12.6 s of battle time
    EXPECT_EQ(T(meter->_txtDamageTime), "13");
    meter->DPSStop();
    Frame();
    EXPECT_EQ(T(meter->_txtDamageTimeBefore), "13");
    EXPECT_EQ(T(meter->_txtDamageTime), "0");
    EXPECT_EQ(T(meter->_txtDamageBefore), "350");
    EXPECT_EQ(T(meter->_txtRelicDamageBefore), "40");
    EXPECT_EQ(T(meter->_txtDamage), "0");
    EXPECT_EQ(T(meter->_txtRelicDamage), "0");
    EXPECT_EQ(T(meter->_txtSkillDamageBefore), "77");  // no skill damage this time
    EXPECT_EQ(meter->_fDamage, 0);
    EXPECT_EQ(meter->_fDamageTime, 0);
    EXPECT_FALSE(meter->IsTimerRunning());

    // A new measurement starts its own time with its first hit; large totals go to exponent form.
    meter->DPSStart();
    meter->AddDamageSkill(12345678);
    EXPECT_EQ(T(meter->_txtSkillDamage), "1.234568E+07");
}

TEST_F(MeterTest, OneTimerForManyFirstHitsAndPausedTimeStandsStill) {
    meter->Open();
    meter->DPSStart();
    for (int i = 0; i < 5; ++i) meter->AddDamage(1);
    Frame(10);
    EXPECT_EQ(T(meter->_txtDamageTime), "1");
    world->SetTimeScale(0);
    Frame(30);
    meter->AddDamageRelic(9);
    EXPECT_EQ(T(meter->_txtDamageTime), "1");
    EXPECT_EQ(T(meter->_txtRelicDamage), "9");
    world->SetTimeScale(1);
    Frame(10);
    EXPECT_EQ(T(meter->_txtDamageTime), "2");
}

TEST(FrameCounter, IntervalRatesAverageAndLabels) {
    platform::World world;
    auto* go = world.CreateObject("FPS");
    auto* text = go->AddComponent<platform::Text>();
    auto* fps = go->AddComponent<FPSManager>();
    world.Step(1.0f / 60);
    EXPECT_FALSE(go->activeSelf()) << "hidden from its first start";
    EXPECT_FLOAT_EQ(fps->_timeLeft, 0.3f);

    // One frame per interval; the sample is time scale / scaled frame time.
    fps->UpdateInterval = fps->_timeLeft = 0.25f;
    auto interval = [&](float rate) { fps->Sample(0.25f, rate * 0.25f); };
    const std::pair<float, int> steps[] = {{60, 60}, {30, 45}, {45, 45}};
    for (const auto& [rate, average] : steps) {
        interval(rate);
        EXPECT_EQ(fps->_average, average) << rate;
    }
    EXPECT_EQ(fps->_totalFrames, 3);
    interval(400);
    EXPECT_EQ(text->text(), "300");
    interval(59.6f);
    EXPECT_EQ(text->text(), "59");
    // A paused frame adds no rate and does not run the interval down.
    fps->Sample(0, 0);
    EXPECT_FLOAT_EQ(fps->_timeLeft, 0.25f);
    EXPECT_EQ(fps->_framesAccumulated, 0);

    struct Case {
        FPSManager::Modes mode;
        int current, average;
        const char* label;
    };
    for (const Case& c : {Case{FPSManager::Modes::Instant, 7, 58, "07"}, Case{FPSManager::Modes::MovingAverage, 7, 58, "58"},
                          Case{FPSManager::Modes::InstantAndMovingAverage, 7, 58, "07 / 58"}}) {
        fps->Mode = c.mode;
        fps->_currentFPS = c.current;
        fps->_average = c.average;
        EXPECT_EQ(fps->LabelText(), c.label);
    }
}

TEST(FrameCounter, WithoutATextItWarnsAndStaysShown) {
    platform::World world;
    auto* go = world.CreateObject("FPS");
    go->AddComponent<FPSManager>();
    world.Step(1.0f / 60);
    EXPECT_TRUE(go->activeSelf());
}

}  // namespace
}  // namespace qm::test
