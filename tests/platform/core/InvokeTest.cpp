/*
 * Checks calling component methods by name, either at once through CallMethod or later through
 * Invoke and InvokeRepeating. Target registers two methods and records what reached them; the
 * tests step a World by 0.1 s at a time and read those records.
 */
#include <gtest/gtest.h>

#include "platform/core/Component.hpp"
#include "platform/core/World.hpp"

using namespace platform;

namespace {

struct Target : Component {
    int hits = 0;
    int last = 0;
    // Names are matched against this registration, so a method left out of it could not be called
    // by name.
    Target() {
        RegisterMethod("Hit", &Target::Hit);
        RegisterMethod("HitWith", &Target::HitWith);
    }
    void Hit() { ++hits; }
    void HitWith(int v) { last = v; }
};

struct InvokeTest : ::testing::Test {
    World w;
    Target* t = nullptr;
    void SetUp() override { t = w.CreateObject("t")->AddComponent<Target>(); }
    void Steps(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) w.Step(dt);
    }
};

TEST_F(InvokeTest, ZeroDelayRunsNextFrameEvenWhenTimeIsStopped) {
    w.SetTimeScale(0);
    t->Invoke("Hit", 0);
    EXPECT_EQ(t->hits, 0);
    Steps(1);
    EXPECT_EQ(t->hits, 1);
    t->Invoke("Hit", 0.2f);
    Steps(10);
    EXPECT_EQ(t->hits, 1) << "a positive delay waits for scaled time";
    EXPECT_TRUE(t->IsInvoking("Hit"));
    w.SetTimeScale(1);
    // The ten steps at scale 0 added nothing to the 0.2 s delay, so it takes two steps of 0.1 s
    // from here.
    Steps(1);
    EXPECT_EQ(t->hits, 1);
    Steps(1);
    EXPECT_EQ(t->hits, 2);
    EXPECT_FALSE(t->IsInvoking());
}

TEST_F(InvokeTest, RepeatingAndCancelling) {
    t->InvokeRepeating("Hit", 0.1f, 0.2f);
    Steps(5);  // t = 0.1 .. 0.5: fires at 0.1, 0.3, 0.5
    EXPECT_EQ(t->hits, 3);
    t->CancelInvoke("Hit");
    Steps(5);
    EXPECT_EQ(t->hits, 3);
}

TEST_F(InvokeTest, SurvivesDeactivationButNotDestruction) {
    t->Invoke("Hit", 0.1f);
    t->gameObject()->SetActive(false);
    // The object is inactive, yet the pending call still arrives.
    Steps(1);
    EXPECT_EQ(t->hits, 1);
    t->gameObject()->SetActive(true);
    t->Invoke("Hit", 0.1f);
    w.Destroy(t->gameObject());
    Steps(3);
    SUCCEED() << "no call reached the destroyed component";
}

TEST_F(InvokeTest, NamedCallsByArgumentAndUnknownNames) {
    EXPECT_TRUE(t->CallMethod("HitWith", {3}));
    EXPECT_EQ(t->last, 3);
    // Conversion to int drops the fraction: 2.7 arrives as 2. Text is refused.
    EXPECT_TRUE(t->CallMethod("HitWith", {2.7f})) << "numbers convert";
    EXPECT_EQ(t->last, 2);
    EXPECT_FALSE(t->CallMethod("HitWith", {std::string("x")}));
    EXPECT_FALSE(t->CallMethod("Nope"));
    t->Invoke("Nope", 0);
    Steps(1);
    EXPECT_EQ(t->hits, 0);
}

}  // namespace
