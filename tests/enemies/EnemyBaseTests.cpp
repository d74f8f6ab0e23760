// The enemy base (HP and its bar, special states, attack damage, knockback), its relays,
// the scaling of a spawn and the target queries.
#include <cmath>

#include "enemies/EnemyAnimation.hpp"
#include "enemies/EnemyBody.hpp"
#include "enemies/EnemyTestSupport.hpp"
#include "enemies/Enemy_TargetColision.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/nav/NavMeshGeometry.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/Camera.hpp"

using namespace enemytest;
using qm::Enemy;
using qm::EnemySpecialState;
using qm::StageType;

namespace {

// Tests drive the enemies through the fixture's manager and the stepped world clock. Both helpers
// switch the navigation agent off after the spawn, so a position set by a test holds until the
// test or a knockback changes it. Every test that measures distance, range or visibility leans on
// that.
class EnemyBaseTest : public BattleFixture {
protected:
    // One room enemy, past its appearance, standing still off the navigation mesh.
    Enemy* SpawnOne() {
        StartRoom(1, StageType::WAVE);
        manager->_iEnemyCount_TotalCreate += 1;
        Enemy* e = manager->CreateSlime();
        // The wait comes before the agent is switched off, so a test begins with an enemy that can
        // already be hit, pushed and targeted.
        StepSeconds(0.6f);
        if (auto* navi = e->_navi.get()) navi->SetEnabled(false);
        return e;
    }
    // The result is in creation order, and entry i stands at points[i]. Tests name enemies by that
    // index, and the tie test also needs the order itself.
    std::vector<Enemy*> SpawnAt(const std::vector<platform::Vector3>& points) {
        StartRoom(1, StageType::WAVE);
        std::vector<Enemy*> out;
        for (std::size_t i = 0; i < points.size(); ++i) {
            manager->_iEnemyCount_TotalCreate += 1;
            out.push_back(manager->CreateSlime());
        }
        // One wait serves the whole group. The positions are set only afterwards, when the agents
        // are off and cannot move the enemies away again.
        StepSeconds(0.6f);
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (auto* navi = out[i]->_navi.get()) navi->SetEnabled(false);
            out[i]->transform()->SetPosition(points[i]);
        }
        return out;
    }
};

// ---------------------------------------------------------------------------------------------
// HP and the HP bar
// ---------------------------------------------------------------------------------------------

TEST_F(EnemyBaseTest, HitsShowTheBarWithAFractionalFillUntilTwoSecondsAfterTheLast) {
    Enemy* e = SpawnOne();
    // UseHp takes a signed change: damage is negative, a heal positive. Here 100 - 25 leaves 75, a
    // fill of 0.75.
    e->UseHp(-25);
    ASSERT_TRUE(e->_scrCharacterUI);
    qm::CharacterUI* bar = e->_scrCharacterUI.get();
    EXPECT_FLOAT_EQ(bar->_scrHPGage->GetGageForFill(), 0.75f);
    StepSeconds(1.5f);
    e->UseHp(-25);
    EXPECT_EQ(e->_scrCharacterUI.get(), bar) << "one bar, refilled";
    EXPECT_FLOAT_EQ(bar->_scrHPGage->GetGageForFill(), 0.5f);
    // The second hit restarts the two seconds. At this point 3.4 s have passed since the first hit
    // but only 1.9 s since the second, so the bar is still up; 0.2 s more takes it past the limit.
    StepSeconds(1.9f);
    EXPECT_TRUE(bar->gameObject()->activeSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(bar->gameObject()->activeSelf());
    // Hiding the bar also clears the enemy's reference to it, which is why the test reads the
    // hidden object through the pointer it took earlier.
    EXPECT_FALSE(e->_scrCharacterUI);

    // A heal stops at the maximum and still shows the bar.
    e->UseHp(+500);
    EXPECT_EQ(e->GetHp(), 100);
    EXPECT_TRUE(e->_scrCharacterUI);
}

TEST_F(EnemyBaseTest, ALethalHitHidesTheBarAndDiesOnceAndLaterHitsAreIgnored) {
    Enemy* e = SpawnOne();
    e->UseHp(-10);
    // The pointer has to be taken before the lethal hit, so that the bar can still be checked
    // after the enemy is dead.
    qm::CharacterUI* bar = e->_scrCharacterUI.get();
    e->UseHp(-500);
    e->UseHp(-500);
    // Two more ways to die, called on an enemy that is already dead. Each must leave the kill
    // count at 1.
    e->CompulsionDead();
    e->Dead_NoSpecial();
    EXPECT_EQ(e->GetHp(), 0);
    EXPECT_TRUE(e->IsDead());
    EXPECT_FALSE(bar->gameObject()->activeSelf());
    EXPECT_EQ(manager->_iEnemyCount_Kill, 1);
    // HP stays at 0, so a late heal cannot bring a dead enemy back.
    e->UseHp(+50);
    EXPECT_EQ(e->GetHp(), 0);
}

// ---------------------------------------------------------------------------------------------
// special states and attack damage
// ---------------------------------------------------------------------------------------------

TEST_F(EnemyBaseTest, ShieldStatesShareOneEffectAndDeadEnemiesTakeOnlyStone) {
    Enemy* e = SpawnOne();
    e->SetSpecialState(EnemySpecialState::STONE, {});
    e->SetSpecialState(EnemySpecialState::INVINCIBLE, {});
    e->SetSpecialState(EnemySpecialState::STONE, {});
    // STONE was set twice but is listed once; with INVINCIBLE that makes two entries, not three.
    EXPECT_EQ(e->_listSpecialState.size(), 2u);
    // Effect slot 0 holds the shield that STONE and INVINCIBLE share. It stays, as the same
    // object, until the last of the two states is gone.
    platform::GameObject* shield = e->_listEffects[0].get();
    ASSERT_NE(shield, nullptr);
    e->DeleteSpecialState(EnemySpecialState::STONE);
    EXPECT_EQ(e->_listEffects[0].get(), shield);
    e->DeleteSpecialState(EnemySpecialState::INVINCIBLE);
    EXPECT_FALSE(e->_listEffects[0]);
    EXPECT_FALSE(shield->activeSelf());

    Kill(e);
    e->SetSpecialState(EnemySpecialState::STONE, {});
    e->SetSpecialState(EnemySpecialState::INVINCIBLE, {});
    e->SetSpecialState(EnemySpecialState::FIRE, {});
    EXPECT_TRUE(e->IsSpecialState(EnemySpecialState::STONE));
    EXPECT_FALSE(e->IsSpecialState(EnemySpecialState::INVINCIBLE));
    EXPECT_FALSE(e->IsSpecialState(EnemySpecialState::FIRE));
    EXPECT_FALSE(e->_listEffects[0]) << "no shield on a dead enemy";
}

// Damage is the base attack times the factor of the chosen entry times (1 + ratio), with the
// fraction cut off. Entry 1 at ratio 0.5 gives 10 * 2 * 1.5 = 30; entry 2 at 0.25 gives 10 * 0.5 *
// 1.25 = 6.25, so 6.
TEST_F(EnemyBaseTest, AttackDamageFollowsTheAttackEntryAndTheAttackUpRatio) {
    Enemy* e = SpawnOne();
    struct Case {
        int attack;
        float ratio;
        int damage;
    };
    // At 10; entries 1, 2 and 0.5.
    for (const Case c : {Case{0, 0, 10}, Case{1, 0, 20}, Case{2, 0, 5}, Case{1, 0.5f, 30}, Case{2, 0.25f, 6}}) {
        e->SetCurrentAttackData(c.attack);
        // Clears the ratio of the case before, since a case with ratio 0 sets no state of its own
        // and would otherwise inherit it.
        e->DeleteSpecialState(EnemySpecialState::ATK_UP);
        if (c.ratio > 0) e->SetSpecialState(EnemySpecialState::ATK_UP, {c.ratio});
        EXPECT_EQ(e->GetAtDmg(), c.damage) << c.attack << " " << c.ratio;
    }
    platform::GameObject* aura = e->_listEffects[1].get();
    // The loop ends with entry 2 and ratio 0.25 still in force. The new ratio replaces the old one
    // and is not added to it: 10 * 0.5 * 1.75 = 8.75, cut to 8, where rounding would give 9 and
    // adding the ratios 10.
    e->SetSpecialState(EnemySpecialState::ATK_UP, {0.75f});
    EXPECT_EQ(e->_listEffects[1].get(), aura) << "another ratio keeps the one effect";
    EXPECT_EQ(e->GetAtDmg(), 8);
    // The body relay must report the same scaled damage as the enemy itself.
    EXPECT_EQ(e->_scrEnemyBody->GetAttack(), 8);
    EXPECT_FALSE(e->AttackRangeCheck()) << "an entry without range never starts by range";
}

// ---------------------------------------------------------------------------------------------
// knockback
// ---------------------------------------------------------------------------------------------

// The shipped enemy carries the pause and resume its clips may call by name.
TEST_F(EnemyBaseTest, TheAnimationPauseKeepsTheSpeedItResumesWith) {
    Enemy* e = SpawnOne();
    auto* speed = e->GetComponent<qm::EnemyAnimation>();
    ASSERT_NE(speed, nullptr);
    speed->SetAnimationSpeed(1.5f);
    speed->AnimationPause();
    EXPECT_FLOAT_EQ(speed->GetAnimationSpeed(), 0);
    speed->AnimationPause();  // a second pause keeps the saved speed
    speed->AnimationPauseToPlay();
    EXPECT_FLOAT_EQ(speed->GetAnimationSpeed(), 1.5f);
    // After the resume this field is 0 while the speed in force is 1.5, so it must not be read as
    // the current speed.
    EXPECT_FLOAT_EQ(speed->_fAnimationSpeed, 0);
}

// _fKnockbackDist is the distance still to go; it counts down each step and 0 means no push is
// running. The countdown ignores the length of the direction, so {2, 0, 0} covers twice the
// distance asked for and {0.5, 0, 0} half of it.
TEST_F(EnemyBaseTest, KnockbackDistances) {
    struct Case {
        platform::Vector3 dir;
        float distance;
        bool useRate;      // Knock_Back_Rate 0.5
        float expected;    // moved, overshooting by at most one step
    };
    const Case cases[] = {
        {{1, 0, 0}, 2, false, 2},
        {{0, 0, 1}, 2, true, 1},
        {{2, 0, 0}, 1, false, 2},  // the direction is not normalised: twice as far
        {{0.5f, 0, 0}, 2, false, 1},
    };
    // One enemy serves all cases, so each push must have ended before the next begins; a push is
    // refused while another runs.
    Enemy* e = SpawnOne();
    for (const Case& c : cases) {
        const platform::Vector3 start = e->transform()->position();
        e->KnockBack(c.dir, c.distance, c.useRate);
        float lastDist = e->_fKnockbackDist;
        platform::Vector3 last = start;
        // The cap of 30 steps turns a push that never ends into a failed check instead of an
        // endless loop.
        for (int i = 0; i < 30 && e->_fKnockbackDist > 0; ++i) {
            Steps(1);
            const platform::Vector3 now = e->transform()->position();
            // Countdown and movement match only for a direction of length 1. The last step is left
            // out as well, because the remaining distance stops at 0 while the enemy may
            // overshoot.
            if (e->_fKnockbackDist > 0 && glm::length(c.dir) == 1.0f) {
                EXPECT_NEAR(lastDist - e->_fKnockbackDist, glm::length(now - last), 1e-4f);
            }
            lastDist = e->_fKnockbackDist;
            last = now;
        }
        Steps(1);
        const float moved = glm::length(e->transform()->position() - start);
        EXPECT_GE(moved, c.expected - 1e-3f);
        // The allowance for the overshoot grows with the direction, as the size of a step does:
        // for {2, 0, 0} the limit is 2 + 1.1.
        EXPECT_LE(moved, c.expected + 0.55f * glm::length(c.dir));
        EXPECT_EQ(e->_fKnockbackDist, 0);
    }
}

// The third argument of KnockBack tells the two kinds of push apart: true for a bullet, which is
// also scaled by the knockback rate, and false for a skill. An attacking enemy refuses only the
// first, a stunned one refuses the skill push too.
TEST_F(EnemyBaseTest, KnockbackRefusals) {
    Enemy* e = SpawnOne();
    e->_eAnimState = qm::ENEMY_ANIM::PRE_ATK02;
    e->KnockBack({1, 0, 0}, 2, true);
    EXPECT_EQ(e->_fKnockbackDist, 0) << "a bullet does not push an attacking enemy";
    e->KnockBack({1, 0, 0}, 2, false);
    EXPECT_GT(e->_fKnockbackDist, 0) << "a skill does";
    // No step runs between this reading and the refused push, so the value has to match exactly.
    const float running = e->_fKnockbackDist;
    e->KnockBack({1, 0, 0}, 5, false);
    EXPECT_EQ(e->_fKnockbackDist, running) << "refused while one runs";
    // Lets the push get under way, so that the kill meets a moving enemy with distance left.
    Steps(2);
    const platform::Vector3 before = e->transform()->position();
    Kill(e);
    Steps(3);
    EXPECT_EQ(e->transform()->position(), before) << "killed mid-push stops at once";

    Enemy* f = SpawnOne();
    f->SetSpecialState(EnemySpecialState::STUN, {});
    f->KnockBack({1, 0, 0}, 2, false);
    EXPECT_EQ(f->_fKnockbackDist, 0);
}

// A push toward a wall ends at the edge of the walkable area: an enemy with its agent off is
// never left inside the wall, where the player's shots meet the wall before it.
TEST_F(EnemyBaseTest, KnockbackStopsAtTheEdgeOfTheWalkableArea) {
    platform::NavMeshGeometry room;
    room.AddFloor(-10, -10, 10, 10);
    room.AddBox({6, 1, 0}, {2, 2, 20});  // a wall from x 5 to 7; the walkable area ends 0.5 before it
    ASSERT_TRUE(platform::NavMesh::Build(room));
    Enemy* e = SpawnOne();
    e->transform()->SetPosition({3, 0, 1});
    // Unhindered, this push would carry the enemy from x 3 to x 7, through the whole wall. The
    // walkable area ends at 4.5, which is why the result must lie between 4.0 and 4.6.
    e->KnockBack({1, 0, 0}, 4, false);
    for (int i = 0; i < 60 && e->_fKnockbackDist > 0; ++i) Steps(1);
    // The distance left over is dropped at the edge. If it stayed, the push away from the wall
    // below would be refused as a second one.
    EXPECT_EQ(e->_fKnockbackDist, 0) << "the push ended at the edge";
    const float edge = e->transform()->position().x;
    EXPECT_GT(edge, 4.0f);
    EXPECT_LT(edge, 4.6f) << "short of the wall";
    EXPECT_FLOAT_EQ(e->transform()->position().z, 1);
    EXPECT_FLOAT_EQ(e->transform()->position().y, 0) << "the height is the enemy's own";
    // Away from the wall the whole distance.
    e->KnockBack({-1, 0, 0}, 3, false);
    for (int i = 0; i < 60 && e->_fKnockbackDist > 0; ++i) Steps(1);
    EXPECT_GE(edge - e->transform()->position().x, 3 - 1e-3f);
    EXPECT_LE(edge - e->transform()->position().x, 3.55f) << "overshooting by at most one step";
}

// ---------------------------------------------------------------------------------------------
// relays
// ---------------------------------------------------------------------------------------------

TEST_F(EnemyBaseTest, ABodyHurtsThePlayerOncePerReArmDelay) {
    struct Case {
        float tick;
        // With a delay of 0.5 the hits fall at 0, 0.5, 1, 1.5 and 2 s, so five. Delays of 0 and -1
        // do not mean a hit on each step: both fall back to a default long enough for just two
        // hits. The window of 2.25 s keeps the 0.5 case away from a hit on the boundary.
        int hits;  // in 2.25 s: the first contact at once, then one every delay
    };
    for (const Case c : {Case{0, 2}, Case{-1, 2}, Case{0.5f, 5}}) {
        Enemy* e = SpawnOne();
        e->_scrEnemyBody->_fTickDmgTime = c.tick;
        collisions->_iBodyHits = 0;
        platform::GameObject* body = world->CreateObject("PlayerBody");
        body->SetTag("Player");
        body->transform()->SetPosition(e->transform()->position());
        body->AddComponent<platform::SphereCollider>()->SetIsTrigger(true);
        StepSeconds(2.25f);
        EXPECT_EQ(collisions->_iBodyHits, c.hits) << "tick " << c.tick;
        // The player body goes first, then the enemy, followed by a wait, so that no contact from
        // this case is counted in the next.
        world->Destroy(body);
        Kill(e);
        StepSeconds(1.5f);
    }
}

TEST_F(EnemyBaseTest, HitRadiusFollowsScaleAndCapsuleRadius) {
    Enemy* e = SpawnOne();
    qm::Enemy_TargetColision* hit = e->_scrEnemyTargetColision.get();
    EXPECT_FLOAT_EQ(hit->GetTargetColliderRadius(), 0.75f);
    e->transform()->SetLocalScale({2, 2, 2});
    EXPECT_FLOAT_EQ(hit->GetTargetColliderRadius(), 1.5f);

    platform::GameObject* capsuleGo = world->CreateObject("Capsule");
    capsuleGo->transform()->SetLocalScale({3, 3, 3});
    auto* capsule = capsuleGo->AddComponent<platform::CapsuleCollider>();
    capsule->SetRadius(0.5f);
    // The height must not enter the radius: the expected 1.5 is the capsule's radius 0.5 times the
    // scale 3.
    capsule->SetHeight(4);
    {
        platform::World::BuildScope scope(*world);
        auto* relay = capsuleGo->AddComponent<qm::Enemy_TargetColision>();
        relay->_col = capsule;
    }
    EXPECT_FLOAT_EQ(capsuleGo->GetComponent<qm::Enemy_TargetColision>()->GetTargetColliderRadius(), 1.5f);
    platform::GameObject* boxless = world->CreateObject("NoShape");
    // Without a collider the radius is 0 and the query still returns normally.
    EXPECT_EQ(boxless->AddComponent<qm::Enemy_TargetColision>()->GetTargetColliderRadius(), 0);
}

// ---------------------------------------------------------------------------------------------
// scaling
// ---------------------------------------------------------------------------------------------

TEST_F(EnemyBaseTest, ScalingByChapterAndRoom) {
    qm::EnemyData row = EnemyRow(4001, 1000, 100, 0);
    row.Heal_Chance = 0.2f;
    tables->listEnemyData.push_back(row);
    enemyData->Init(tables);
    manager->_iChapterNo = 2;
    struct Case {
        int room, at, hp;
    };
    // Each room after the first adds a tenth of the first room's value, without compounding. Room
    // 3 gives 120 * 1.2 = 144 and 750 * 1.2 = 900; room 10 gives 120 * 1.9 = 228 and 750 * 1.9 =
    // 1425.
    for (const Case c : {Case{1, 120, 750}, Case{3, 144, 900}, Case{10, 228, 1425}}) {
        manager->_iStageNo = c.room;
        auto record = manager->UpdateEnemyData(4001, nullptr);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->At, c.at) << "room " << c.room;
        EXPECT_EQ(record->HP, c.hp) << "room " << c.room;
    }
    // The heal-drop talent (level 3 at 0.1 a level) scales the table's chance, never the last one.
    account->_inGameDataUserLevel._listCommonStatLv.assign(8, 0);
    // Level 3 at 0.1 gives a factor of 1.3, so 0.2 becomes 0.26.
    account->_inGameDataUserLevel._listCommonStatLv[7] = 3;
    tables->listEnemyData[0].Heal_Chance = 0.2f;
    manager->_iChapterNo = 1;
    StartRoom(1, StageType::WAVE);
    for (int life = 0; life < 5; ++life) {
        manager->_iEnemyCount_TotalCreate += 1;
        Enemy* e = manager->CreateSlime();
        EXPECT_FLOAT_EQ(e->_clEnemyData->Heal_Chance, 0.26f) << "life " << life;
        // A second update of the same living enemy must start from the table again. Scaling the
        // enemy's own 0.26 would give 0.338.
        auto record = manager->UpdateEnemyData(kSlime, e);
        EXPECT_EQ(record.get(), e->_clEnemyData.get()) << "the enemy's own copy is rewritten";
        EXPECT_FLOAT_EQ(record->Heal_Chance, 0.26f);
        Kill(e);
        StepSeconds(1.2f);
    }
}

// ---------------------------------------------------------------------------------------------
// target queries
// ---------------------------------------------------------------------------------------------

TEST_F(EnemyBaseTest, NearestListTakesTheNearestWithinTheDistanceInOrder) {
    const auto list = SpawnAt({{2, 0, 0}, {7, 0, 0}, {4, 0, 0}, {12, 0, 0}});
    const platform::Transform* from = player->transform();
    struct Case {
        int count;
        float distance;
        std::vector<int> picked;  // indices into list
    };
    // The player stands 2, 7, 4 and 12 away from the enemies, so a limit of 10 leaves indices 0,
    // 2, 1. Asking for 5 returns just those three. A distance of 0 gives an empty list here,
    // unlike the single-target queries below, where 0 means no limit.
    const Case cases[] = {{3, 10, {0, 2, 1}}, {5, 10, {0, 2, 1}}, {2, 10, {0, 2}}, {3, 0, {}}, {0, 10, {}}};
    for (const Case& c : cases) {
        std::vector<Enemy*> expected;
        for (int i : c.picked) expected.push_back(list[static_cast<std::size_t>(i)]);
        EXPECT_EQ(manager->GetEnemy_NearestListToTarget(from, c.count, c.distance), expected) << c.count;
    }
    // Leaving out the distance removes the limit, so the enemy at 12 counts too.
    EXPECT_EQ(manager->GetEnemy_NearestListToTarget(from, 9).size(), 4u);
    std::vector<Enemy*> given = {list[3], list[1]};
    EXPECT_EQ(manager->GetEnemy_NearestListToTarget(given, from, 1, 20), std::vector<Enemy*>{list[1]});
    EXPECT_EQ(given.size(), 2u) << "the caller's list is not changed";

    EXPECT_EQ(manager->GetEnemy_NearestToTarget(from, 0), list[0]);
    EXPECT_EQ(manager->GetEnemy_NearestToTarget(platform::Vector3(11, 0, 0), 0), list[3]);
    // The farthest query honours its limit as well: the enemy at 12 is beyond 8, so the one at 7
    // wins.
    EXPECT_EQ(manager->GetEnemy_FarthestToTarget(platform::Vector3(0, 0, 0), 8), list[1]);
    EXPECT_EQ(manager->GetEnemy_NearestToTarget(platform::Vector3(100, 0, 0), 5), nullptr);
    std::vector<Enemy*> excluded = {list[0]};
    // With the enemy at 2 excluded, the one at 4 is the only other within 5.
    EXPECT_EQ(manager->GetEnemy_NearestToTarget(platform::Vector3(0, 0, 0), &excluded, 5), list[2]);
}

TEST_F(EnemyBaseTest, TiesGoToTheEarlierAndOnlyTargetableEnemiesCount) {
    const auto list = SpawnAt({{3, 0, 0}, {-3, 0, 0}, {0, 0, 1}});
    // The hidden enemy is the nearest of the three, so a query that failed to skip it would return
    // it. It still counts as in use, but not as enabled.
    list[2]->SetSpecialState(EnemySpecialState::HIDE, {});
    EXPECT_EQ(manager->GetEnemy_NearestToTarget(platform::Vector3(0, 0, 0), 0), list[0]);
    EXPECT_EQ(manager->GetEnemyList_Enable().size(), 2u);
    EXPECT_EQ(manager->GetEnemyList_InUse().size(), 3u);
    Kill(list[0]);
    EXPECT_EQ(manager->GetEnemy_NearestToTarget(platform::Vector3(0, 0, 0), 0), list[1]);
}

// A distance of 0 switches off the exclusion list along with the range, so even an excluded enemy
// can be drawn. Callers that need the exclusion have to pass a distance.
TEST_F(EnemyBaseTest, RandomTargetAppliesRangeAndExclusionOnlyWithADistance) {
    const auto list = SpawnAt({{1, 0, 0}, {4, 0, 0}, {9, 0, 0}});
    const std::vector<Enemy*> excluded = {list[0]};
    bool excludedSeen = false;
    for (int i = 0; i < 200; ++i) {
        Enemy* any = manager->GetEnemy_RandomTarget({0, 0, 0}, &excluded, 0);
        excludedSeen |= any == list[0];
        // Only one candidate is left, whatever the draw: the enemy at 1 is excluded and the one at
        // 9 is out of range.
        EXPECT_EQ(manager->GetEnemy_RandomTarget({0, 0, 0}, &excluded, 5), list[1]);
    }
    // One of three enemies is drawn 200 times over, so an even draw would practically never miss
    // the excluded one throughout.
    EXPECT_TRUE(excludedSeen);
    EXPECT_EQ(manager->GetEnemy_RandomTarget({100, 0, 0}, nullptr, 5), nullptr);
}

TEST_F(EnemyBaseTest, BossIndicatorShowsForAnOffScreenBossWhileAMinionIsOnScreen) {
    platform::GameObject* camGo = world->CreateObject("Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition({0, 30, -20});
    camGo->transform()->LookAt(platform::Vector3(0, 0, 0));
    camGo->AddComponent<platform::Camera>();
    world->CreateObject("CameraMovement")->AddComponent<qm::CameraMovement>()->_mainCamera =
        camGo->GetComponent<platform::Camera>();

    StartRoom(3, StageType::BOSS);
    manager->SetBossStage(2, 5);
    Enemy* boss = manager->CreateSlime();
    manager->CreateSlime();
    // Read before the minion is spawned, since back() has to be the second boss and not the
    // minion.
    Enemy* secondBoss = Alive().back();
    Enemy* minion = manager->CreateSlime();
    StepSeconds(0.6f);
    for (Enemy* e : {boss, secondBoss, minion})
        if (auto* navi = e->_navi.get()) navi->SetEnabled(false);
    boss->transform()->SetPosition({300, 0, 0});
    secondBoss->transform()->SetPosition({-400, 0, 0});
    minion->transform()->SetPosition({0, 0, 0});
    // The moves take effect on visibility and indicators only once the world has stepped.
    Steps(2);
    EXPECT_TRUE(minion->IsVisible());
    EXPECT_FALSE(boss->IsVisible());
    ASSERT_NE(indicators->GetShownTarget(3), nullptr);
    // Indicator 3 is the boss's and indicator 1 the ordinary enemy's. Both bosses are off screen,
    // at 300 and 400 from the centre, and the nearer one is shown.
    EXPECT_EQ(indicators->GetShownTarget(3), boss->gameObject()) << "the nearer off-screen boss";
    EXPECT_EQ(indicators->GetShownTarget(1), nullptr);

    // Moves the minion far out of view, so that no enemy is left on screen and the ordinary
    // indicator has to point to it as the nearest minion.
    minion->transform()->SetPosition({0, 0, 500});
    Steps(2);
    ASSERT_NE(indicators->GetShownTarget(1), nullptr);
    EXPECT_EQ(indicators->GetShownTarget(1), minion->gameObject());
}

}  // namespace
