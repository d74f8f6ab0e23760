// Enemy projectiles: the flight of each movement kind and its single end report, the body's
// end and release, the warnings and their finish, and the contact relay. Frames are 1/60 s.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "battle/CollisionManager.hpp"
#include "content/enemies/ProjectileTemplates.hpp"
#include "enemy_projectiles/Bullet_Action.hpp"
#include "enemy_projectiles/Bullet_Action_Collision_Disable.hpp"
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"
#include "enemy_projectiles/Bullet_Move.hpp"
#include "enemy_projectiles/Bullet_Warning.hpp"
#include "enemy_projectiles/WarningRange.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/SphereCollider.hpp"

namespace {

using content::enemies::BulletMoveKind;
using content::enemies::BulletWarningKind;
using content::enemies::EnemyBulletSpec;
using platform::Vector3;
// The timed checks below leave a few frames on either side of the expected moment, counted in this
// step.
constexpr float kFrame = 1.0f / 60.0f;

// An end action that records where it was played.
class RecordingAction : public qm::Bullet_Action {
public:
    // One entry for each end report, so its size tells how often the projectile ended.
    std::vector<Vector3> played;
    void PlayAction(const Vector3& point) override { played.push_back(point); }
};

// Builds projectiles straight from a spec, without pools or a room. The world and its seed are new
// for each test.
class ProjectileTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::WorldOptions o;
        o.seed = 5;
        world = std::make_unique<platform::World>(std::move(o));
        // Put in place before any projectile is built, so it is there when one is launched, warned
        // or released.
        world->CreateObject("Scheduler")->AddComponent<qm::CoroutineManager>();
    }
    // Builds the projectile and puts a recorder in place of its end action. The member `action`
    // follows the latest projectile only, so a test that builds several must check each before
    // making the next. The recorder is a component and lives as long as its object.
    qm::Bullet_Enemy_Parent* Make(EnemyBulletSpec spec) {
        platform::GameObject* go = content::enemies::BuildEnemyBullet(*world, nullptr, spec);
        auto* b = go->GetComponent<qm::Bullet_Enemy_Parent>();
        action = go->AddComponent<RecordingAction>();
        b->_scrBulletAction = action;
        return b;
    }
    // The range goes in as the disable distance; the tests pass -1 for a flight without one.
    static EnemyBulletSpec Spec(BulletMoveKind move, float speed, float range) {
        EnemyBulletSpec s;
        s.eMove = move;
        s.data._fBulletSpeed = speed;
        s.data._fDisableDis = range;
        return s;
    }
    // The order of a real shot: reset, activate, hand over the flight data, then start moving. It
    // fires from the origin with no owner and damage 7. Calling it again on a released projectile
    // stands for its reuse.
    void Launch(qm::Bullet_Enemy_Parent* b, const Vector3& target, const Vector3& dir = {0, 0, 1}) {
        b->Init();
        b->gameObject()->SetActive(true);
        b->SetInfo({0, 0, 0}, dir, target, nullptr, 7, 0, 0);
        b->MoveStart();
    }
    // Read from the movement strategy's transform, which need not be the projectile's root.
    Vector3 MovePos(qm::Bullet_Enemy_Parent* b) const { return b->_scrBulletMove->transform()->position(); }
    // Adding a half before the cut rounds to the nearest frame, which holds for the non-negative
    // times used here.
    void Seconds(float s) {
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5f); i < n; ++i) world->Step(kFrame);
    }
    std::unique_ptr<platform::World> world;
    RecordingAction* action = nullptr;
};

// Both launch angles must cover the same 10 units: 4.22 * 2.37 and 9.21 * 1.09 both give about 10.
// The high arc trades forward speed for height and so takes more than twice as long.
TEST_F(ProjectileTest, ArcFlightFollowsItsLaunchAngle) {
    struct Case {
        bool low;
        float vx, vy, duration;
    };
    for (const Case& c : {Case{false, 4.22f, 11.60f, 2.37f}, Case{true, 9.21f, 5.32f, 1.09f}}) {
        qm::Bullet_Enemy_Parent* b = Make(Spec(BulletMoveKind::ARC, 2, 0));
        auto* arc = static_cast<qm::Bullet_Move_HighAngle*>(b->_scrBulletMove.get());
        // Chosen before the launch, since the launch works out the velocities checked below.
        arc->_bLowAngle = c.low;
        Launch(b, {0, 0, 10});
        EXPECT_NEAR(arc->_fVx, c.vx, 0.01f);
        EXPECT_NEAR(arc->_fVy, c.vy, 0.01f);
        EXPECT_NEAR(arc->_fFlightDuration, c.duration, 0.01f);
        // For the high arc the landing is due at 2.37 / 2 = 1.185 s, so the checks fall at about
        // 1.085 and 1.285 s.
        Seconds(c.duration / 2 - 0.1f);  // speed 2 halves the flight time
        EXPECT_TRUE(action->played.empty()) << "still in flight";
        Seconds(0.2f);
        ASSERT_EQ(action->played.size(), 1u);
        // Far tighter than the distance flown in one frame (about 0.14 for the high arc), so the
        // report must carry the target point and not the place of the last step.
        EXPECT_NEAR(action->played[0].z, 10, 1e-4f);
        EXPECT_FALSE(b->_goShape->activeSelf()) << "its body ended at the landing";
        // The end has two stages: the shape goes at the landing, while the root object stays
        // active until its end time has passed.
        Seconds(0.25f);
        EXPECT_FALSE(b->gameObject()->activeSelf()) << "released after its end time";
    }
}

TEST_F(ProjectileTest, AnEndIsReportedOnceEvenWhenTheBodyStays) {
    // A body that lives on (-1) keeps its strategy stepping: the end must still play only once.
    struct Case {
        BulletMoveKind move;
        float speed, range;
    };
    // The straight shot covers its 5 units in 0.5 s, so about 3.5 s of further steps follow in
    // which a second report could slip in.
    for (const Case& c : {Case{BulletMoveKind::STRAIGHT, 10, 5}, Case{BulletMoveKind::CURVE, 2, 4},
                          Case{BulletMoveKind::ARC, 2, 0}}) {
        EnemyBulletSpec spec = Spec(c.move, c.speed, c.range);
        spec.fObjDisableTime = -1;
        qm::Bullet_Enemy_Parent* b = Make(spec);
        Launch(b, {0, 0, 6});
        Seconds(4);
        EXPECT_EQ(action->played.size(), 1u) << static_cast<int>(c.move);
        EXPECT_TRUE(b->gameObject()->activeSelf());
    }
}

// The target lies at 30, well past the range of 10, so only the distance flown can end this shot.
// It is due at 2 s and checked at 1.9 and 2.1 s.
TEST_F(ProjectileTest, HomingRangeCountsTheDistanceFlown) {
    qm::Bullet_Enemy_Parent* b = Make(Spec(BulletMoveKind::GUIDE, 5, 10));
    Launch(b, {0, 0, 30});
    Seconds(1.9f);
    EXPECT_TRUE(action->played.empty());
    Seconds(0.2f);
    ASSERT_EQ(action->played.size(), 1u) << "10 units at 5 per second";
    // One frame covers 0.083 units, so the tolerance allows an overshoot of about two frames.
    EXPECT_NEAR(glm::length(action->played[0]), 10, 0.2f);
}

// 6 units out at 8 per second take 0.75 s and the way back as long. At 0.7 s it is still outbound
// at 8 * 0.7 = 5.6, and by 1.7 s it has been home for 0.2 s.
TEST_F(ProjectileTest, OutAndBackEndsAtItsLaunchPoint) {
    qm::Bullet_Enemy_Parent* b = Make(Spec(BulletMoveKind::RETURN, 8, 6));
    Launch(b, {0, 0, 6});
    Seconds(0.7f);
    EXPECT_TRUE(action->played.empty());
    EXPECT_NEAR(MovePos(b).z, 5.6f, 0.3f) << "outbound";
    Seconds(1);
    ASSERT_EQ(action->played.size(), 1u);
    EXPECT_NEAR(action->played[0].z, 0, 0.2f) << "back where it was launched";
}

// From 1 at 4 per second squared the limit of 6 is reached after 1.25 s; without the limit the
// speed would be 13 after 3 s.
TEST_F(ProjectileTest, StraightWithAccelerationNeverExceedsItsSpeed) {
    EnemyBulletSpec spec = Spec(BulletMoveKind::STRAIGHT, 6, -1);
    qm::Bullet_Enemy_Parent* b = Make(spec);
    auto* straight = static_cast<qm::Bullet_Move_Straight*>(b->_scrBulletMove.get());
    straight->_fBulletSpeedStart = 1;
    straight->_fBulletSpeedAccel = 4;
    Launch(b, {0, 0, 10});
    // Checked before any step: the launch itself sets the start speed.
    EXPECT_FLOAT_EQ(straight->_fSpeed, 1);
    Seconds(3);
    EXPECT_FLOAT_EQ(straight->_fSpeed, 6);
    EXPECT_TRUE(action->played.empty()) << "no range: it flies on";
}

// The shot has no range, so an end report here can come only from the warning's finish.
TEST_F(ProjectileTest, GroundWarningFinishesAtItsPointAndNeverReachesAReusedProjectile) {
    EnemyBulletSpec spec = Spec(BulletMoveKind::STRAIGHT, 1, -1);
    spec.eWarning = BulletWarningKind::GROUND;
    spec.fWarningTime = 2;
    qm::Bullet_Enemy_Parent* b = Make(spec);
    qm::Bullet_Warning* warning = b->_scrWarning.get();
    // Without the fill the marker takes its whole range in the call that shows it, so the checks
    // below need no step.
    warning->_bRangeGage = false;
    warning->_vec3Range = {3, 1, 4};
    Launch(b, {5, 0, 5});
    b->SetWarning({5, 2, 5});
    qm::WarningRange* marker = warning->_range.get();
    ASSERT_TRUE(marker->gameObject()->activeSelf());
    EXPECT_EQ(marker->transform()->localScale(), Vector3(3, 1, 4)) << "full size at once without fill";
    EXPECT_EQ(marker->transform()->position(), Vector3(5, 0, 5)) << "on the ground under the point";
    Seconds(2.05f);
    EXPECT_FALSE(marker->gameObject()->activeSelf());
    ASSERT_EQ(action->played.size(), 1u);
    EXPECT_EQ(action->played[0], Vector3(5, 2, 5)) << "the end actions get the point with its height";

    // Warned, released and taken again before the warning's time is up: the old finish is gone.
    b->SetWarning({1, 0, 1});
    Seconds(0.5f);
    // Released 0.5 s into a 2 s warning. A finish left pending would come 1.5 s after the
    // relaunch, inside the 2 s stepped below, and raise the count to 2.
    b->DisableObj();
    Launch(b, {0, 0, 5});
    Seconds(2);
    EXPECT_EQ(action->played.size(), 1u);
}

TEST_F(ProjectileTest, FilledWarningGrowsOverItsTime) {
    EnemyBulletSpec spec = Spec(BulletMoveKind::STRAIGHT, 1, -1);
    spec.eWarning = BulletWarningKind::GROUND;
    spec.fWarningTime = 1.5f;
    qm::Bullet_Enemy_Parent* b = Make(spec);
    Launch(b, {0, 0, 5});
    b->SetWarning({0, 0, 5});
    qm::WarningRange* marker = b->_scrWarning->_range.get();
    Seconds(0.75f);
    // Half of 1.5 s gives half of the full scale 1. The inner fill is measured here, not the
    // marker around it.
    EXPECT_NEAR(marker->_transWarning->localScale().x, 0.5f, 0.05f);
    Seconds(0.8f);
    EXPECT_FALSE(marker->gameObject()->activeSelf());
    EXPECT_EQ(action->played.size(), 1u);
}

// The near side of the player is at 4 - 0.5 = 3.5, reached within 0.44 s at 8 per second. The shot
// has no range, so the hit alone can end its body, and the count must be exactly 1 although a full
// second is stepped.
TEST_F(ProjectileTest, AShotThatReachesThePlayerGoesThroughTheDamageRules) {
    auto* rules = world->CreateObject("Rules")->AddComponent<qm::CollisionManager>();
    platform::GameObject* playerGo = world->CreateObject("Player");
    playerGo->SetTag("Player");
    playerGo->transform()->SetPosition({0, 0, 4});
    auto* body = playerGo->AddComponent<platform::SphereCollider>();
    body->SetIsTrigger(true);
    body->SetRadius(0.5f);
    qm::Bullet_Enemy_Parent* b = Make(Spec(BulletMoveKind::STRAIGHT, 8, -1));
    Launch(b, {0, 0, 4});
    Seconds(1);
    EXPECT_EQ(rules->_iBulletHits, 1);
    EXPECT_FALSE(b->_goShape->activeSelf()) << "its body ends at the hit";
}

// Calls the relay directly, so neither movement nor collision detection plays a part and only the
// tag decides.
TEST_F(ProjectileTest, ContactRelaySortsByTag) {
    qm::Bullet_Enemy_Parent* b = Make(Spec(BulletMoveKind::STRAIGHT, 1, -1));
    auto* relay = b->GetComponentInChildren<qm::Bullet_Action_Collision_Disable>();
    int player = 0, wall = 0;
    // Assigning replaces whatever handlers the relay held, so a contact does nothing here but
    // count.
    relay->_eventColPlayer = [&] { ++player; };
    relay->_evnetColWall = [&] { ++wall; };
    struct Case {
        const char* tag;
        int player, wall;
    };
    // Two tags share the wall event, and a tag outside both groups must raise neither.
    for (const Case& c : {Case{"wall", 0, 1}, Case{"EnemyBulletBlock", 0, 1}, Case{"Player", 1, 0}, Case{"Untagged", 0, 0}}) {
        player = wall = 0;
        platform::GameObject* other = world->CreateObject("Other");
        other->SetTag(c.tag);
        relay->OnTriggerEnter(other->AddComponent<platform::SphereCollider>());
        EXPECT_EQ(player, c.player) << c.tag;
        EXPECT_EQ(wall, c.wall) << c.tag;
    }
}

}  // namespace
