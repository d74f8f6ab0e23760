#include <gtest/gtest.h>

#include "foundation/core/CoreFixture.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/SelfDestroyTimer.hpp"
#include "foundation/core/TimeManager.hpp"
#include "foundation/core/Timer.hpp"
#include "platform/core/GameObject.hpp"

namespace qm::test {
namespace {

struct TimeFixture : CoreFixture {
    TimeManager* tm = nullptr;
    void SetUp() override {
        CoreFixture::SetUp();
        w->CreateObject("CoroutineManager")->AddComponent<CoroutineManager>();
        tm = w->CreateObject("TimeManager")->AddComponent<TimeManager>();
        Step(0.5f);  // steps of binary fractions keep the float frame times exact
    }
    float scale() const { return w->time().timeScale; }
};

TEST_F(TimeFixture, PauseAndPlay) {
    tm->Pause();
    EXPECT_TRUE(tm->IsPause());
    EXPECT_EQ(scale(), 0);
    tm->Play();
    EXPECT_FALSE(tm->IsPause());
    EXPECT_EQ(scale(), 1);
    // Already at 0: Pause changes nothing, not even the flag; Play still restores.
    w->SetTimeScale(0);
    tm->Pause();
    EXPECT_FALSE(tm->IsPause());
    tm->Play();
    EXPECT_EQ(scale(), 1);
}

TEST_F(TimeFixture, MeasuresRealFrameTime) {
    tm->Pause();
    Step(0.25f);
    EXPECT_FLOAT_EQ(tm->GetTimeDelta(), 0.25f);
}

TEST_F(TimeFixture, SlowMotionRunsOutInRealTime) {
    int finished = 0;
    tm->Slow(2.5f, 0.5f, [&] { ++finished; });
    Step(0.5f);
    EXPECT_EQ(scale(), 0.5f);
    Steps(4, 0.5f);  // 2 s of real time counted so far
    EXPECT_EQ(scale(), 0.5f);
    EXPECT_EQ(finished, 0);
    Step(0.5f);
    EXPECT_EQ(scale(), 1.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(tm->_fOriSpeed, 0);
}

TEST_F(TimeFixture, SlowAgainRestartsTheTimeWithOneRoutine) {
    int first = 0, second = 0;
    tm->Slow(2.5f, 0.5f, [&] { ++first; });
    Steps(3, 0.5f);
    tm->Slow(2.5f, 0.25f, [&] { ++second; });
    Steps(1, 0.5f);
    EXPECT_EQ(scale(), 0.25f);
    Steps(3, 0.5f);
    EXPECT_EQ(scale(), 0.25f);  // 2 s since the second call: not yet over
    Steps(1, 0.5f);
    EXPECT_EQ(scale(), 1.0f);
    EXPECT_EQ(first + second, 1);
    EXPECT_EQ(first, 1);  // the running routine keeps its first callback
}

TEST_F(TimeFixture, PauseFreezesTheSlowMotionCountdown) {
    tm->Slow(2.5f, 0.5f);
    Steps(2, 0.5f);
    tm->Pause();
    Steps(20, 0.5f);  // 10 s paused
    EXPECT_EQ(scale(), 0);
    tm->Play();
    EXPECT_EQ(scale(), 0.5f);  // back to slow, not to normal
    Steps(3, 0.5f);
    EXPECT_EQ(scale(), 0.5f);
    Steps(2, 0.5f);
    EXPECT_EQ(scale(), 1.0f);
}

TEST(TimerTest, FiresUntilReset) {
    int fired = 0;
    Timer t(0, [&] { ++fired; });
    EXPECT_FLOAT_EQ(t.m_Time, 0.1f);
    EXPECT_FALSE(t.Tick(0.05f));
    EXPECT_TRUE(t.Tick(0.05f));
    EXPECT_TRUE(t.Tick(0.01f));
    EXPECT_EQ(fired, 2);
    EXPECT_FLOAT_EQ(t.normalizedProgress(), 1);
    t.Reset();
    EXPECT_FALSE(t.Tick(0.01f));
    t.SetTime(-3);
    EXPECT_FLOAT_EQ(t.m_Time, 0.1f);
}

TEST_F(TimeFixture, SelfDestroyTimerCountsAfreshEachEnable) {
    int deaths = 0;
    platform::GameObject* go = nullptr;
    {
        platform::World::BuildScope build(*w);  // fields are wired before the creation calls
        go = w->CreateObject("effect");
        auto* sd = go->AddComponent<SelfDestroyTimer>();
        sd->time = 1;
        sd->death.push_back([&] { ++deaths; });
    }
    // Not of a pool: switch it off and on again half-way; the count starts over.
    Steps(5);
    go->SetActive(false);
    go->SetActive(true);
    Steps(9);
    EXPECT_EQ(deaths, 0);
    Steps(2);
    EXPECT_EQ(deaths, 1);
    Step();
    EXPECT_EQ(w->Find("effect"), nullptr);  // destroyed: it came from no pool
}

}  // namespace
}  // namespace qm::test
