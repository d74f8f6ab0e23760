// Special enemy projectiles, each from its shipped template: the brick row, the laser ring's
// cycle and the laser group's hand-down, the orb's circle and release, the orb emitters, the
// bouncing bomb's scales, the ring emitter's angles, the barricade's pending release, the
// trail's box and the rocket salvo's sectors. Frames are 1/60 s.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "abilities/RelicManager.hpp"
#include "battle/BulletDataManager.hpp"
#include "battle/BulletManager.hpp"
#include "battle/CollisionManager.hpp"
#include "content/enemies/KindProjectileTemplates.hpp"
#include "enemies/Enemy.hpp"
#include "enemy_projectiles/Bullet_Action.hpp"
#include "enemy_projectiles/Bullet_Move.hpp"
#include "enemy_projectiles/Bullet_Rotation.hpp"
#include "enemy_projectiles/Bullet_Slime_Barricade.hpp"
#include "enemy_projectiles/Bullet_Slime_Bomb_Giant_851.hpp"
#include "enemy_projectiles/Bullet_Slime_Brick.hpp"
#include "enemy_projectiles/Bullet_Slime_Cactus_Giant_592.hpp"
#include "enemy_projectiles/Bullet_Disable_Timer.hpp"
#include "enemy_projectiles/Bullet_Slime_Laser_Giant_1020.hpp"
#include "enemy_projectiles/Bullet_Slime_Laser_Giant_341.hpp"
#include "enemy_projectiles/Bullet_Slime_Orb.hpp"
#include "enemy_projectiles/Bullet_Slime_Orb_Giant_1420.hpp"
#include "enemy_projectiles/Bullet_Slime_Orb_Giant_1422.hpp"
#include "enemy_projectiles/Bullet_Slime_Rocket_Giant_1041.hpp"
#include "enemy_projectiles/Bullet_Slime_Trampolin.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/tables/StageRows.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/BoxCollider.hpp"

namespace {

namespace ce = content::enemies;
using platform::Vector3;
// Builds a small world without scenes for each test: a scheduler, the bullet registry and manager,
// a player 8 units ahead and an owner of power 15 with one fire point. Make takes a projectile by
// its number as its concrete type, the test adjusts its public fields, Launch starts it, and
// frames are then stepped until the state to check is due. Expected values are worked out from
// speeds, delays and counts, with a margin of some frames where timing matters.
constexpr float kFrame = 1.0f / 60.0f;

// An end action that records the scale of its object each time it plays.
class ScaleRecorder : public qm::Bullet_Action {
public:
    // One entry for each play, in order, so the length also counts the explosions.
    std::vector<float> scales;
    // Copies the scale at the moment of the call, so later growth does not change earlier entries.
    // Nothing is passed on to the base class.
    void PlayAction(const Vector3& /*point*/) override { scales.push_back(transform()->localScale().x); }
};

// Degrees of a ground direction from world forward, turning right, in [0, 360).
float Yaw(const Vector3& d) {
    // x comes first, so that forward (z) gives 0 and right (x) gives 90; height is ignored.
    float a = std::atan2(d.x, d.z) * 180.0f / 3.14159265f;
    // atan2 gives negative angles on the left side: -30 becomes 330.
    return a < 0 ? a + 360 : a;
}

// The owner's state drives several tests: IDLE is the start, ATK01 lets a trail be laid, and DEAD
// ends the lasers bound to the owner.
class SpecialProjectileTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::WorldOptions o;
        o.seed = 11;
        world = std::make_unique<platform::World>(std::move(o));
        world->CreateObject("Scheduler")->AddComponent<qm::CoroutineManager>();
        platform::GameObject* managers = world->CreateObject("Bullets");
        auto* registry = managers->AddComponent<qm::BulletDataManager>();
        managers->AddComponent<qm::BulletManager>();
        // The templates go into the world first; the next call then enters them in the registry,
        // where Make looks them up by number.
        numbers = ce::RegisterSpecialProjectiles(*world);
        ce::AddSpecialProjectiles(*world, *registry);
        player = world->CreateObject("Player");
        // The trap ring's test counts on this place, 8 units along z.
        player->transform()->SetPosition({0, 0, 8});
        platform::GameObject* ownerGo = world->CreateObject("Owner");
        owner = ownerGo->AddComponent<qm::Enemy>();
        auto row = std::make_shared<qm::EnemyData>();
        row->At = 10;
        owner->_clEnemyData = row;
        owner->_clCurrentAttackData._fAttackCoe = 1.5f;  // power 15
        platform::GameObject* fire = world->CreateObject("Fire", ownerGo->transform());
        // One unit above the owner: this is fire point 0, the centre of the orb's circle and the
        // parent of the laser group.
        fire->transform()->SetLocalPosition({0, 1, 0});
        owner->_arrBulletFire.push_back(fire->transform());
        owner->SetTarget(player->transform());
        owner->_eEnemyState = qm::EnemyState::IDLE;
    }
    template <typename T>
    T* Make(int no) {
        // An unknown number gives null before the manager is asked. A projectile of another class
        // than T also gives null, through the cast, so a test should assert the result before
        // using it.
        const qm::EnemyBulletTemplate* t = qm::BulletDataManager::_this->GetEnemyBulletObj(no);
        if (!t) return nullptr;
        qm::Bullet_Enemy_Parent* b = qm::BulletManager::_this->CreateProjectile_Enemy(no);
        return dynamic_cast<T*>(b);
    }
    // The pattern engine's launch order.
    void Launch(qm::Bullet_Enemy_Parent* b, const Vector3& pos, const Vector3& dir, const Vector3& target) {
        // Init comes while the copy is still inactive, and the warning comes before MoveStart.
        // Fields changed between Make and this call are therefore in place when the launch begins.
        b->Init();
        b->gameObject()->SetActive(true);
        b->SetInfo(pos, dir, target, owner, owner->GetAtDmg(), 0, 0);
        if (b->_scrWarning) b->SetWarning(target);
        b->MoveStart();
    }
    void Seconds(float s) {
        // The half rounds to the nearest frame, so a product just below a whole number does not
        // lose one: 0.55 s gives 33 steps.
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5f); i < n; ++i) world->Step(kFrame);
    }
    int Active(const std::vector<platform::Ref<qm::Bullet_Enemy_Parent>>& list) const {
        int n = 0;
        // activeInHierarchy also counts a child as gone when just its carrier is off, whatever the
        // child's own flag says.
        for (const auto& r : list)
            if (r && r->gameObject()->activeInHierarchy()) ++n;
        return n;
    }
    std::unique_ptr<platform::World> world;
    std::vector<int> numbers;
    platform::GameObject* player = nullptr;
    qm::Enemy* owner = nullptr;
};

TEST_F(SpecialProjectileTest, EveryTemplateOfTheTableInstantiatesUnderItsNumber) {
    // insert reports false for a number already present, which is how a doubled number shows up.
    std::set<int> seen;
    for (const ce::SpecialProjectile& p : ce::SpecialProjectiles()) {
        // Checked before the registry filter, so rows without a registry entry must have a
        // template too.
        ASSERT_TRUE(world->HasTemplate(p.strTemplate)) << p.strTemplate;
        if (!p.bRegistry) continue;
        EXPECT_TRUE(seen.insert(p.iBulletNo).second) << "number used twice: " << p.iBulletNo;
        qm::Bullet_Enemy_Parent* b = qm::BulletManager::_this->CreateProjectile_Enemy(p.iBulletNo);
        ASSERT_NE(b, nullptr) << p.strTemplate;
        EXPECT_EQ(b->_iBulletNo, p.iBulletNo) << p.strTemplate;
        EXPECT_FALSE(b->gameObject()->activeSelf()) << "pooled copies are handed out inactive";
    }
    // A row that disappears from the table would pass the loop above unnoticed; these numbers have
    // to be there.
    for (int no : {1020, 341, 1420, 1422, 1424, 851, 592, 1041, ce::kBulletBrick, ce::kBulletTotem, ce::kBulletOrb,
                   ce::kBulletBarricade, ce::kBulletTrampoline})
        EXPECT_TRUE(seen.count(no)) << no;
}

// The row is three children 1.5 units apart that spread from the middle for 0.4 s, or 24 frames,
// before they fly.
TEST_F(SpecialProjectileTest, BrickRowSpreadsAcrossItsFacingThenFliesAndEnds) {
    auto* brick = Make<qm::Bullet_Slime_Brick>(ce::kBulletBrick);
    ASSERT_NE(brick, nullptr);
    ASSERT_EQ(brick->_listChild.size(), 3u);
    Launch(brick, {0, 0, 0}, {1, 0, 0}, {10, 0, 0});  // facing +x: its right is -z
    world->Step(kFrame);
    EXPECT_NEAR(brick->_listChild[1]->transform()->position().z, 0, 1e-4f) << "the middle child stays put";
    Seconds(0.2f);
    // Child 0 moves to the left of the facing, which is +z here. 13 of the 24 frames have passed,
    // so it should be a little beyond the middle of its 1.5 units.
    const float half = brick->_listChild[0]->transform()->position().z;
    EXPECT_GT(half, 0.5f);
    EXPECT_LT(half, 1.0f) << "half way after half the spreading time";
    EXPECT_FALSE(brick->_listChild[0]->_scrBulletMove->_bPlay) << "nothing flies before the row is laid";
    // 15 more frames make 28, past the 24 of the spread. Flight runs along x, so the z values
    // compared below stay those of the finished row.
    Seconds(0.25f);
    for (int i = 0; i < 3; ++i) {
        const Vector3 p = brick->_listChild[i]->transform()->position();
        EXPECT_NEAR(p.z, 1.5f - 1.5f * i, 1e-3f) << i;
        EXPECT_TRUE(brick->_listChild[i]->_scrBulletMove->_bPlay) << "all start together";
    }
    // The flight takes 14 / 7 = 2 s; the rest is margin.
    Seconds(2.5f);  // 14 units at 7 a second
    EXPECT_EQ(Active(brick->_listChild), 0);
    EXPECT_FALSE(brick->gameObject()->activeSelf()) << "the carrier ends with its last child";
}

TEST_F(SpecialProjectileTest, BrickSpreadTimeIsItsSpeedTimesTheRelicSlowFactor) {
    auto* relics = world->CreateObject("Relics")->AddComponent<qm::RelicManager>();
    qm::RelicManager::_this = relics;
    struct Case {
        float slow;
        int framesToLay;  // 0.4 s of spreading, times the factor
    };
    // 0.4 s is 24 frames; a factor of 0.5 gives 24 * 0.5 = 12, so a smaller factor lays the row
    // sooner.
    for (const Case& c : {Case{1, 24}, Case{0.5f, 12}}) {
        qm::RelicManager::_gEnemyProjectileSlowCoe = c.slow;
        auto* brick = Make<qm::Bullet_Slime_Brick>(ce::kBulletBrick);
        Launch(brick, {0, 0, 0}, {0, 0, 1}, {0, 0, 10});
        int frames = 0;
        // The limit of 120 frames ends the loop with a failed comparison if the children do not
        // start.
        while (!brick->_listChild[0]->_scrBulletMove->_bPlay && frames < 120) {
            world->Step(kFrame);
            ++frames;
        }
        EXPECT_NEAR(frames, c.framesToLay, 1) << c.slow;
        // Facing +z puts the right side at +x, so child 0 stands on the left. The factor changes
        // the time and not the width.
        EXPECT_NEAR(brick->_listChild[0]->transform()->position().x, -1.5f, 1e-3f);
        // Ended by hand, so that this row is not still flying during the next case.
        brick->CoerDisableObj();
    }
}

// The carrier's end comes from its last child, so an empty list leaves nothing to trigger it; the
// launch itself has to cope with the empty list.
TEST_F(SpecialProjectileTest, BrickWithoutChildrenNeverEnds) {
    auto* brick = Make<qm::Bullet_Slime_Brick>(ce::kBulletBrick);
    brick->_listChild.clear();
    Launch(brick, {0, 0, 0}, {0, 0, 1}, {0, 0, 5});
    Seconds(2);
    EXPECT_TRUE(brick->gameObject()->activeSelf());
}

TEST_F(SpecialProjectileTest, LaserRingRaisesFiresAndCyclesThreeDarkLasers) {
    auto* ring = Make<qm::Bullet_Slime_Laser_Giant_1020>(1020);
    ASSERT_NE(ring, nullptr);
    // Three lasers stand 360 / 3 = 120 degrees apart; the half second is the time between warning
    // and firing, which the waits below are built on.
    ring->_iFireCount = 3;
    ring->_fDelay = 0.5f;
    // The cycles go on for as long as the carrier lives: longer than the template's life here.
    if (auto* life = ring->GetComponent<qm::Bullet_Disable_Timer>()) life->SetEnabled(false);
    Launch(ring, {0, 0, 0}, {0, 0, 1}, {0, 0, 4});
    // Gives the first frame at which lasers exist, or -1 after 10 s without any. The later waits
    // count from that landing.
    const int landed = [&] {
        for (int f = 0; f < 600; ++f) {
            world->Step(kFrame);
            if (!ring->_listLaser.empty()) return f;
        }
        return -1;
    }();
    ASSERT_GE(landed, 0) << "the ring is raised where the carrier lands";
    EXPECT_NEAR(ring->transform()->position().z, 4, 0.05f);
    ASSERT_EQ(ring->_listLaser.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        qm::Bullet_Enemy_Parent* laser = ring->_listLaser[i].get();
        EXPECT_NEAR(Yaw(laser->transform()->forward()), std::fmod(120.0f * i, 360.0f), 0.5f) << i;
        EXPECT_EQ(laser->GetEnemyData(), owner);
        EXPECT_EQ(laser->GetProjectileDmg(), 15) << "the owner's power";
        EXPECT_EQ(laser->transform()->parent(), ring->transform()) << "the ring turns its lasers";
    }
    EXPECT_TRUE(ring->_rotation->_bStop) << "still while warned";
    // 33 frames, just past the 30 of the delay.
    Seconds(0.55f);
    EXPECT_FALSE(ring->_rotation->_bStop) << "fired after the delay: turning";
    // Fired half a second after landing, the ring has now burned for about 2 s, and the chosen
    // lasers are due to be dark.
    Seconds(2);
    // Weights 0, 1, 2: lasers 1 and 2 go dark, the third draw repeats laser 2; laser 0 never.
    ASSERT_EQ(ring->_listSave.size(), 3u);
    EXPECT_EQ(ring->_listSave[2].get(), ring->_listLaser[2].get());
    // The first two draws take lasers 1 and 2 in either order, so it is enough that they differ.
    EXPECT_NE(ring->_listSave[0].get(), ring->_listSave[1].get());
    EXPECT_TRUE(ring->_listLaser[0]->gameObject()->activeSelf());
    EXPECT_FALSE(ring->_listLaser[1]->gameObject()->activeSelf());
    EXPECT_FALSE(ring->_listLaser[2]->gameObject()->activeSelf());
    Seconds(2);
    EXPECT_TRUE(ring->_listLaser[1]->gameObject()->activeSelf()) << "warned again after 2 s dark";
    EXPECT_TRUE(ring->_listLaser[2]->gameObject()->activeSelf());
    // Half a second of warning and 2 s of fire, after which the same two lasers are due to go dark
    // again.
    Seconds(0.5f + 2);
    EXPECT_FALSE(ring->_listLaser[1]->gameObject()->activeSelf()) << "the cycle repeats";

    // The template's event: every laser off, a new ring later, turning the same way.
    ring->_rotation->RotationDir = -1;
    // The direction was set to -1 just before, so that the check after the wait can tell whether
    // the new ring kept it.
    ring->DisableAllLaser();
    EXPECT_TRUE(ring->_rotation->_bStop);
    for (const auto& r : ring->_listLaser) EXPECT_FALSE(r->gameObject()->activeSelf());
    Seconds(0.55f);
    EXPECT_EQ(ring->_rotation->RotationDir, -1);
    // Three and not six: the new lasers take the place of the old entries.
    ASSERT_EQ(ring->_listLaser.size(), 3u) << "a new ring";
    for (const auto& r : ring->_listLaser) EXPECT_TRUE(r->gameObject()->activeSelf());

    // Switched off, nothing pending runs on.
    ring->gameObject()->SetActive(false);
    // 6 s is longer than a whole round of 0.5 s warning, 2 s fire and 2 s dark, so a step still
    // pending would have had its turn.
    Seconds(6);
    EXPECT_EQ(ring->_listSave.size(), 3u);
    EXPECT_FALSE(ring->gameObject()->activeSelf());
}

// The smallest ring: the three draws still take place, and each has to land on the single laser
// there is.
TEST_F(SpecialProjectileTest, LaserRingOfOneDarkensAndRefiresItsOnlyLaser) {
    auto* ring = Make<qm::Bullet_Slime_Laser_Giant_1020>(1020);
    ring->_iFireCount = 1;
    ring->_fDelay = 0;
    ring->Init();
    ring->gameObject()->SetActive(true);
    ring->SetInfo({0, 0, 0}, {0, 0, 1}, {0, 0, 0}, owner, 15, 0, 0);
    // Called directly in place of MoveStart, so the ring is raised where it stands, without a
    // flight first.
    ring->SetWarning();
    world->Step(kFrame);
    EXPECT_FALSE(ring->_rotation->_bStop) << "a delay of 0 fires at the next frame";
    Seconds(2);
    ASSERT_EQ(ring->_listSave.size(), 3u);
    for (const auto& r : ring->_listSave) EXPECT_EQ(r.get(), ring->_listLaser[0].get());
    EXPECT_FALSE(ring->_listLaser[0]->gameObject()->activeSelf());
    // The laser stays dark for 2 s; the extra tenth is margin.
    Seconds(2.1f);
    EXPECT_TRUE(ring->_listLaser[0]->gameObject()->activeSelf());
    EXPECT_EQ(ring->transform()->parent(), nullptr) << "it stands where it landed, not on the muzzle";
    owner->_eEnemyState = qm::EnemyState::DEAD;
    world->Step(kFrame);
    EXPECT_FALSE(ring->gameObject()->activeSelf()) << "the ring ends with its owner";
    // The laser hangs under the ring, so it is judged by the hierarchy; its own flag may still be
    // on.
    EXPECT_FALSE(ring->_listLaser[0]->gameObject()->activeInHierarchy());
}

// The group is started once, and what its launch received must arrive at the three lasers below
// it.
TEST_F(SpecialProjectileTest, LaserGroupHandsItsOwnerAndPowerToItsChildrenAndDiesWithTheOwner) {
    auto* group = Make<qm::Bullet_Slime_Laser_Giant_341>(341);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->_listChild.size(), 3u);
    Launch(group, {0, 1, 0}, {0, 0, 1}, {0, 0, 5});
    EXPECT_EQ(group->transform()->parent(), owner->GetTransFire(0)) << "hung on the owner's fire point";
    for (const auto& c : group->_listChild) {
        EXPECT_EQ(c->GetEnemyData(), owner) << "the damage rules and the relic hooks find the owner";
        EXPECT_EQ(c->GetProjectileDmg(), 15);
    }
    // The fan keeps its template layout.
    EXPECT_NEAR(Yaw(group->_listChild[0]->transform()->forward()), 330, 0.5f);
    // The outer lasers stand 30 degrees to either side of the facing; the left one reads 330
    // because Yaw has no negative angles.
    EXPECT_NEAR(Yaw(group->_listChild[2]->transform()->forward()), 30, 0.5f);
    // A frame with a living owner comes first, so that the switch-off after the next frame can be
    // put down to the owner's state.
    world->Step(kFrame);
    EXPECT_TRUE(group->gameObject()->activeSelf());
    owner->_eEnemyState = qm::EnemyState::DEAD;
    world->Step(kFrame);
    EXPECT_FALSE(group->gameObject()->activeSelf()) << "switched off the frame after its owner died";
    EXPECT_EQ(Active(group->_listChild), 0);
}

TEST_F(SpecialProjectileTest, OrbCirclesWidensNarrowsAndFliesLevelWhenReleased) {
    auto* orb = Make<qm::Bullet_Slime_Orb>(ce::kBulletOrb);
    ASSERT_NE(orb, nullptr);
    // The launch point lies 2 units from fire point 0 at the same height, and that distance
    // becomes the radius of the circle.
    Launch(orb, {0, 1, 2}, {0, 0, 1}, {0, 0, 0});
    const Vector3 centre = owner->GetTransFire(0)->position();
    Seconds(0.5f);
    EXPECT_NEAR(platform::math::Distance(orb->transform()->position(), centre), 2, 1e-3f);
    const float yaw = Yaw(orb->transform()->forward());
    EXPECT_NEAR(yaw, 60, 2) << "120 degrees a second";
    orb->Expand();
    Seconds(0.5f);
    // 2 + 1.5 * 0.5 = 2.75.
    EXPECT_NEAR(orb->_fCurrentDis, 2.75f, 0.05f) << "1.5 units a second";
    // Without a limit the radius would reach 2 + 1.5 * 1.5 = 4.25 by now; it has to stop at 3.5
    // exactly.
    Seconds(1);
    EXPECT_FLOAT_EQ(orb->_fCurrentDis, 3.5f) << "held at the widened radius";
    orb->Reduction();
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(orb->_fCurrentDis, 2.0f);

    // A contact while circling hurts without ending it.
    auto* rules = world->CreateObject("Rules")->AddComponent<qm::CollisionManager>();
    orb->DisableAction();
    // The second contact shows that the first did not use the orb up: both must be counted as
    // hits.
    orb->DisableAction();
    EXPECT_EQ(rules->_iBulletHits, 2);
    EXPECT_TRUE(orb->_goShape->activeSelf());

    const float height = orb->transform()->position().y;
    // The target lies 4 units above the orb, so level flight means that the height difference is
    // dropped from the direction.
    orb->Fire({0, 5, 20});
    EXPECT_FALSE(orb->IsCircling());
    EXPECT_TRUE(orb->_goEffectFire->activeSelf());
    const Vector3 start = orb->transform()->position();
    Seconds(1);
    EXPECT_NEAR(orb->transform()->position().y, height, 1e-4f) << "level flight";
    EXPECT_NEAR(platform::math::Distance(orb->transform()->position(), start), 8, 0.2f);
    // 14 units at 8 a second take 1.75 s, and 2.2 s have passed. The shape is switched off first;
    // the object itself is given a little longer.
    Seconds(1.2f);
    EXPECT_FALSE(orb->_goShape->activeSelf()) << "ends at its 14 units";
    Seconds(0.3f);
    EXPECT_FALSE(orb->gameObject()->activeSelf());
}

TEST_F(SpecialProjectileTest, TwinEmitterOfAFrozenOwnerFiresOnePairOnly) {
    auto* twin = Make<qm::Bullet_Slime_Orb_Giant_1420>(1420);
    ASSERT_NE(twin, nullptr);
    // Set before the launch, so the emitter's time stands still from its first frame.
    owner->SetSpeedCoe(0);
    Launch(twin, {0, 0, 0}, {0, 0, 1}, {0, 0, 0});
    Seconds(2);
    int shots = 0;
    // The shots are separate projectiles in the manager's list, told apart by their template name;
    // the list may hold empty entries.
    for (const auto& b : qm::BulletManager::_this->_listProjectile_Enemy)
        if (b && b->_strTemplate == "EnemyBullet_1420_Shot" && b->gameObject()->activeSelf()) ++shots;
    // With a full timer the first pair needs no time to pass. A second pair would need some, and
    // at speed 0 none passes.
    EXPECT_EQ(shots, 2) << "the timer starts full";
    EXPECT_TRUE(twin->gameObject()->activeSelf()) << "a frozen owner does not age the emitter";
    owner->SetSpeedCoe(1);
    Seconds(3.5f);
    EXPECT_FALSE(twin->gameObject()->activeSelf()) << "ends after its firing time";
}

TEST_F(SpecialProjectileTest, TrapRingIsLaidAroundThePlayerPointingInward) {
    auto* trap = Make<qm::Bullet_Slime_Orb_Giant_1422>(1422);
    ASSERT_NE(trap, nullptr);
    // The launch target is the origin, so finding the trap at z = 8 shows that it follows the
    // player and not the target passed in.
    Launch(trap, {0, 0, 0}, {0, 0, 1}, {0, 0, 0});
    EXPECT_NEAR(trap->transform()->position().z, 8, 1e-4f) << "moved onto the player";
    Seconds(1);
    ASSERT_EQ(trap->_listBullet.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        const qm::Bullet_Enemy_Parent* b = trap->_listBullet[i].get();
        const Vector3 off = b->transform()->position() - Vector3{0, 0, 8};
        EXPECT_NEAR(platform::math::Distance(b->transform()->position(), {0, 0, 8}), 4, 1e-3f);
        // Eight bullets at 360 / 8 = 45 degrees, numbered turning right from world forward.
        EXPECT_NEAR(Yaw(off), 45.0f * i, 0.5f) << i;
        // The opposite of the bullet's own place: bullet 5 stands at 225, and 225 + 180 = 405
        // wraps to 45.
        EXPECT_NEAR(Yaw(b->transform()->forward()), std::fmod(45.0f * i + 180, 360.0f), 0.5f) << "points at the centre";
    }
    // With no volleys left the emitter can finish, which it has to do within the next 3 s.
    trap->_iFireCount = 0;
    Seconds(3);
    EXPECT_FALSE(trap->gameObject()->activeSelf());
}

TEST_F(SpecialProjectileTest, BouncingBombGrowsItsExplosionsAndLandingEffects) {
    // n jumps make n + 1 landings, so 0 jumps still explode once. The effects grow by addition, 1,
    // 1.5, 2, 2.5 for 0.5; each later explosion is the one before times the effect scale before
    // it: 1 * 1 = 1, 1 * 1.5 = 1.5, 1.5 * 2 = 3. A coefficient of 0 leaves them all at 1.
    struct Case {
        int jumps;
        float coe;
        std::vector<float> blasts;
    };
    for (const Case& c : {Case{3, 0.5f, {1, 1, 1.5f, 3}}, Case{0, 0.5f, {1}}, Case{2, 0, {1, 1, 1}}}) {
        auto* bomb = Make<qm::Bullet_Slime_Bomb_Giant_851>(851);
        ASSERT_NE(bomb, nullptr);
        // Put on the object of the action it replaces, because that is the object whose scale the
        // bomb changes.
        auto* recorder = bomb->_scrBulletAction->gameObject()->AddComponent<ScaleRecorder>();
        bomb->_scrBulletAction = recorder;
        bomb->_iJumpCount = c.jumps;
        bomb->_fBombRangeCoe = c.coe;
        Launch(bomb, {0, 0, 0}, {0, 0, 1}, {0, 0, 3});
        // The landing effect shown at each landing (each copy goes out by itself, then is reused).
        std::vector<float> effects;
        for (int f = 0; f < 480; ++f) {
            const size_t before = recorder->scales.size();
            world->Step(kFrame);
            // A longer record marks a landing in this frame. The effects are read just then, since
            // the copies are reused and would later show another landing's scale.
            if (recorder->scales.size() == before) continue;
            for (const auto& fx : bomb->_listBombEffect)
                if (fx->activeSelf()) effects.push_back(fx->transform()->localScale().x);
        }
        // Exact comparison works because 1, 1.5 and 3 have exact float values.
        EXPECT_EQ(recorder->scales, c.blasts) << c.jumps << " " << c.coe;
        // This also requires the effect of one landing to have gone out before the next, or two
        // would be counted in the same frame.
        ASSERT_EQ(effects.size(), c.blasts.size()) << "one landing effect per landing";
        for (size_t k = 0; k < effects.size(); ++k) EXPECT_NEAR(effects[k], 1 + c.coe * k, 1e-4f);
        EXPECT_FALSE(bomb->gameObject()->activeSelf()) << "released after its last landing";
        // The first landing is at the target, z = 3, and each jump adds 3 units: 3 jumps end at
        // 12.
        EXPECT_NEAR(bomb->transform()->position().z, 3 + 3.0f * c.jumps, 0.1f) << "bounces along its facing";
        // After three jumps the action's object is still at scale 3; Init has to undo that, or the
        // next use would start enlarged.
        bomb->Init();
        EXPECT_FLOAT_EQ(recorder->transform()->localScale().x, 1) << "the next use starts at the first scale";
    }
}

TEST_F(SpecialProjectileTest, RingEmitterTurnsEachRingAndFreesItselfWhenItsChildrenAreGone) {
    auto* emitter = Make<qm::Bullet_Slime_Cactus_Giant_592>(592);
    ASSERT_NE(emitter, nullptr);
    // 4 * 3 = 12 bullets, with each ring turned 15 degrees further than the one before.
    emitter->_iBulletCount = 4;
    emitter->_iFireCount = 3;
    emitter->_fRotationAngle = 15;
    Launch(emitter, {1, 0, 1}, {1, 0, 0}, {0, 0, 0});  // facing 90 degrees
    Seconds(1.5f);
    ASSERT_EQ(emitter->_listChild.size(), 12u);
    for (int ring = 0; ring < 3; ++ring)
        for (int i = 0; i < 4; ++i) {
            // Starts from the facing of 90 and wraps: ring 2, bullet 3 gives 90 + 270 + 30 = 390,
            // which is 30.
            const float want = std::fmod(90 + 90.0f * i + 15.0f * ring, 360.0f);
            // The index relies on children being listed in firing order, ring after ring.
            const Vector3 f = emitter->_listChild[ring * 4 + i]->transform()->forward();
            EXPECT_NEAR(Yaw(f), want, 0.5f) << ring << "/" << i;
        }
    EXPECT_TRUE(emitter->gameObject()->activeSelf()) << "its children still fly";
    // The last ring needs 10 / 6, about 1.7 s, to run out.
    Seconds(2.5f);  // 10 units at 6 a second
    EXPECT_FALSE(emitter->gameObject()->activeSelf());
}

TEST_F(SpecialProjectileTest, BarricadeDropsThePendingReleaseOfItsLastUse) {
    // There are two ways into a second use, a new Init or just switching the object off and on.
    // Either must cancel the release timer of the first.
    for (bool reinit : {true, false}) {
        auto* barricade = Make<qm::Bullet_Slime_Barricade>(ce::kBulletBarricade);
        ASSERT_NE(barricade, nullptr);
        // No scatter, so that the landing place can be compared with the target.
        barricade->_fTargetRandomRange = 0;
        // Released 1 s after landing, which leaves time to start the second use while that release
        // is still pending.
        barricade->_fObjDisableTime = 1;
        Launch(barricade, {0, 0, 0}, {0, 0, 1}, {0, 0, 4});
        for (int f = 0; f < 600 && !barricade->_goBomb->activeSelf(); ++f) world->Step(kFrame);
        ASSERT_TRUE(barricade->_goBomb->activeSelf()) << "landed: the body is shown";
        ASSERT_TRUE(barricade->gameObject()->activeSelf()) << "its release is pending";
        EXPECT_NEAR(barricade->transform()->position().z, 4, 0.05f) << "on the unchanged target";
        // The body stands across the line of flight, which ran along yaw 0.
        EXPECT_NEAR(Yaw(barricade->_goBomb->transform()->forward()), 90, 0.5f);
        barricade->_fObjDisableTime = -1;  // the next use stands until switched off
        if (reinit) {
            // Re-initialised while its release is pending.
            barricade->Init();
            barricade->gameObject()->SetActive(true);
        } else {
            // Switched off and on again, without a reset.
            barricade->gameObject()->SetActive(false);
            barricade->gameObject()->SetActive(true);
        }
        // Launch would call Init in both cases and hide the difference, so its remaining steps are
        // written out here.
        barricade->SetInfo({0, 0, 0}, {0, 0, 1}, {0, 0, 4}, owner, 15, 0, 0);
        barricade->MoveStart();
        // Three times the first use's release time: a timer that survived would have switched the
        // barricade off by now.
        Seconds(3);
        EXPECT_TRUE(barricade->gameObject()->activeSelf()) << (reinit ? "re-initialised" : "switched off");
        barricade->CoerDisableObj();
    }
}

TEST_F(SpecialProjectileTest, TrailStretchesItsBoxOverTheSegmentsStillShown) {
    auto* trail = Make<qm::Bullet_Slime_Trampolin>(ce::kBulletTrampoline);
    ASSERT_NE(trail, nullptr);
    owner->_eEnemyState = qm::EnemyState::ATK01;
    // Position, direction and target are all chosen to differ from the owner's, to show that the
    // trail takes its place and facing from the owner instead.
    Launch(trail, {5, 0, 5}, {1, 0, 0}, {0, 0, 0});
    EXPECT_NEAR(trail->transform()->position().x, 0, 1e-4f) << "placed at the owner";
    EXPECT_NEAR(Yaw(trail->transform()->forward()), 0, 0.5f) << "facing the owner's forward";
    world->Step(kFrame);
    ASSERT_EQ(trail->_listChildUsed.size(), 1u);
    // One segment for each unit the owner moves, plus the one laid at the start: five, at z 0 to
    // 4.
    for (int k = 1; k <= 4; ++k) {
        owner->transform()->SetPosition({0, 0, static_cast<float>(k)});
        world->Step(kFrame);
    }
    ASSERT_EQ(trail->_listChildUsed.size(), 5u);
    EXPECT_FLOAT_EQ(trail->_boxCol->size().z, 5);
    trail->_listChildUsed[0]->SetActive(false);
    trail->_listChildUsed[1]->SetActive(false);
    // Called directly, so that no frame passes in which segments could be added or go out.
    trail->ColliderSizeControl();
    EXPECT_FLOAT_EQ(trail->_boxCol->size().z, 3);
    // The segments at z 2, 3 and 4 are left: length 3 around the middle one.
    EXPECT_FLOAT_EQ(trail->_boxCol->center().z, 3);
    owner->_eEnemyState = qm::EnemyState::IDLE;
    Seconds(1.5f);  // the segments go out by themselves
    // The moment of release is left open here: the trail may still be on, but if it is off its box
    // must already be at 0.
    EXPECT_TRUE(trail->gameObject()->activeSelf() || trail->_boxCol->size().z == 0);
    Seconds(0.5f);
    EXPECT_FALSE(trail->gameObject()->activeSelf()) << "freed once its trail has gone out";
    EXPECT_FLOAT_EQ(trail->_boxCol->size().z, 0) << "the next trail starts at length 0";
}

// A segment that went out is not taken again by the same trail: each segment stands once in the
// trail, and the box covers exactly the segments shown.
TEST_F(SpecialProjectileTest, ATrailNeverListsASegmentTwice) {
    auto* trail = Make<qm::Bullet_Slime_Trampolin>(ce::kBulletTrampoline);
    ASSERT_NE(trail, nullptr);
    owner->_eEnemyState = qm::EnemyState::ATK01;
    Launch(trail, {0, 0, 0}, {0, 0, 1}, {0, 0, 0});
    world->Step(kFrame);
    // Together with the first one, segments now stand at z 0, 1 and 2.
    for (int k = 1; k <= 2; ++k) {
        owner->transform()->SetPosition({0, 0, static_cast<float>(k)});
        world->Step(kFrame);
    }
    ASSERT_EQ(trail->_listChildUsed.size(), 3u);
    // Gives the trail a dark segment that it could be tempted to take for the next step.
    trail->_listChildUsed[0]->SetActive(false);  // the oldest goes out while the owner still lays
    owner->transform()->SetPosition({0, 0, 3});
    world->Step(kFrame);
    ASSERT_EQ(trail->_listChildUsed.size(), 4u);
    // A set of addresses: a segment listed twice would collapse into one entry and leave fewer
    // than 4.
    std::set<const platform::GameObject*> distinct;
    for (const auto& ref : trail->_listChildUsed) distinct.insert(ref.get());
    EXPECT_EQ(distinct.size(), 4u) << "the freed segment is not laid again in its own trail";
    // Four are listed but the oldest is dark, so the box covers z 1 to 3.
    EXPECT_FLOAT_EQ(trail->_boxCol->size().z, 3) << "three segments shown";
    owner->_eEnemyState = qm::EnemyState::IDLE;
    Seconds(3);
    EXPECT_FALSE(trail->gameObject()->activeSelf());
}

TEST_F(SpecialProjectileTest, RocketSalvoLandsOneRocketPerSector) {
    auto* salvo = Make<qm::Bullet_Slime_Rocket_Giant_1041>(1041);
    ASSERT_NE(salvo, nullptr);
    ASSERT_EQ(salvo->_listChild.size(), 4u);
    // The time between rockets is a quarter of this value in seconds: 2 gives 0.5 s, or 30 frames.
    salvo->_fFireDis = 2;
    const Vector3 target{0, 0, 10};
    Launch(salvo, {0, 0, 0}, {0, 0, 1}, target);
    std::vector<int> launchFrame(4, -1);
    for (int f = 0; f < 120; ++f) {
        // Looked at before the step, so a rocket switched on by the launch itself counts as frame
        // 0. -1 stands for not yet launched, and just the first sighting is kept.
        for (int i = 0; i < 4; ++i)
            if (launchFrame[i] < 0 && salvo->_listChild[i]->gameObject()->activeSelf()) launchFrame[i] = f;
        world->Step(kFrame);
    }
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(launchFrame[i], 30 * i, 1) << "one rocket every 0.5 s";
    std::set<int> sectors;
    for (int i = 0; i < 4; ++i) {
        // The landing place is read from the movement's goal, so the result does not depend on
        // where the flight has got to.
        const Vector3 goal = salvo->_listChild[i]->_scrBulletMove->_vec3Target;
        const Vector3 off = goal - target;
        const float d = std::sqrt(off.x * off.x + off.z * off.z);
        if (i == 0) {
            EXPECT_LE(d, 2.001f) << "the first lands close to the target";
        } else {
            EXPECT_GE(d, 2 - 1e-3f);
            EXPECT_LE(d, 5 + 1e-3f);
            // Dividing the angle by 90 gives quarter 0 to 3. The three later rockets must fall
            // into different quarters, between 2 and 5 units out; a repeated quarter makes insert
            // report false.
            EXPECT_TRUE(sectors.insert(static_cast<int>(Yaw(off) / 90)).second) << "one rocket per quarter";
        }
    }
    Seconds(6);
    EXPECT_FALSE(salvo->gameObject()->activeSelf()) << "freed once its rockets are done";
}

TEST_F(SpecialProjectileTest, RocketSalvoStopsWhenItsRocketsEndedBeforeTheNextLaunch) {
    auto* salvo = Make<qm::Bullet_Slime_Rocket_Giant_1041>(1041);
    salvo->_fFireDis = 40;  // 10 s between rockets
    // No waiting time at the end, so that the salvo can be released soon after its rockets are
    // done.
    salvo->_fObjDisableTime = 0;
    Launch(salvo, {0, 0, 0}, {0, 0, 1}, {0, 0, 6});
    // Rocket 0 has flown and ended within 8 s, while rocket 1 is not due until 10 s. The salvo
    // finds no rocket active and frees itself in between.
    Seconds(8);
    EXPECT_FALSE(salvo->gameObject()->activeSelf());
    // 12 s in total, past the moment when rocket 1 would have been launched if the schedule had
    // gone on.
    Seconds(4);
    EXPECT_FALSE(salvo->_listChild[1]->gameObject()->activeSelf()) << "the rest are never launched";
}

}  // namespace
