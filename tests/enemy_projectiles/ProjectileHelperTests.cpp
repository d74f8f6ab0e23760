// Projectile helpers: the spinner's swing and its events, the random direction, the scale ramps,
// the disable timer and the repeating countdown. Frames are 1/60 s.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "enemy_projectiles/Bullet_Disable_Timer.hpp"
#include "enemy_projectiles/Bullet_Rotation.hpp"
#include "enemy_projectiles/Bullet_Scaler.hpp"
#include "enemy_projectiles/Bullet_SelfDistroyTimer.hpp"
#include "enemy_projectiles/Bullet_Size_Control.hpp"
#include "content/enemies/KindProjectileTemplates.hpp"
#include "platform/core/World.hpp"
#include "platform/render/CameraShake.hpp"
#include "platform/render/Projector.hpp"
#include "progress/SaveLocalData.hpp"
#include "progress/ServerDataManager.hpp"

namespace {

using platform::Vector3;
// Every step in these tests lasts this long, so a time in seconds turns into a whole number of
// frames.
constexpr float kFrame = 1.0f / 60.0f;

// Each test gets a world of its own, built from a fixed seed, so the random draws come out the
// same on every run and no object or timer carries over from another test.
class HelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::WorldOptions o;
        o.seed = 11;
        world = std::make_unique<platform::World>(std::move(o));
    }
    // Steps the world by the nearest whole number of frames: 0.3 s gives 18, 1.02 s gives 61.
    // Rounding matters because a float product just under a whole number would lose a frame if it
    // were cut.
    void Seconds(float s) {
        for (int i = 0, n = static_cast<int>(std::lround(s * 60)); i < n; ++i) world->Step(kFrame);
    }
    // Heading about the vertical axis in degrees, taken from the forward vector: 0 looks along +z
    // and 90 along +x. The result stays between -180 and 180.
    static float Yaw(const platform::Transform* t) {
        const Vector3 f = t->forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
    std::unique_ptr<platform::World> world;
};

TEST_F(HelperTest, SwingGoesOutPausesComesBackAndStops) {
    platform::GameObject* go = world->CreateObject("Swing");
    // The object stays inactive until its fields and events are set, so the swing that begins on
    // activation already runs with these values.
    go->SetActive(false);
    auto* r = go->AddComponent<qm::Bullet_Rotation>();
    r->_fRotationSpeed = 180;
    r->_fRotationAngle = 90;
    r->_bRotationBack = true;
    r->_fRotationBackDelay = 0.5f;
    std::vector<std::string> events;
    r->_eventRotationStart = [&] { events.push_back("start"); };
    r->_eventRotationStartEnd = [&] { events.push_back("start-end"); };
    r->_eventRotationBackStart = [&] { events.push_back("back-start"); };
    r->_eventRotationBackStartEnd = [&] { events.push_back("back-start-end"); };
    go->SetActive(true);
    Seconds(0.3f);
    // 18 frames of 3 degrees each make 54.
    EXPECT_NEAR(Yaw(go->transform()), 54, 1) << "out at 180 degrees a second";
    Seconds(0.25f);
    EXPECT_NEAR(Yaw(go->transform()), 90, 1e-3f) << "out by exactly 90";
    Seconds(0.4f);
    EXPECT_NEAR(Yaw(go->transform()), 90, 1e-3f) << "pausing";
    Seconds(0.7f);
    EXPECT_NEAR(Yaw(go->transform()), 0, 1e-3f) << "back";
    Seconds(2);
    EXPECT_NEAR(Yaw(go->transform()), 0, 1e-3f) << "one swing out and back, then still";
    EXPECT_EQ(events, (std::vector<std::string>{"start", "start-end", "back-start", "back-start-end"}));

    // A later use (the pooled object enabled again) swings again from the first facing.
    events.clear();
    // The events were cleared first, so the front one below belongs to this second use. After 0.6
    // s the swing is again in its pause, at 90 and not at some angle added to the last.
    go->SetActive(false);
    go->SetActive(true);
    Seconds(0.6f);
    EXPECT_NEAR(Yaw(go->transform()), 90, 1e-3f);
    EXPECT_EQ(events.front(), "start");
}

// Init is called directly, with no frames between, so each call is one draw. For 400 fair draws
// the mean is 200 and the standard deviation 10, which makes the allowed 40 four deviations wide.
TEST_F(HelperTest, RandomDirectionTurnsLeftAboutHalfTheTimeAndShowsItsEffect) {
    platform::GameObject* go = world->CreateObject("Spinner");
    auto* r = go->AddComponent<qm::Bullet_Rotation>();
    r->_bRotationDirectionRandom = true;
    r->_goRightEffect = world->CreateObject("Right", go->transform());
    r->_goLeftEffect = world->CreateObject("Left", go->transform());
    int left = 0;
    for (int i = 0; i < 400; ++i) {
        r->Init();
        if (r->RotationDir == -1) {
            ++left;
            EXPECT_TRUE(r->_goLeftEffect->activeSelf());
            EXPECT_FALSE(r->_goRightEffect->activeSelf());
        }
    }
    EXPECT_NEAR(left, 200, 40);
}

TEST_F(HelperTest, ScalerRampsToItsEndAndStandsStillWithoutASpeedOrASpan) {
    struct Case {
        float start, end, speed, after1s;
    };
    // In order: half way after 1 s; a speed that would reach 5 but is held at the end scale 2;
    // shrinking, which takes a negative speed and is held at 1; no speed; and no span, where speed
    // 3 must not move it.
    for (const Case& c : {Case{1, 2, 0.5f, 1.5f}, Case{1, 2, 4, 2}, Case{2, 1, -2, 1}, Case{1, 2, 0, 1}, Case{1, 1, 3, 1}}) {
        platform::GameObject* go = world->CreateObject("Scaled");
        go->SetActive(false);
        auto* s = go->AddComponent<qm::Bullet_Scaler>();
        s->_fStartScale = c.start, s->_fEndScale = c.end, s->_fSpeed = c.speed;
        go->SetActive(true);
        // Read before any step: activation itself must apply the start scale.
        EXPECT_EQ(go->transform()->localScale().x, c.start);
        Seconds(1);
        EXPECT_NEAR(go->transform()->localScale().x, c.after1s, 0.02f) << c.start << ">" << c.end << " at " << c.speed;
        EXPECT_NEAR(go->transform()->localScale().z, c.after1s, 0.02f);
    }
}

// The second pass shows that the count begins anew on each enable. Both checks lie 0.1 s from the
// 3 s mark, at 2.9 and 3.1 s.
TEST_F(HelperTest, DisableTimerAndCountdownRunFromEachEnable) {
    platform::GameObject* go = world->CreateObject("Timed");
    go->SetActive(false);
    go->AddComponent<qm::Bullet_Disable_Timer>()->_fDisableTime = 3;
    for (int use = 0; use < 2; ++use) {
        go->SetActive(true);
        Seconds(2.9f);
        EXPECT_TRUE(go->activeSelf());
        Seconds(0.2f);
        EXPECT_FALSE(go->activeSelf()) << "3 s after enable " << use;
    }

    platform::GameObject* tick = world->CreateObject("Countdown");
    tick->SetActive(false);
    auto* t = tick->AddComponent<qm::Bullet_SelfDistroyTimer>();
    t->time = 0;  // counts 0.1 s
    int deaths = 0;
    t->death = [&] { ++deaths; };
    tick->SetActive(true);
    // 61 frames hold ten periods of 6 frames, and the tolerance lets one fall on either side.
    Seconds(1.02f);
    EXPECT_NEAR(deaths, 10, 1) << "repeats every 0.1 s while enabled";
}

TEST_F(HelperTest, SizeControlDrawsOnceWithinItsRange) {
    platform::GameObject* go = world->CreateObject("Sized");
    go->transform()->SetLocalScale(Vector3(2));
    auto* s = go->AddComponent<qm::Bullet_Size_Control>();
    s->_fScaleCoeMin = 0.5f, s->_fScaleCoeMax = 1.5f;
    world->Step(kFrame);
    const float x = go->transform()->localScale().x;
    // The drawn factor of 0.5 to 1.5 multiplies the object's own scale of 2, hence 1 to 3.
    EXPECT_GE(x, 1.0f);
    EXPECT_LE(x, 3.0f);
    go->SetActive(false);
    go->SetActive(true);
    world->Step(kFrame);
    // Exact equality catches a second draw and also the same factor applied twice, which would
    // turn 2.4 into 2.88.
    EXPECT_EQ(go->transform()->localScale().x, x) << "kept for the object's whole life";
}

// A bomb's landing blast shakes the camera only when the device's camera shake is on, and its
// scorch spreads to full size with the decal scaler.
TEST_F(HelperTest, ALandingBlastShakesByTheSettingAndSpreadsItsScorch) {
    // Must come before the Instantiate below, which asks for the blast by its template name.
    content::enemies::RegisterSpecialProjectiles(*world);
    auto* store = world->CreateObject("Store")->AddComponent<qm::ServerDataManager>();
    store->_saveLocalData_Settings = std::make_shared<qm::SaveLocalData_Settings>();
    for (int option : {0, 1}) {
        // Set before the blast is made, because the blast takes its decision from the setting by
        // the end of its first step.
        store->_saveLocalData_Settings->_iOption_CameraShake = option;
        platform::GameObject* blast = world->Instantiate("EnemyBullet_851_Landing");
        ASSERT_NE(blast, nullptr);
        world->Step(kFrame);
        EXPECT_EQ(blast->GetComponent<platform::CameraShake>()->enabled(), option == 1) << option;
        auto* scorch = blast->transform()->Find("Scorch")->gameObject()->GetComponent<platform::Projector>();
        Seconds(0.5f);
        EXPECT_FLOAT_EQ(scorch->orthographicSize, 2) << "spread from 0.5 to 2";
        // Removed so that the next option is tested on a new blast alone.
        world->Destroy(blast);
    }
}

}  // namespace
