// The pattern engine in a battle room: a shooting slime appears after the room start, patrols,
// telegraphs, fires a fan of warned projectiles, walks its random legs and loops; at death it
// returns to its pool after its death time. Frames are 1/60 s.
#include <cmath>

#include "EnemyTestSupport.hpp"
#include "battle/BulletDataManager.hpp"
#include "battle/BulletManager.hpp"
#include "content/enemies/ProjectileTemplates.hpp"
#include "content/enemies/SlimeTemplates.hpp"
#include "battle_ui/CharacterUI.hpp"
#include "enemies/Enemy_Slime_Pattern_Gather.hpp"
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"
#include "enemy_projectiles/Bullet_Warning.hpp"
#include "enemy_projectiles/WarningLineRenderer.hpp"
#include "enemies/Enemy_TargetColision.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/nav/NavMeshGeometry.hpp"
#include "platform/physics/Collider.hpp"
#include <algorithm>

namespace enemytest {
namespace {

using qm::EnemyPattern;
using qm::EnemyPatternType;
using S = qm::EnemyState;

// Drives single slimes through their pattern lists and checks the state they are in at chosen
// times. Spawn builds a slime without the enemy manager and ties its death and its return to two
// counters, while Row supplies ranges that put a player 5 units away in attack range and one 20
// away in chase range. Tests then step frames and watch states, positions and projectiles, or call
// Fire and Hide directly. The waits follow from clip lengths and are chosen to land between two
// events, so a changed clip can shift them. Shooting tests create the bullet managers before they
// spawn.
class PatternEngineTest : public BattleFixture {
protected:
    // Set-up comes first and placement second here. The first-dash test needs the opposite order,
    // which leaves the agent off, and so builds its slime itself. The callbacks capture the
    // fixture, which must outlive the slime.
    qm::Enemy_Slime_Pattern_Gather* Spawn(const content::enemies::SlimeSpec& spec, qm::EnemyData row) {
        content::enemies::DummySpec body;
        body.iEnemyNo = row.No;
        platform::GameObject* go = content::enemies::BuildSlime(*world, nullptr, body, spec);
        auto* slime = go->GetComponent<qm::Enemy_Slime_Pattern_Gather>();
        slime->Init(0, std::make_shared<qm::EnemyData>(row), player, [this](qm::Enemy*) { ++kills; },
                    [this](qm::Enemy*) { ++returns; });
        slime->InitNavi({0, 0, 0});  // as the enemy manager places it
        return slime;
    }
    // The number 1002 is also what States looks for in the trace, so a test that reads states must
    // keep it.
    static qm::EnemyData Row() {
        qm::EnemyData r = EnemyRow(1002, 100, 10, 5);
        r.Chase_Range = 30;
        r.Chase_Speed = 4;
        r.Chase_Distance = 6;
        r.Attack_Range_1 = 9;
        r.Hold_Time = 1;
        r.Move_Distance = 3;
        r.Move_Speed = 3;
        r.Move_Min = 2;
        r.Move_Max = 3;
        return r;
    }
    // Stored states in the order they were entered, from the trace.
    std::vector<std::string> States() const {
        std::vector<std::string> out;
        for (const auto& line : world->trace().lines()) {
            const size_t at = line.find("Enemy_1002 ");
            // Lines with "fires" report shots rather than a state entry, so they would put false
            // names into the sequence.
            if (at == std::string::npos || line.find("fires") != std::string::npos) continue;
            // "Enemy_1002 " is 11 characters long, so this is where the state name starts. If no
            // space follows the name, the length given to substr is too large and the rest of the
            // line is taken.
            const size_t from = at + 11;
            out.push_back(line.substr(from, line.find(' ', from) - from));
        }
        return out;
    }
    int kills = 0, returns = 0;
    // Set by the two shooting tests and null in the others.
    qm::BulletManager* bullets = nullptr;
};

TEST_F(PatternEngineTest, AShooterAppearsPatrolsFiresAFanAndLoops) {
    bullets = world->CreateObject("Bullets")->AddComponent<qm::BulletManager>();
    bullets->gameObject()->AddComponent<qm::BulletDataManager>();
    content::enemies::AddEnemyBullets(*world);
    content::enemies::SlimeSpec spec = content::enemies::MakeSlimeSpec(content::enemies::SlimeKind::FIRE, 1002);
    spec.listPattern[1]._listFireClass[0]._iBulletNo = 1;  // straight, with an aim line
    stages->_bStageStart = false;
    player->transform()->SetPosition({0, 0, 5});
    qm::Enemy_Slime_Pattern_Gather* slime = Spawn(spec, Row());

    // A full second is more than the appearance needs, as the dash test is past it within 0.45 s.
    // What still holds the slime back is the room that has not started.
    StepSeconds(1);
    EXPECT_TRUE(slime->IsSpawning()) << "the script waits for the room's start";
    EXPECT_FALSE(slime->GetTartgetCollider()->enabled());
    stages->_bStageStart = true;
    // Two frames take the slime from spawning through PATROL into the pre-attack, because the
    // player is 5 away and the attack range is 9.
    Steps(2);
    EXPECT_TRUE(slime->GetTartgetCollider()->enabled());
    EXPECT_TRUE(slime->IsState(S::PRE_ATK01)) << "the player stands in attack range: patrol hands over";

    StepSeconds(0.45f);  // pre-attack clip 0.3 s, then the shot 0.1 s into the attack
    std::vector<float> yaws;
    for (const auto& ref : bullets->_listProjectile_Enemy)
        if (qm::Bullet_Enemy_Parent* b = ref.get(); b && b->gameObject()->activeSelf()) {
            const platform::Vector3 f = b->transform()->forward();
            // The heading in degrees, rounded to tenths so that it can be compared exactly:
            // 22.4999 times 10 rounds to 225 and gives 22.5.
            yaws.push_back(std::round(std::atan2(f.x, f.z) * platform::math::kRad2Deg * 10) / 10);
            EXPECT_EQ(b->GetProjectileDmg(), slime->GetAtDmg());
            EXPECT_TRUE(b->_scrWarning->_line->gameObject()->activeSelf()) << "the aim line shows";
        }
    // The list's order promises nothing about angles, so the headings are sorted first. Five shots
    // over 90 degrees lie 90 / 4 = 22.5 apart.
    std::sort(yaws.begin(), yaws.end());
    EXPECT_EQ(yaws, (std::vector<float>{-45, -22.5f, 0, 22.5f, 45})) << "a fan of 5 over 90 degrees at the player";

    StepSeconds(3);
    const std::vector<std::string> states = States();
    std::string all;
    for (const auto& st : states) all += st + " ";
    // Ends the test before the reads of the first five states and of states[5] could run past the
    // end.
    ASSERT_GE(states.size(), 6u) << all;
    EXPECT_EQ(std::vector<std::string>(states.begin(), states.begin() + 5),
              (std::vector<std::string>{"PATROL", "PRE_ATK01", "ATK01", "ATK01_END", "MOVE"}));
    EXPECT_EQ(states[5], "PATROL") << "after its random legs the list starts again";

    Kill(slime);
    EXPECT_TRUE(slime->IsDead());
    EXPECT_EQ(kills, 1);
    // The two checks, 1.2 s and 1.4 s after the kill, lie on either side of the 1.3 s death time.
    StepSeconds(1.2f);
    EXPECT_TRUE(slime->gameObject()->activeSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(slime->gameObject()->activeSelf()) << "1.3 s after death";
    EXPECT_EQ(returns, 1);
}

TEST_F(PatternEngineTest, FanAnglesOfAVolley) {
    bullets = world->CreateObject("Bullets")->AddComponent<qm::BulletManager>();
    bullets->gameObject()->AddComponent<qm::BulletDataManager>();
    content::enemies::AddEnemyBullets(*world);
    content::enemies::SlimeSpec spec = content::enemies::MakeSlimeSpec(content::enemies::SlimeKind::FIRE, 1002);
    spec.listPattern[1]._listFireClass[0]._iBulletNo = 3;
    qm::Enemy_Slime_Pattern_Gather* slime = Spawn(spec, Row());
    slime->_bTraceStates = false;
    // No frame is stepped in this test, so the fire pattern, entry 1 of the list, is readied and
    // made current by hand.
    slime->_listPattern[1].SetState();
    slime->_currentPattern = &slime->_listPattern[1];
    // The aim lies straight along z from the slime, so a heading of 0 means at the target. The
    // height of 1 gives the last check something to see change.
    slime->_vec3TargetPos = {0, 1, 10};
    struct Case {
        int count;
        float angle, start;
        std::vector<float> yaws;
    };
    // An open fan of n shots has n - 1 gaps: 5 over 90 gives 22.5, and a start of 30 moves -45 to
    // -15 and 45 to 75. A full circle has n gaps, 360 / 4 = 90, or its first and last shots would
    // coincide. A count of 1 or 0 gives one shot straight at the target, whatever the start angle.
    const std::vector<Case> cases{{5, 90, 0, {-45, -22.5f, 0, 22.5f, 45}},
                                  {5, 90, 30, {-15, 7.5f, 30, 52.5f, 75}},
                                  {4, 360, 0, {-180, -90, 0, 90}},
                                  {3, 0, 0, {0, 0, 0}},
                                  {1, 90, 40, {0}},
                                  {0, 90, 40, {0}}};
    for (const Case& c : cases) {
        // Puts away the shots of the case before, because the loop below takes any active
        // projectile as part of this volley.
        for (const auto& ref : bullets->_listProjectile_Enemy) ref->CoerDisableObj();
        // A reference into the slime's own pattern, so the values set here are the ones Fire(0)
        // works with.
        qm::FireClass& f = slime->_currentPattern->_listFireClass[0];
        f._iBulletCount = c.count;
        f._fFireAngle = c.angle;
        f._fFireAngle_Start = c.start;
        slime->Fire(0);
        std::vector<float> yaws;
        for (const auto& ref : bullets->_listProjectile_Enemy)
            if (qm::Bullet_Enemy_Parent* b = ref.get(); b && b->gameObject()->activeSelf()) {
                const platform::Vector3 d = b->transform()->forward();
                float yaw = std::round(std::atan2(d.x, d.z) * platform::math::kRad2Deg * 10) / 10;
                // 180 and -180 are the same heading and atan2 can return either for a shot
                // straight back. Using one form keeps the sorted lists comparable.
                if (yaw == 180) yaw = -180;
                yaws.push_back(yaw);
            }
        std::sort(yaws.begin(), yaws.end());
        EXPECT_EQ(yaws, c.yaws) << c.count << " over " << c.angle << " from " << c.start;
    }
    EXPECT_EQ(slime->_vec3TargetPos.y, 0) << "a turned shot leaves the aim point on the ground";
}

TEST_F(PatternEngineTest, ADashCoversTheAimDistancePlusTheOvershootAndIgnoresTheClipEnd) {
    content::enemies::SlimeSpec spec = content::enemies::MakeSlimeSpec(content::enemies::SlimeKind::DASH, 1001);
    stages->_bStageStart = true;
    // With the player 5 away the dash should end at z 6.5, an overshoot of 1.5.
    player->transform()->SetPosition({0, 0, 5});
    qm::EnemyData row = Row();
    row.Attack_Speed_1 = 10;  // 6.5 units take 0.65 s, past the attack clip's 0.6 s
    qm::Enemy_Slime_Pattern_Gather* slime = Spawn(spec, row);
    StepSeconds(0.45f);
    ASSERT_TRUE(slime->IsState(S::PRE_ATK01));
    StepSeconds(0.3f);
    ASSERT_TRUE(slime->IsState(S::ATK01));
    // 0.62 s is past the 0.6 s clip but short of the 0.65 s the dash takes; the next 0.1 s goes
    // beyond both.
    StepSeconds(0.62f);
    EXPECT_TRUE(slime->IsState(S::ATK01)) << "the clip's end does not end a dash";
    StepSeconds(0.1f);
    EXPECT_TRUE(slime->IsState(S::ATK01_END));
    // The tolerance leaves room for one frame of the dash, 10 / 60 = 0.17 units.
    EXPECT_NEAR(slime->transform()->position().z, 6.5f, 0.2f);
}

// The enemy manager places an enemy before its set-up, which leaves the agent off until the first
// IDLE; a dash reached straight from PATROL must still stay on the walkable area. Run free, it
// ended inside a building, where every shot of the player met the wall and the room never cleared.
TEST_F(PatternEngineTest, AFirstDashFromPatrolStopsAtTheEdgeOfTheWalkableArea) {
    platform::NavMeshGeometry room;
    room.AddFloor(-10, -10, 10, 10);
    room.AddBox({0, 1.5f, 4}, {2, 3, 2});  // a building from z 3 to 5 across the dash
    ASSERT_TRUE(platform::NavMesh::Build(room));
    content::enemies::SlimeSpec spec = content::enemies::MakeSlimeSpec(content::enemies::SlimeKind::DASH, 1001);
    stages->_bStageStart = true;
    player->transform()->SetPosition({0, 0, 2.5f});  // the aim plus the overshoot ends at z 4
    qm::EnemyData row = Row();
    row.Attack_Speed_1 = 10;
    content::enemies::DummySpec body;
    body.iEnemyNo = row.No;
    auto* slime = content::enemies::BuildSlime(*world, nullptr, body, spec)
                      ->GetComponent<qm::Enemy_Slime_Pattern_Gather>();
    slime->InitNavi({0, 0, 0});  // in the enemy manager's order: placed, then set up
    slime->Init(0, std::make_shared<qm::EnemyData>(row), player, [](qm::Enemy*) {}, [](qm::Enemy*) {});
    ASSERT_FALSE(slime->_navi->enabled()) << "set-up leaves the agent off";
    StepSeconds(0.45f);
    ASSERT_TRUE(slime->IsState(S::PRE_ATK01)) << "straight from PATROL";
    // Steps one frame at a time, for at most 2 s, so that the position is read as soon as the dash
    // ends and before the following states can move the slime.
    for (int i = 0; i < 120 && !slime->IsState(S::ATK01_END); ++i) Steps(1);
    ASSERT_TRUE(slime->IsState(S::ATK01_END));
    const platform::Vector3 at = slime->transform()->position();
    EXPECT_GT(at.z, 1.5f) << "the dash ran toward the player";
    EXPECT_LT(at.z, 3.0f) << "short of the building";
    platform::NavMeshHit hit;
    // Finds the nearest walkable point within 1 unit; the next check wants it almost under the
    // slime.
    ASSERT_TRUE(platform::NavMesh::SamplePosition(at, hit, 1.0f));
    EXPECT_LT(platform::math::Distance(hit.position, at), 0.25f) << "within a dash step (1/6) of the walkable area";
}

TEST_F(PatternEngineTest, FrozenPatrolNeitherReplansNorAdvancesAndIdleKeepsItsHold) {
    content::enemies::SlimeSpec spec;
    spec.strController = "Animation/Enemy_Slime";
    qm::EnemyPatternData idle;
    idle._ePattern = EnemyPattern::IDLE;
    qm::EnemyPatternData patrol;
    patrol._ePattern = EnemyPattern::PATROL;
    patrol._ePatternType = EnemyPatternType::STRAIGHT;
    // IDLE comes first, so its 1 s hold must run out before PATROL begins and the two freezes are
    // tested one after the other.
    spec.listPattern = {idle, patrol};
    stages->_bStageStart = true;
    player->transform()->SetPosition({0, 0, 20});
    qm::Enemy_Slime_Pattern_Gather* slime = Spawn(spec, Row());
    StepSeconds(0.5f);  // appearance over, the room has started: IDLE holds 1 s
    ASSERT_TRUE(slime->IsState(S::IDLE));
    StepSeconds(0.5f);
    // About half of the hold is left here. Two seconds at normal speed would use it up several
    // times over, so an unchanged _fDelayTime shows that the countdown stood still.
    slime->SetSpeedCoe(0);
    const float left = slime->_fDelayTime;
    StepSeconds(2);
    EXPECT_TRUE(slime->IsState(S::IDLE));
    EXPECT_FLOAT_EQ(slime->_fDelayTime, left);
    slime->SetSpeedCoe(1);
    // Covers the half second of hold that was left when the slime froze.
    StepSeconds(0.6f);
    EXPECT_TRUE(slime->IsState(S::PATROL));
    EXPECT_EQ(slime->_strCurrentPattern, "CHASE") << "out of attack range, in chase range: a straight leg";
    slime->SetSpeedCoe(0);
    // Written by hand as a marker: with the player still in chase range, a new plan would put
    // CHASE back.
    slime->_strCurrentPattern = "PATROL";
    StepSeconds(1);
    EXPECT_EQ(slime->_strCurrentPattern, "PATROL") << "a frozen patrol does not re-plan";
}

TEST_F(PatternEngineTest, ABurrowedSlimeHasNoCollidersUntilItsMarkerFinishes) {
    effects->_scrWarningMonster = content::enemies::kWarningMonster;
    content::enemies::SlimeSpec spec = content::enemies::MakeSlimeSpec(content::enemies::SlimeKind::FIRE_BURROW, 1011);
    stages->_bStageStart = true;
    player->transform()->SetPosition({0, 0, 20});
    qm::EnemyData row = Row();
    row.No = 1002;  // the trace's name
    // The player, 20 away, is outside this range until the slime has come up nearby.
    row.Attack_Range_1 = 5;
    qm::Enemy_Slime_Pattern_Gather* slime = Spawn(spec, row);
    StepSeconds(0.5f);
    EXPECT_TRUE(slime->IsHide()) << "patrol HIDE burrows at once";
    EXPECT_FALSE(slime->GetTartgetCollider()->enabled());
    StepSeconds(0.6f);  // the burrow clip's EndHide, then the marker's 1.05 s
    // The marker is still running 1.1 s after the spawn; by 2.1 s it has finished and the slime is
    // out with its collider on.
    EXPECT_TRUE(slime->IsHide());
    StepSeconds(1.0f);
    EXPECT_FALSE(slime->IsHide());
    EXPECT_TRUE(slime->GetTartgetCollider()->enabled());
    const platform::Vector3 p = slime->transform()->position();
    // Half the side of the square is 4, with 0.01 for rounding. The slime was placed 20 away, so
    // this also shows that it changed place while hidden.
    EXPECT_LE(std::abs(p.x), 4.01f);
    EXPECT_LE(std::abs(p.z - 20), 4.01f) << "it resurfaces within the square around the player";
    StepSeconds(0.6f);  // the return clip's EndReturn: patrol again, now in attack range
    // Either state will do, since the check is that the attack has begun, not how far it has got.
    EXPECT_TRUE(slime->IsState(S::PRE_ATK01) || slime->IsState(S::ATK01));
}

// A burrowed slime's HP bar leaves the screen with it and comes back when it surfaces.
TEST_F(PatternEngineTest, ABurrowedSlimesHpBarIsHiddenUntilItSurfaces) {
    content::enemies::SlimeSpec spec = content::enemies::MakeSlimeSpec(content::enemies::SlimeKind::FIRE_BURROW, 1011);
    player->transform()->SetPosition({0, 0, 20});
    qm::Enemy_Slime_Pattern_Gather* slime = Spawn(spec, Row());
    // The bar is fetched after a first loss of HP, 1 of 100, and the asserts stop the test if it
    // or its background is missing.
    slime->UseHp(-1);
    qm::CharacterUI* bar = slime->_scrCharacterUI.get();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->_goBg.get(), nullptr);
    EXPECT_TRUE(bar->_goBg->activeInHierarchy());
    // Hide(0) burrows and Hide(1) surfaces, called directly so that no clip or marker has to play.
    // The background disappears while the bar's own object stays active, ready to show again.
    slime->Hide(0);
    EXPECT_FALSE(bar->_goBg->activeInHierarchy()) << "no bar over an empty spot";
    EXPECT_TRUE(bar->gameObject()->activeSelf()) << "the bar stays the slime's";
    slime->Hide(1);
    EXPECT_TRUE(bar->_goBg->activeInHierarchy());
}

}  // namespace
}  // namespace enemytest
