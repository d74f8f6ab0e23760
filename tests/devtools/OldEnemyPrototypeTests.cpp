// The prototype enemy (Enemy1 with its pattern engine) on the fixture template, in the enemy
// tests' room: its base duties, the script loop, each attack's movement, moves, the hide and
// return, and death. Frames are 1/60 s.
#include <cmath>

#include "OldEnemySupport.hpp"
#include "battle_ui/CharacterUI.hpp"
#include "content/enemies/ProjectileTemplates.hpp"
#include "devtools/Enemy_Slime_Pattern_Gather1.hpp"
#include "enemies/EnemyBody.hpp"
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"
#include "enemy_projectiles/WarningRange.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/Camera.hpp"

namespace oldenemy {
namespace {

using P = qm::EnemyPattern;
using T = qm::EnemyPatternType;
using S = qm::EnemyState;
using A = qm::ENEMY_ANIM;
namespace dev = content::devtools;

// Spawns the fixture enemy with a script written in the test, steps the world in frames and
// compares states, clips and positions with values worked out from the enemy's row. Spawn writes
// the script into the pattern component before Init, since the engine links its steps there.
// RunUntil and Walk then follow the pair of stored state and animation number, because the state
// alone does not tell one attack from another. The enemy starts at the origin and targets mostly
// stand on the z axis, so Z gives the distance covered.
class OldEnemyPrototypeTest : public OldEnemyFixture {
protected:
    static qm::EnemyData Row() {
        qm::EnemyData r = enemytest::EnemyRow(dev::kPrototypeEnemyNo, 100, 10, 5);
        r.Hold_Time = 1;
        r.Chase_Range = 30;
        r.Chase_Speed = 4;
        r.Chase_Distance = 6;
        r.Attack_Range_1 = 50;  // the fixture's attacks start from anywhere unless a test says
        r.Attack_Range_2 = 50;
        r.Attack_Range_3 = 50;
        // The attacks read their speed differently. For a dash it is a distance per second, so 10
        // covers 7.5 in 0.75 s; for a jump, attack entry 1, it is the duration in seconds.
        r.Attack_Speed_1 = 10;
        r.Attack_Speed_2 = 0.8f;
        r.Attack_Speed_3 = 1;
        r.Move_Speed = 6;
        r.Move_Distance = 2;
        r.Move_Min = 2;
        r.Move_Max = 3;
        return r;
    }
    // A fixture enemy with this script (kind, type, values per step), set up as a spawner would.
    struct ScriptStep {
        P kind;
        T type = T::NONE;
        std::vector<float> values = {};
        std::vector<int> sounds = {};
        std::vector<int> bullets = {};
    };
    // An empty script keeps the one that the fixture template brings. The row is taken by value,
    // so a test can change single fields of Row() without touching other enemies. A locator of 1
    // makes the enemy a boss.
    qm::Enemy_Slime_Pattern_Gather1* Spawn(const std::vector<ScriptStep>& script, qm::EnemyData row = Row(),
                                           int locator = 0) {
        platform::GameObject* go = world->Instantiate(dev::kPrototypeFixture);
        auto* e = go->GetComponent<qm::Enemy_Slime_Pattern_Gather1>();
        if (!script.empty()) {
            qm::EnemyPatternTest* p = e->_enemyPattern.get();
            p->_listEnemyStateData.clear();
            p->_listEnemyPatternData.clear();
            for (const ScriptStep& s : script) {
                qm::EnemyPatternData2 step;
                step._enemyPattern = s.kind;
                step._listValue = s.values;
                p->_listEnemyPatternData.push_back(step);
                bool known = false;
                // A kind gets one state entry, however many steps use it. Type, sounds and bullets
                // therefore come from the first step of that kind, and a later one adds nothing
                // but its own values.
                for (const auto& entry : p->_listEnemyStateData) known = known || entry._enemyPattern == s.kind;
                if (known) continue;
                qm::EnemyStateData entry;
                entry._enemyPattern = s.kind;
                entry._ePatternType = s.type;
                entry._listFxSoundIndex = s.sounds;
                entry._listBulletIndex = s.bullets;
                p->_listEnemyStateData.push_back(entry);
            }
        }
        e->Locator = locator;
        e->Init(0, std::make_shared<qm::EnemyData>(row), player, {}, {});
        e->InitNavi({0, 0, 0});
        return e;
    }
    // Steps until the stored state and animation number are these (at most `seconds`); false
    // when they never come.
    bool RunUntil(qm::Enemy_Slime_Pattern_Gather1* e, S state, A anim, float seconds = 5) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            // The check comes before the step, so a pair that already holds returns without using
            // a frame. Both parts are needed: the second and third attacks are stored under the
            // first one's states and differ only in the animation number.
            if (e->IsState(state) && e->_eAnimState == anim) return true;
            world->Step(kFrame);
        }
        return e->IsState(state) && e->_eAnimState == anim;
    }
    // The stored states and animation numbers the enemy passes through in that time.
    std::vector<std::pair<S, A>> Walk(qm::Enemy_Slime_Pattern_Gather1* e, float seconds) {
        std::vector<std::pair<S, A>> out;
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            const std::pair<S, A> now{e->_eEnemyState, e->_eAnimState};
            // Repeats in a row are folded into one, so the result lists changes and not frames. A
            // pair that comes and goes within a single step is not seen.
            if (out.empty() || out.back() != now) out.push_back(now);
            world->Step(kFrame);
        }
        return out;
    }
    static float Z(qm::Enemy1* e) { return e->transform()->position().z; }
};

// ---------------------------------------------------------------------------------------------
// [SECTION] the base
// ---------------------------------------------------------------------------------------------

TEST_F(OldEnemyPrototypeTest, HpIsCappedItsBarLivesTwoSecondsAndAnExactZeroKills) {
    qm::Enemy_Slime_Pattern_Gather1* e = Spawn({});
    e->UseHp(-30);
    // 100 - 30 + 50 would be 120, and the cap leaves 100. This is also the last change of HP, so
    // the bar's two seconds count from here.
    e->UseHp(50);
    EXPECT_EQ(e->GetHp(), 100);
    qm::CharacterUI* bar = e->_scrCharacterUI.get();
    ASSERT_TRUE(bar);
    StepSeconds(1.9f);
    EXPECT_TRUE(bar->gameObject()->activeSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(bar->gameObject()->activeSelf());

    e->UseHp(-40);
    // The earlier bar has gone, so the pointer is fetched again, and before the fatal hit. Then
    // 100 - 40 - 60 leaves exactly 0, the border case for death.
    bar = e->_scrCharacterUI.get();
    e->UseHp(-60);
    EXPECT_TRUE(e->IsDead());
    EXPECT_FALSE(bar->gameObject()->activeSelf());
    EXPECT_EQ(Playing("fx_slime_green_death"), 1) << "sound entry 1";
    // Neither another hit nor a forced death may run the death again; a second run would show as a
    // second sound.
    e->UseHp(-10);
    e->CompulsionDead();
    EXPECT_EQ(Playing("fx_slime_green_death"), 1) << "one death";
}

TEST_F(OldEnemyPrototypeTest, InvincibleAndStoneShareOneEffectAndEachStateIsListedOnce) {
    qm::Enemy_Slime_Pattern_Gather1* e = Spawn({});
    e->SetSpecialState(qm::EnemySpecialState::INVINCIBLE);
    platform::GameObject* effect = e->_effectInvincible.get();
    ASSERT_TRUE(effect);
    e->SetSpecialState(qm::EnemySpecialState::STONE);
    e->SetSpecialState(qm::EnemySpecialState::STONE);
    EXPECT_EQ(e->_effectInvincible.get(), effect);
    // Three calls were made but STONE came twice, so two states are listed. The shared effect has
    // to last until the second of them is removed.
    EXPECT_EQ(e->_listSpecialState.size(), 2u);
    e->DeleteSpecialState(qm::EnemySpecialState::INVINCIBLE);
    EXPECT_TRUE(effect->activeSelf()) << "stone keeps it";
    e->DeleteSpecialState(qm::EnemySpecialState::STONE);
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_FALSE(e->_effectInvincible);
}

TEST_F(OldEnemyPrototypeTest, KnockbackIsRefusedDuringAnAttackWithTheReactionRateOnly) {
    qm::Enemy_Slime_Pattern_Gather1* e = Spawn({});
    // The animation number is set by hand to put the enemy in the middle of an attack without
    // running a script.
    e->_eAnimState = A::ATK02;
    e->KnockBack({1, 0, 0}, 2, true);
    EXPECT_EQ(e->_fKnockbackDist, 0);
    e->KnockBack({1, 0, 0}, 2, false);
    EXPECT_EQ(e->_fKnockbackDist, 2);
    // Half a second is enough for nearly the whole push of 2, and the remaining distance must then
    // read exactly 0.
    Steps(30);
    EXPECT_GT(e->transform()->position().x, 1.5f);
    EXPECT_EQ(e->_fKnockbackDist, 0);
    const platform::Vector3 still = e->transform()->position();
    e->KnockBack({1, 0, 0}, 0, false);
    Steps(3);
    EXPECT_EQ(e->transform()->position(), still) << "a push of 0 ends at its first step";

    e->_currentStateData = nullptr;
    e->_clCurrentAttackData._fAttackRange = -1;
    // At 0.1 the target would be within any positive range of that size, so the refusal can come
    // only from the -1.
    player->transform()->SetPosition({0, 0, 0.1f});
    EXPECT_FALSE(e->AttackRangeCheck()) << "a range of -1 never hits";
}

TEST_F(OldEnemyPrototypeTest, TheOnScreenFlagFollowsTheBattleCamera) {
    platform::GameObject* camGo = world->CreateObject("Camera");
    // From 30 up and 20 back the camera looks at the origin, where the enemy is spawned.
    camGo->transform()->SetPosition({0, 30, -20});
    camGo->transform()->LookAt(platform::Vector3(0, 0, 0));
    world->CreateObject("CameraMovement")->AddComponent<qm::CameraMovement>()->_mainCamera =
        camGo->AddComponent<platform::Camera>();
    qm::Enemy_Slime_Pattern_Gather1* e = Spawn({});
    // The agent is off so that the positions set below, one of them high above the floor, are the
    // test's own and not the agent's.
    e->_navi->SetEnabled(false);
    Steps(2);
    EXPECT_TRUE(e->IsVisible());
    // Seen from the camera this is (0, 10, -20), while the camera looks along (0, -30, 20). The
    // product is -300 - 400 = -700, so the point lies behind.
    e->transform()->SetPosition({0, 40, -40});  // behind the camera
    Steps(2);
    EXPECT_FALSE(e->IsVisible());
    // This point is in front of the camera, about 36 deep, but 400 to the side, so it tests the
    // edge of the picture and not the depth.
    e->transform()->SetPosition({400, 0, 0});
    Steps(2);
    EXPECT_FALSE(e->IsVisible());
}

// ---------------------------------------------------------------------------------------------
// [SECTION] the script loop
// ---------------------------------------------------------------------------------------------

TEST_F(OldEnemyPrototypeTest, AnIdleAndAnAttackLoopWithoutADraw) {
    player->transform()->SetPosition({0, 0, 5});
    qm::Enemy_Slime_Pattern_Gather1* e = Spawn({{P::IDLE}, {P::ATK01, T::DASH, {}, {dev::kSoundJump}}});
    ASSERT_TRUE(RunUntil(e, S::IDLE, A::IDLE, 1)) << "after the appearance clip";
    int idleFrames = 0;
    // The limit of 200 frames ends the loop if the enemy stays idle; the count would then miss the
    // expected 60 and fail the test.
    while (e->IsState(S::IDLE) && idleFrames < 200) {
        world->Step(kFrame);
        ++idleFrames;
    }
    EXPECT_NEAR(idleFrames, 60, 2) << "Hold_Time 1 s";
    // The walk starts in the frame in which IDLE ended, so its first pair is already the attack's
    // start. Three seconds are enough for the whole attack and the return to IDLE.
    const auto walk = Walk(e, 3);
    ASSERT_GE(walk.size(), 4u);
    EXPECT_EQ(walk[0], std::make_pair(S::PRE_ATK01, A::PRE_ATK01));
    EXPECT_EQ(walk[1], std::make_pair(S::ATK01, A::ATK01));
    EXPECT_EQ(walk[2], std::make_pair(S::ATK01_END, A::ATK01_END));
    EXPECT_EQ(walk[3], std::make_pair(S::IDLE, A::IDLE)) << "the script starts again";
}

TEST_F(OldEnemyPrototypeTest, TheSecondAndThirdAttacksAreStoredAsTheFirstWithTheirOwnClips) {
    qm::Enemy_Slime_Pattern_Gather1* e = Spawn({{P::ATK02, T::NONE}, {P::ATK03, T::NONE}});
    ASSERT_TRUE(RunUntil(e, S::PRE_ATK01, A::PRE_ATK02, 1));
    EXPECT_EQ(e->_clCurrentAttackData._fAttackSpeed, 0.8f) << "attack entry 1";
    // The animator separates the attacks although the state does not: 7 is the start clip of the
    // second attack and 10, further down, that of the third.
    EXPECT_EQ(e->_anim->GetInteger("iState"), 7);
    ASSERT_TRUE(RunUntil(e, S::ATK01, A::ATK02, 1));
    ASSERT_TRUE(RunUntil(e, S::PRE_ATK01, A::PRE_ATK03, 3));
    EXPECT_EQ(e->_clCurrentAttackData._fAttackSpeed, 1.0f) << "attack entry 2";

    e->SetState(S::CHASE);
    e->SetState(S::HOLD);
    EXPECT_TRUE(e->IsState(S::PRE_ATK01)) << "CHASE and HOLD are no states of the table";
    // The hit goes to the animator as 3, but the stored number stays at the third attack's start,
    // which is what End_Hit plays again.
    e->SetState(S::HIT);
    EXPECT_EQ(e->_anim->GetInteger("iState"), 3);
    EXPECT_EQ(e->_eAnimState, A::PRE_ATK03);
    e->End_Hit();
    EXPECT_EQ(e->_anim->GetInteger("iState"), 10);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] attacks
// ---------------------------------------------------------------------------------------------

TEST_F(OldEnemyPrototypeTest, ADashCoversTheAimDistancePlusTwoAndAHalfWithoutWaitingForTheClip) {
    player->transform()->SetPosition({0, 0, 5});
    qm::Enemy_Slime_Pattern_Gather1* e = Spawn({{P::ATK01, T::DASH}});
    ASSERT_TRUE(RunUntil(e, S::ATK01, A::ATK01, 1));
    ASSERT_TRUE(RunUntil(e, S::ATK01_END, A::ATK01_END, 2));
    // At 10 a second one frame covers about 0.17, so the margin of 0.2 allows for one frame of
    // overshoot.
    EXPECT_NEAR(Z(e), 7.5f, 0.2f) << "5 + 2.5 at 10 a second: 0.75 s, past the 0.6 s clip";
}

TEST_F(OldEnemyPrototypeTest, ADashThroughCoversItsOwnLengthWhateverTheTargetsDistance) {
    player->transform()->SetPosition({0, 0, 20});
    qm::EnemyData row = Row();
    row.Attack_Speed_1 = 30;
    // The second value is the length of the dash, 6. The target stands at 20, so a dash that went
    // by the target's distance would end far beyond.
    qm::Enemy_Slime_Pattern_Gather1* e = Spawn({{P::ATK01, T::DASH_THROUGH, {0, 6}}}, row);
    ASSERT_TRUE(RunUntil(e, S::ATK01_END, A::ATK01_END, 2));
    // At 30 a second one frame covers 0.5, hence the wide margin.
    EXPECT_NEAR(Z(e), 6, 0.55f);
    EXPECT_FLOAT_EQ(e->_anim->GetFloat("fAttackSpeed03"), 30);
}

TEST_F(OldEnemyPrototypeTest, AChasingDashFollowsTheTargetForItsTimeWithTickDamageOn) {
    player->transform()->SetPosition({0, 0, 30});
    // The value is the dash's time, 2 s. The target is far off at 30 so that there is still way to
    // go when the time runs out.
    qm::Enemy_Slime_Pattern_Gather1* e = Spawn({{P::ATK01, T::DASH_ALWAYS, {2}}});
    ASSERT_TRUE(RunUntil(e, S::ATK01, A::ATK01, 1));
    EXPECT_TRUE(e->_bTickDmg);
    // 1.9 s lies just before the end of the 2 s, and the 0.15 s added below goes just past it.
    StepSeconds(1.9f);
    EXPECT_TRUE(e->IsState(S::ATK01)) << "the clip's end does not end it";
    EXPECT_GT(Z(e), 1.0f) << "it follows the target";
    StepSeconds(0.15f);
    EXPECT_TRUE(e->IsState(S::ATK01_END));
    EXPECT_FALSE(e->_bTickDmg);
}

TEST_F(OldEnemyPrototypeTest, ADashJumpCoversTheAimDistancePlusTwoAndAHalf) {
    player->transform()->SetPosition({0, 0, 5});
    qm::Enemy_Slime_Pattern_Gather1* e = Spawn({{P::ATK01, T::DASH_JUMP}});
    ASSERT_TRUE(RunUntil(e, S::ATK01, A::ATK01, 1));
    EXPECT_FLOAT_EQ(e->_anim->GetFloat("fAttackSpeed03"), 2) << "attack speed 10 over a distance of 5";
    // The whole way is 5 + 2.5 = 7.5 and takes 0.5 s at 15 a second, so a quarter of a second
    // shows the middle at 3.75.
    StepSeconds(0.25f);
    EXPECT_NEAR(Z(e), 3.75f, 0.3f) << "7.5 at 15 a second";
    ASSERT_TRUE(RunUntil(e, S::ATK01_END, A::ATK01_END, 1));
    EXPECT_NEAR(Z(e), 7.5f, 0.2f);
}

TEST_F(OldEnemyPrototypeTest, AJumpLastsItsAttackSpeedAndLandsOnTheAimPoint) {
    player->transform()->SetPosition({0, 0, 5});
    qm::Enemy_Slime_Pattern_Gather1* e =
        Spawn({{P::ATK02, T::JUMP, {}, {dev::kSoundJump, dev::kSoundLanding}}});
    ASSERT_TRUE(RunUntil(e, S::ATK01, A::ATK02, 1));
    // The clip's rate is 1 / 0.8 = 1.25, which fits it to the jump's 0.8 s.
    EXPECT_FLOAT_EQ(e->_anim->GetFloat("fAttackSpeed03"), 1.25f);
    EXPECT_EQ(Playing("fx_slime_jump"), 1);
    // Half of the 0.8 s has passed, so half of the distance of 5 is covered. The landing sound is
    // looked for after the jump's end only.
    StepSeconds(0.4f);
    EXPECT_NEAR(Z(e), 2.5f, 0.2f);
    ASSERT_TRUE(RunUntil(e, S::ATK01_END, A::ATK02_END, 1));
    EXPECT_NEAR(Z(e), 5, 0.15f) << "0.8 s over the 5 to the aim point";
    EXPECT_EQ(Playing("fx_slime_landing"), 1);
}

TEST_F(OldEnemyPrototypeTest, ATurningFireTurnsHalfATurnASecondEvenWhenFrozen) {
    player->transform()->SetPosition({0, 0, 5});
    qm::Enemy_Slime_Pattern_Gather1* e = Spawn({{P::ATK03, T::FIRE_ROTATION}});
    ASSERT_TRUE(RunUntil(e, S::ATK01, A::ATK03, 1));
    // A speed factor of 0 stands for the frozen enemy; the turn must go on regardless of it.
    // Thirty frames are 0.5 s, which makes 90 degrees at half a turn a second.
    e->SpeedCoe = 0;
    const platform::Vector3 before = e->transform()->forward();
    Steps(30);
    const platform::Vector3 after = e->transform()->forward();
    EXPECT_NEAR(platform::math::Angle(before, after), 90, 3);
}

TEST_F(OldEnemyPrototypeTest, AFireWithoutSoundFiresAndASecondVolleyReusesTheProjectile) {
    player->transform()->SetPosition({0, 0, 5});
    // The last list holds the bullet index 0 and the sound list before it is empty, so the volley
    // has to come without a sound.
    qm::Enemy_Slime_Pattern_Gather1* e = Spawn({{P::ATK03, T::FIRE, {}, {}, {0}}});
    ASSERT_TRUE(RunUntil(e, S::ATK01, A::ATK03, 1));
    Steps(8);  // the clip fires at 0.1 s
    ASSERT_EQ(e->ListBullet.size(), 1u);
    qm::Bullet_Enemy_Parent* shot = e->ListBullet[0].get();
    ASSERT_TRUE(shot && shot->gameObject()->activeSelf());
    EXPECT_EQ(shot->_iBulletNo, dev::kPrototypeBullet);
    EXPECT_EQ(Playing("fx_slime_shoot"), 0) << "no sound listed";
    // The shot is switched off by hand so that the second volley finds an inactive instance; the
    // list must then stay at one entry.
    shot->CoerDisableObj();
    // The end of the first volley is awaited before the next one, since RunUntil would otherwise
    // return at once on the attack still in progress.
    ASSERT_TRUE(RunUntil(e, S::ATK01_END, A::ATK03_END, 1));
    ASSERT_TRUE(RunUntil(e, S::ATK01, A::ATK03, 3));
    Steps(8);
    EXPECT_EQ(e->ListBullet.size(), 1u) << "the inactive instance is used again";
    EXPECT_TRUE(shot->gameObject()->activeSelf());
}

// ---------------------------------------------------------------------------------------------
// [SECTION] moves, chase, hiding
// ---------------------------------------------------------------------------------------------

TEST_F(OldEnemyPrototypeTest, ARandomMoveStepMakesTwoOrThreeLegsOrIsSkippedByItsChance) {
    qm::Enemy_Slime_Pattern_Gather1* e = Spawn({{P::MOVE, T::RANDOM_MOVE}, {P::IDLE}});
    ASSERT_TRUE(RunUntil(e, S::MOVE, A::WALK, 1));
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(RunUntil(e, S::MOVE, A::WALK, 4));
        int legs = 0;
        platform::Vector3 dest = e->_navi->destination();
        // The destination already set is the first leg, and each later change of destination
        // counts as another.
        legs = 1;
        while (e->IsState(S::MOVE)) {
            world->Step(kFrame);
            // The state is tested again after the step, because the step that ends the move may
            // change the destination without starting a new leg.
            if (e->IsState(S::MOVE) && e->_navi->destination() != dest) {
                dest = e->_navi->destination();
                ++legs;
            }
        }
        EXPECT_TRUE(legs == 2 || legs == 3) << legs << " legs";
    }

    qm::EnemyData row = Row();
    row.Move_Chance = 0.3f;
    qm::Enemy_Slime_Pattern_Gather1* chance = Spawn({{P::MOVE, T::RANDOM_MOVE}, {P::IDLE}}, row);
    // The first draw may go either way, so the enemy may start in IDLE or in MOVE; both mean that
    // its script is running.
    ASSERT_TRUE(RunUntil(chance, S::IDLE, A::IDLE, 1) || RunUntil(chance, S::MOVE, A::WALK, 1));
    chance->_bTraceStates = false;
    int moves = 0;
    for (int i = 0; i < 1000; ++i) {
        // A reset returns to the first step and draws for it again, so a thousand draws need no
        // frames. At 0.3 about 300 are expected with a spread of about 14.5, and the margin of 45
        // is roughly three times that.
        chance->IterReset();
        if (chance->IsState(S::MOVE)) ++moves;
    }
    EXPECT_NEAR(moves, 300, 45);
}

TEST_F(OldEnemyPrototypeTest, TeleportAndForcedMovesEndTheirStepWhereTheyShould) {
    player->transform()->SetPosition({10, 0, 10});
    // The value 2 is the largest offset from the target along x and z; the 0.01 added in the
    // checks allows for rounding.
    qm::Enemy_Slime_Pattern_Gather1* tp = Spawn({{P::MOVE, T::TELEPORT, {2}}, {P::IDLE}});
    ASSERT_TRUE(RunUntil(tp, S::IDLE, A::IDLE, 1));
    const platform::Vector3 at = tp->transform()->position();
    EXPECT_LE(std::abs(at.x - 10), 2.01f);
    EXPECT_LE(std::abs(at.z - 10), 2.01f) << "within the step's radius of the target";
    // Each enemy is deactivated before the next is spawned at the same origin, so the two do not
    // get in each other's way.
    tp->gameObject()->SetActive(false);

    player->transform()->SetPosition({0, 0, 20});
    qm::Enemy_Slime_Pattern_Gather1* coer = Spawn({{P::MOVE, T::COER_MOVE}, {P::IDLE}});
    ASSERT_TRUE(RunUntil(coer, S::MOVE, A::WALK, 1));
    ASSERT_TRUE(RunUntil(coer, S::IDLE, A::IDLE, 4));
    // The target is 20 away, but the forced move ends after the row's Chase_Distance of 6.
    EXPECT_NEAR(Z(coer), 6, 0.6f) << "Chase_Distance towards the target";
    coer->gameObject()->SetActive(false);

    // A new target ends a forced move at once.
    qm::Enemy_Slime_Pattern_Gather1* turned = Spawn({{P::MOVE, T::IDLE_MOVE}, {P::IDLE}});
    ASSERT_TRUE(RunUntil(turned, S::MOVE, A::WALK, 1));
    platform::GameObject* other = world->CreateObject("OtherTarget");
    turned->SetTarget(other->transform());
    // No frame is stepped between the new target and this check, so SetTarget itself has to move
    // the script on.
    EXPECT_TRUE(turned->IsState(S::IDLE));
}

TEST_F(OldEnemyPrototypeTest, AStraightPatrolWaitsOutOfChaseRangeAndChasesAsTheTargetComes) {
    // 40 is outside the row's chase range of 30; the later position at 20 is inside it but beyond
    // the attack range of 2.
    player->transform()->SetPosition({0, 0, 40});
    qm::EnemyData row = Row();
    // Row() lets attacks start from 50 away, which would hand the patrol over to the attack before
    // any chase could be seen.
    row.Attack_Range_1 = 2;
    qm::Enemy_Slime_Pattern_Gather1* e = Spawn({{P::PATROL, T::STRAIGHT}, {P::ATK01, T::DASH}}, row);
    ASSERT_TRUE(RunUntil(e, S::PATROL, A::IDLE, 1));
    Steps(2);
    EXPECT_EQ(e->_strCurrentPattern, "WAITING");
    EXPECT_TRUE(e->IsState(S::PATROL)) << "waiting keeps the state";
    Steps(30);
    EXPECT_EQ(e->_strCurrentPattern, "WAITING");
    player->transform()->SetPosition({0, 0, 20});
    Steps(1);
    EXPECT_EQ(e->_strCurrentPattern, "CHASE");
    EXPECT_EQ(e->_eAnimState, A::WALK);
    // This is the row's Chase_Speed, not its Move_Speed of 6.
    EXPECT_FLOAT_EQ(e->_navi->speed(), 4);
}

TEST_F(OldEnemyPrototypeTest, AHidingChaserBurrowsWarnsAndComesBackToItsPatrol) {
    effects->_scrWarningMonster = content::enemies::kWarningMonster;
    player->transform()->SetPosition({0, 0, 10});
    qm::EnemyData row = Row();
    row.Attack_Range_1 = 2;
    qm::Enemy_Slime_Pattern_Gather1* e =
        Spawn({{P::PATROL, T::HIDE, {1}, {dev::kSoundBurrow, dev::kSoundPopup}}, {P::ATK01, T::DASH}}, row);
    e->_anim->SetController("Animation/Enemy_Prototype_Burrow");
    // Init runs again because Spawn has already run it with the template's own controller; the
    // second run starts the enemy on the burrow clips.
    e->Init(0, std::make_shared<qm::EnemyData>(row), player, {}, {});
    ASSERT_TRUE(RunUntil(e, S::PATROL, A::WALK, 1.5f));
    EXPECT_TRUE(e->IsHide());
    EXPECT_FALSE(e->GetTartgetCollider()->enabled());
    EXPECT_EQ(Playing("fx_slime_sand_burrow"), 1);
    StepSeconds(0.55f);  // the burrow clip ends: the warning shows where it will come up
    ASSERT_TRUE(e->_warning);
    EXPECT_TRUE(e->_warning->gameObject()->activeSelf());
    // The enemy has already been moved to within 1.5 of the target while it is hidden, so it comes
    // up next to it.
    EXPECT_NEAR(platform::math::Distance(e->transform()->position(), player->transform()->position()), 0, 1.5f);
    EXPECT_TRUE(e->IsHide());
    StepSeconds(1.0f);
    EXPECT_TRUE(e->IsState(S::RETURN)) << "after the 1 s warning";
    EXPECT_FALSE(e->IsHide());
    EXPECT_TRUE(e->GetTartgetCollider()->enabled());
    EXPECT_EQ(Playing("fx_slime_sand_popup"), 1);
    // The return clip has ended by now. The enemy is within the attack range of 2, so the resumed
    // patrol passes straight to the attack.
    StepSeconds(0.55f);
    EXPECT_EQ(e->_strCurrentPattern, "ATK01") << "its patrol resumed, found the target in range and handed over";
    EXPECT_TRUE(e->IsState(S::PRE_ATK01));
}

TEST_F(OldEnemyPrototypeTest, AnEngineWhosePatternComponentIsGoneWalksNothing) {
    player->transform()->SetPosition({0, 0, 5});
    qm::Enemy_Slime_Pattern_Gather1* e = Spawn({});
    ASSERT_TRUE(RunUntil(e, S::PATROL, A::IDLE, 2));
    // The component goes while the enemy is in the middle of its script, and the two seconds after
    // it let the running loop meet the gap by itself.
    world->Destroy(e->_enemyPattern.get());
    StepSeconds(2);
    EXPECT_FALSE(e->StateEntry());
    EXPECT_EQ(e->CurrentType(), T::NONE);
    // The step and the attack's end are called directly as well, since without a script the loop
    // may no longer reach them; both must return without a state entry.
    e->IteratorCheck();
    e->EndAttackEnd();
    Steps(2);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] death
// ---------------------------------------------------------------------------------------------

TEST_F(OldEnemyPrototypeTest, ABossDeathSlowsTheBattleAndAnyDeathEndsTheObjectLater) {
    qm::Enemy_Slime_Pattern_Gather1* plain = Spawn({{P::IDLE}});
    ASSERT_TRUE(RunUntil(plain, S::IDLE, A::IDLE, 1));
    plain->UseHp(-1000);
    EXPECT_EQ(plain->_anim->GetInteger("iState"), 2);
    EXPECT_EQ(Playing("fx_boss_dead"), 0);
    EXPECT_FLOAT_EQ(world->time().timeScale, 1);
    // 1.25 s is short of the 1.3 s delay, and with the next 0.1 s the total of 1.35 s is past it.
    StepSeconds(1.25f);
    EXPECT_TRUE(plain->gameObject()->activeSelf());
    StepSeconds(0.1f);
    EXPECT_FALSE(plain->gameObject()->activeSelf()) << "1.3 s after its death";

    // Locator 1 makes this one a boss, which adds the boss sound and the slowdown that the plain
    // enemy above must not cause.
    qm::Enemy_Slime_Pattern_Gather1* boss = Spawn({{P::IDLE}}, Row(), 1);
    ASSERT_TRUE(RunUntil(boss, S::IDLE, A::IDLE, 1));
    boss->UseHp(-1000);
    EXPECT_EQ(Playing("fx_boss_dead"), 1);
    // The time scale is read one frame after the fatal hit, when the slowdown has had a step to
    // take hold.
    Steps(1);
    EXPECT_FLOAT_EQ(world->time().timeScale, 0.5f);
    boss->SetState(S::IDLE);
    EXPECT_TRUE(boss->IsDead()) << "death is final";
}

}  // namespace
}  // namespace oldenemy
