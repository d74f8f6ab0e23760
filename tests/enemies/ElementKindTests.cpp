// The element and giant kinds in a battle room: each kind's own behaviour on the pattern
// engine (list switches, phases, burrow lines and rings, growth, skips, teleports, jumps,
// chases, volleys, bombs, fans and the firing sub-part), the death paths of the kinds that
// replace the on-death action, and the checks of their descriptions. Frames are 1/60 s.
#include <cmath>

#include "EnemyTestSupport.hpp"
#include "battle/BulletDataManager.hpp"
#include "battle/BulletManager.hpp"
#include "battle/PlayerManager.hpp"
#include "battle/PlayerStat.hpp"
#include "battle/SpecialState.hpp"
#include "battle/TextEffectManager.hpp"
#include "content/battle/BattleLayers.hpp"
#include "content/enemies/ElementGiantKinds.hpp"
#include "content/enemies/ProjectileTemplates.hpp"
#include "enemies/EnemyBody.hpp"
#include "enemies/Enemy_Slime_Barricade_Giant.hpp"
#include "enemies/Enemy_Slime_Basalt_Giant.hpp"
#include "enemies/Enemy_Slime_Berserker_Giant.hpp"
#include "enemies/Enemy_Slime_Bomb.hpp"
#include "enemies/Enemy_Slime_Bomb_Giant.hpp"
#include "enemies/Enemy_Slime_Bubble.hpp"
#include "enemies/Enemy_Slime_Cactus_Giant.hpp"
#include "enemies/Enemy_Slime_Fire.hpp"
#include "enemies/Enemy_Slime_Ghost_Giant.hpp"
#include "enemies/Enemy_Slime_Green_Tower.hpp"
#include "enemies/Enemy_Slime_Queen.hpp"
#include "enemies/Enemy_Slime_Subpart.hpp"
#include "enemies/Enemy_Slime_TNT_Giant.hpp"
#include "enemies/Enemy_Slime_Tentacle.hpp"
#include "enemies/Enemy_Slime_Tesla_Giant.hpp"
#include "enemies/Enemy_Slime_Trampolin.hpp"
#include "enemy_projectiles/Bullet_Action_Sector.hpp"
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"
#include "enemy_projectiles/Bullet_Slime_Barricade.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/nav/NavMeshAgent.hpp"

namespace enemytest {
namespace {

namespace ce = content::enemies;
namespace pm = platform::math;
using qm::EnemyPatternData;
using qm::FireClass;
using platform::Vector3;
using P = qm::EnemyPattern;
using T = qm::EnemyPatternType;
using S = qm::EnemyState;

// Both lists are taken by value and moved in, so a test can write them as braces in place. With
// the defaults an entry has no values and no fire list, which is enough for IDLE and MOVE entries.
EnemyPatternData Entry(P p, T t, std::vector<float> values = {}, std::vector<FireClass> fire = {}) {
    EnemyPatternData e;
    e._ePattern = p;
    e._ePatternType = t;
    e._listValue = std::move(values);
    e._listFireClass = std::move(fire);
    return e;
}
// With no count or angle given this is a single projectile straight ahead; a ring is written as a
// count with an angle of 360, as in the basalt tests.
FireClass Fan(int no, int count = 1, float angle = 0) {
    FireClass f;
    f._iBulletNo = no;
    f._iBulletCount = count;
    f._fFireAngle = angle;
    return f;
}
// Heading on the ground plane: 0 along +z, 90 along +x. The arguments of atan2 are swapped for
// that, so {-1, 0, 0} gives -90 and comes back as 270. Angles between -0.01 and 0 are left alone,
// so rounding noise on a forward vector reads as 0 and not as 360. Rounding to a tenth is what
// lets the tests compare with EXPECT_EQ.
float Yaw(const Vector3& d) {
    float y = std::atan2(d.x, d.z) * pm::kRad2Deg;
    if (y < -0.01f) y += 360;
    return std::round(y * 10) / 10;
}

// A kind whose CreateBullet only records what it would launch.
template <class Kind>
struct Probe : Kind {
    // Snapshot of the attacker at the moment of a launch. The target is copied because a ring or
    // bomb line moves _vec3TargetPos on for its next projectile.
    struct Shot {
        double time;
        Vector3 target;
        float degree;
        Vector3 muzzle;
    };
    // In launch order, which the ring tests rely on: with rings of 4, 8 and 12 the first shots of
    // the rings are at 0, 4 and 12.
    std::vector<Shot> shots;
    using Kind::CreateBullet;
    // The override replaces the launch completely, so no bullet object is made and ActiveBullets
    // sees nothing of it. The using line above keeps the other overloads of the kind visible,
    // which this one would hide. The muzzle direction is read from muzzle 0 whatever iFire is, and
    // from the attacker itself when there is no such muzzle.
    void CreateBullet(int /*iFire*/, float fDegree) override {
        platform::Transform* fire = this->GetTransFire(0);
        shots.push_back({this->world().time().time, this->_vec3TargetPos, fDegree,
                         fire ? fire->forward() : this->transform()->forward()});
    }
};

// Puts single kinds into a battle room and lets each test drive them by hand: Spawn or SpawnProbe
// makes one, Enter places it in a chosen entry and state, and the test then calls the kind's
// methods or starts a state's coroutine itself. Setup has switched off the animator, so a fight
// does not run by itself here; the last test goes through the manager instead and gets the real
// loop.
class ElementKindTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        bullets = world->CreateObject("Bullets")->AddComponent<qm::BulletManager>();
        bullets->gameObject()->AddComponent<qm::BulletDataManager>();
        ce::AddEnemyBullets(*world);
        // 1000 HP is far above what the few hits in these tests take, so the player stays alive to
        // be hit again.
        player->_clPlayerStat = std::make_unique<qm::PlayerStat>();
        player->_clPlayerStat->_iHp = player->_clPlayerStat->_iHpMax = 1000;
        collisions->_player = player;
    }
    // Shared numbers behind many expectations below. The three attack speeds are 6 while the chase
    // speed is 4, so a speed of 6 in a test shows that the attack value was used. With 1000 HP a
    // ratio of 0.5 is exactly 500 HP.
    static qm::EnemyData Row(int no) {
        qm::EnemyData r = EnemyRow(no, 1000, 10, 5);
        r.Chase_Range = 30;
        r.Chase_Speed = 4;
        r.Attack_Range_1 = r.Attack_Range_2 = r.Attack_Range_3 = 9;
        r.Attack_Speed_1 = r.Attack_Speed_2 = r.Attack_Speed_3 = 6;
        r.Hold_Time = 0.5f;
        return r;
    }
    // An unknown number fails the test, but the function still has to return a reference, so it
    // falls back to the first description. That needs a list that is not empty.
    static const ce::ElementKindSpec& Spec(int no) {
        for (const auto& s : ce::ElementKindSpecs())
            if (s.iEnemyNo == no) return s;
        ADD_FAILURE() << "no description of " << no;
        return ce::ElementKindSpecs().front();
    }
    // Init comes before InitNavi, which places the enemy at pos. It can be called again on the
    // same object to begin another life, as the tentacle test does. State traces are switched off
    // for pattern kinds, so tests that count PRE_ATK traces have to spawn through the manager.
    void Setup(qm::Enemy* e, int no, Vector3 pos = {0, 0, 0}, int subType = 0) {
        e->Init(subType, std::make_shared<qm::EnemyData>(Row(no)), player, [this](qm::Enemy*) { ++kills; },
                [](qm::Enemy*) {});
        e->InitNavi(pos);
        if (auto* g = dynamic_cast<qm::Enemy_Slime_Pattern_Gather*>(e)) g->_bTraceStates = false;
        // The scenarios drive the script themselves: no clip events, no loop of their own.
        if (auto* a = e->_anim.get()) a->SetEnabled(false);
    }
    // The shipped template of a number, set up at a point.
    template <class Kind>
    Kind* Spawn(int no, Vector3 pos = {0, 0, 0}, int subType = 0) {
        // GetComponent also finds a derived kind, so a test may ask for qm::Enemy or the pattern
        // base and get any number. If the component is missing the test is marked failed and a
        // null pointer comes back, without Setup being run.
        platform::GameObject* go = world->Instantiate(ce::EnemyTemplateName(no));
        Kind* k = go->GetComponent<Kind>();
        EXPECT_NE(k, nullptr) << no;
        if (k) Setup(k, no, pos, subType);
        return k;
    }
    // A recording probe of a kind with the shipped controller of a number.
    template <class Kind>
    Probe<Kind>* SpawnProbe(int no, std::vector<EnemyPatternData> list, Vector3 pos = {0, 0, 0}) {
        // The probe cannot come from the shipped template, since that holds the plain kind. A
        // simple body is built around a Probe component instead, and it takes the controller by
        // its path, "Animation/" plus the kind's name. That controller has to exist by then, so
        // one shipped instance is made first and at once switched off.
        ce::DummySpec body;
        body.iEnemyNo = no;
        body.fScale = 2;
        Probe<Kind>* probe = nullptr;
        // The shipped template makes its controller at its first build.
        world->Instantiate(ce::EnemyTemplateName(no))->SetActive(false);
        ce::BuildEnemy(*world, nullptr, body, "Animation/" + std::string(ce::ToName(Spec(no).eKind)),
                       [&](platform::GameObject* root) -> qm::Enemy* {
                           // The callback runs while BuildEnemy is still on the stack, which is
                           // what makes the captured locals valid. The list is moved in here so
                           // that it is in place before Setup calls Init.
                           probe = root->AddComponent<Probe<Kind>>();
                           probe->_listPattern = std::move(list);
                           return probe;
                       });
        Setup(probe, no, pos);
        return probe;
    }
    // Enters entry `index` of the current list in its state `state` without the loop.
    static void Enter(qm::Enemy_Slime_Pattern_Gather* g, int index, S state) {
        // Each entry is rebuilt and rewound first, so an entry that a test made by hand has its
        // states, and one that was already played starts at its first state again.
        for (auto& e : g->PatternList()) {
            e.SetState();
            e.Reset();
        }
        g->_iterPattern = index;
        // Points into the list's own storage. A test that assigns a new _listPattern therefore has
        // to call Enter or SetIter afterwards, or _currentPattern is left pointing at freed
        // entries.
        g->_currentPattern = &g->PatternList()[static_cast<size_t>(index)];
        g->_strCurrentPattern = std::string(qm::ToName(g->_currentPattern->_ePattern));
        // The number of states bounds the search, so a state that the entry does not have ends in
        // the failed assertion below and not in an endless loop. That assertion leaves Enter only;
        // the calling test goes on.
        const size_t states = g->_currentPattern->GetState().size();
        for (size_t i = 0; i < states && g->_currentPattern->GetCurrentEnemyState() != state; ++i)
            g->_currentPattern->NextEnemyState();
        ASSERT_EQ(g->_currentPattern->GetCurrentEnemyState(), state);
    }
    // Counts the bullets in play. Projectiles that have gone out stay in the manager's list as
    // inactive objects, and empty handles can be there too, so the size of the list would be too
    // high.
    int ActiveBullets() const {
        int n = 0;
        for (const auto& r : bullets->_listProjectile_Enemy)
            if (r && r->gameObject()->activeSelf()) ++n;
        return n;
    }
    qm::BulletManager* bullets = nullptr;
    // Raised by the first callback given to Init in Setup.
    int kills = 0;
};

// ---- fire slime

TEST_F(ElementKindTest, FireSlimeHoldsItsTurningFlameUntilTheSecondAttackEndsAndDeath) {
    auto* slime = Spawn<qm::Enemy_Slime_Fire>(1013);
    player->transform()->SetPosition({0, 0, 5});
    // One entry per kind of flame: FIRE leaves its flame in _fire, FIRE_ROTATION leaves the held
    // one in _fire2. The test lights both so that it can tell at the end that death reaches the
    // two handles separately.
    slime->_listPattern = {Entry(P::ATK01, T::FIRE, {}, {Fan(1)}), Entry(P::ATK02, T::FIRE_ROTATION, {}, {Fan(1)})};
    Enter(slime, 0, S::ATK01);
    // Set after Enter and by hand, since no LookTarget runs here to aim the slime.
    slime->_vec3TargetPos = {0, 0, 5};
    slime->Fire(0);
    ASSERT_TRUE(slime->_fire);
    const Vector3 f = slime->_fire->transform()->forward();
    EXPECT_NEAR(f.y, 0, 1e-4f) << "a plain flame is aimed level";
    Enter(slime, 1, S::ATK02);
    slime->Fire(0);
    // A raw pointer to the first held flame is kept, because the next Fire puts another flame into
    // _fire2 and the slime then has no way back to this one.
    qm::Bullet_Enemy_Parent* held = slime->_fire2.get();
    ASSERT_TRUE(held);
    EXPECT_EQ(held->transform()->parent(), slime->GetTransFire(0)) << "held on the muzzle";
    slime->Fire(0);
    EXPECT_TRUE(held->gameObject()->activeSelf()) << "the older held flame is only forgotten";
    EXPECT_NE(slime->_fire2.get(), held);
    slime->SetState(S::ATK02_END);
    EXPECT_FALSE(slime->_fire2->gameObject()->activeSelf()) << "the held flame goes out at ATK02_END";
    // Lights a held flame again, so that the death below has something to put out; the previous
    // one already went out at ATK02_END.
    slime->Fire(0);
    qm::Bullet_Enemy_Parent* last = slime->_fire2.get();
    Kill(slime);
    EXPECT_FALSE(last->gameObject()->activeSelf());
    EXPECT_FALSE(slime->_fire->gameObject()->activeSelf()) << "death puts both flames out";
}

TEST_F(ElementKindTest, FireSlimeHeldFlameBurnsTheFanInFrontOfItsMuzzle) {
    // The hit path needs more than the fixture sets up: the text manager, the special state and
    // the player manager are created here so that a burn can be carried through to the player. The
    // special state is handed over before Init, and the player is assigned again after it so that
    // the field surely holds this player.
    world->CreateObject("Texts")->AddComponent<qm::TextEffectManager>();
    collisions->_scrSpecialState = world->CreateObject("States")->AddComponent<qm::SpecialState>();
    collisions->Init();
    collisions->_player = player;
    world->CreateObject("PlayerManager")->AddComponent<qm::PlayerManager>()->_scrPlayer = player;
    StartInstant(1, 40, 0);
    Steps(1);
    auto* slime = Spawn<qm::Enemy_Slime_Fire>(1013);
    // An index into the shipped list. The two assertions after it stop the test if that list is
    // reordered, before it could measure some other attack.
    const int atk02 = 3;  // the shipped turning attack
    ASSERT_EQ(slime->_listPattern[atk02]._ePatternType, T::FIRE_ROTATION);
    ASSERT_EQ(slime->_listPattern[atk02]._listFireClass.at(0)._iBulletNo, ce::kHeldFlameNo);
    slime->transform()->SetForward({0, 0, 1});
    player->transform()->SetPosition({0, 0, 2.5f});
    Enter(slime, atk02, S::ATK02);
    slime->Fire(0);
    qm::Bullet_Enemy_Parent* flame = slime->_fire2.get();
    ASSERT_NE(flame, nullptr);
    ASSERT_NE(dynamic_cast<qm::Bullet_Action_Sector*>(flame->_scrBulletAction.get()), nullptr) << "a fan-shaped burn";
    // Steps frame by frame and returns the hits of that span alone. The player's invincibility is
    // cleared after each frame, so the flame's own interval is what limits the hits. Seconds are
    // rounded to whole frames: 1.1 s gives 66 and 0.6 s gives 36.
    const auto burn = [&](float seconds) {
        const int before = collisions->_iPlayerHits;
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i) {
            world->Step(kFrame);
            player->_bInvincible = false;
        }
        return collisions->_iPlayerHits - before;
    };
    // Burns at about 0, 0.5 and 1.0 s fall inside 1.1 s. The extra tenth keeps the third one clear
    // of the end of the span.
    EXPECT_EQ(burn(1.1f), 3) << "at once, then every half second";
    player->transform()->SetPosition({0, 0, 8});
    // The span of 0.6 s is longer than the half second between burns, so a flame that still
    // reached the player would have to show at least one hit.
    EXPECT_EQ(burn(0.6f), 0) << "beyond its reach";
    slime->SetState(S::ATK02_END);
    EXPECT_FALSE(flame->gameObject()->activeSelf()) << "put out with the attack";
}

// ---- ghost giant

TEST_F(ElementKindTest, GhostGiantDrawsItsNextListAtEachEndOfAList) {
    auto* ghost = Spawn<qm::Enemy_Slime_Ghost_Giant>(2013);
    // Tells the list by address: the current pattern belongs to the second list if it points into
    // that vector's storage. Comparing contents would not do, as both lists may hold equal
    // entries.
    const auto inList2 = [&] {
        return ghost->_currentPattern >= ghost->_listPattern2.data() &&
               ghost->_currentPattern < ghost->_listPattern2.data() + ghost->_listPattern2.size();
    };
    // Weights of the two lists. With 1 and 0 the draw has a fixed outcome, so the repeated resets
    // below are exact checks and do not depend on luck.
    ghost->_fPatternChance = {1, 0};
    // SetIter starts on the first list without a draw; IterReset is the step that draws. That is
    // why the weights {0, 1} show only after the first reset.
    ghost->SetIter();
    EXPECT_FALSE(inList2()) << "the first pass plays the first list";
    for (int i = 0; i < 3; ++i) {
        ghost->IterReset();
        EXPECT_FALSE(inList2());
    }
    ghost->_fPatternChance = {0, 1};
    ghost->SetIter();
    EXPECT_FALSE(inList2()) << "even with {0, 1}";
    for (int i = 0; i < 3; ++i) {
        ghost->IterReset();
        EXPECT_TRUE(inList2());
        EXPECT_EQ(ghost->_currentPattern, &ghost->_listPattern2[0]);
    }
    ghost->_iCount = 3;
    ghost->IterReset();
    EXPECT_EQ(ghost->_iCount, 0) << "the series counters reset at each end of a list";
}

TEST_F(ElementKindTest, GhostGiantSeriesShotsComeAtAQuarterThenEveryHalfPeriod) {
    // One series: count is value 0, the shots that follow the first, so 2 means three shots. coe
    // is the speed factor of the giant, with 0 for frozen.
    struct Case {
        float count;
        float coe;
        std::vector<double> times;  // seconds after the ATK03 state began
        bool advanced;
    };
    // T = 1.2: a quarter is 0.3 s, a half 0.6 s.
    for (const Case& c : {Case{0, 1, {0.3}, true}, Case{2, 1, {0.3, 0.9, 1.5}, true}, Case{2, 0, {}, false}}) {
        // Two equal entries, so that the second one can be entered later with whatever counters
        // the first has left.
        auto* ghost = SpawnProbe<qm::Enemy_Slime_Ghost_Giant>(
            2013, {Entry(P::ATK03, T::FIRE, {c.count, 1.2f}, {Fan(1)}), Entry(P::ATK03, T::FIRE, {c.count, 1.2f}, {Fan(1)})});
        Enter(ghost, 0, S::ATK03);
        ghost->SetSpeedCoe(c.coe);
        const double start = world->time().time;
        // The coroutine plays one round of the state, and in a fight the engine's loop starts it
        // again. The test takes over that part: whenever it is done, it is started anew until the
        // expected shots have come.
        platform::Coroutine co = ghost->StartCoroutine("ATK03");
        // Runs for at most 150 frames, 2.5 s. It stops at the last expected shot; with no shots
        // expected it runs the full time, so the frozen giant is watched for longer than the whole
        // 1.5 s series would take.
        for (int i = 0; i < 150 && (c.times.empty() || ghost->shots.size() < c.times.size()); ++i) {
            if (co.done()) co = ghost->StartCoroutine("ATK03");
            Steps(1);
        }
        ASSERT_EQ(ghost->shots.size(), c.times.size()) << "count " << c.count;
        // A shot can come only on a frame, so its time may be off by a frame; one and a half
        // frames of 1/60 s are allowed.
        for (size_t i = 0; i < c.times.size(); ++i) EXPECT_NEAR(ghost->shots[i].time - start, c.times[i], 1.5 / 60);
        EXPECT_EQ(ghost->_currentPattern->GetCurrentEnemyState() != S::ATK03, c.advanced);
        if (!c.advanced) continue;
        // The second ATK03 pattern of the pass starts with the counters of the first.
        Enter(ghost, 1, S::ATK03);
        // Enter rewinds the entries but leaves the series counters, which IterReset clears. The
        // second entry therefore sees a series that is already complete. The 2.5 s watched here
        // would be enough for all its shots.
        const size_t before = ghost->shots.size();
        co = ghost->StartCoroutine("ATK03");
        for (int i = 0; i < 150; ++i) {
            if (co.done()) co = ghost->StartCoroutine("ATK03");
            Steps(1);
        }
        EXPECT_EQ(ghost->shots.size(), before) << "it fires nothing";
        EXPECT_EQ(ghost->_currentPattern->GetCurrentEnemyState(), S::ATK03) << "and the series does not advance it";
    }
}

// ---- basalt giant

TEST_F(ElementKindTest, BasaltBurrowLaysItsBombLineThenMovesToTheSurfacingPoint) {
    struct Case {
        float distance;
        // Expected z of each bomb. The line has one bomb per full interval of 2: a distance of 6.9
        // gives 3.45, so three bombs at 2, 4 and 6, and 1.5 gives none.
        std::vector<float> bombs;
    };
    for (const Case& c : {Case{6, {2, 4, 6}}, Case{1.5f, {}}, Case{6.9f, {2, 4, 6}}}) {
        auto* giant = SpawnProbe<qm::Enemy_Slime_Basalt_Giant>(2014, {Entry(P::ATK01, T::FIRE, {}, {Fan(2)})});
        giant->_fBombInterval = 2;
        // The wait object carries its own seconds, so it is set together with the field; changing
        // one alone would leave the two at odds.
        giant->_fBombIntervalTime = 0.25f;
        giant->_waitAtk01 = platform::WaitForSeconds{0.25f};
        Enter(giant, 0, S::ATK01);
        // Taken as the surfacing point. It is written directly, because LookTarget, which would
        // set it from the player, is not running.
        giant->_vec3MovePos = {0, 0, c.distance};
        platform::Coroutine co = giant->StartCoroutine("ATK01");
        // Shorter than the 0.25 s interval, so it separates the two cases: a giant without bombs
        // has already moved, one with bombs has not dropped the first yet.
        StepSeconds(0.1f);
        if (c.bombs.empty()) {
            EXPECT_TRUE(giant->shots.empty());
            EXPECT_NEAR(giant->transform()->position().z, c.distance, 1e-3f) << "moved at once";
            continue;
        }
        EXPECT_TRUE(giant->shots.empty()) << "the first bomb comes one interval after the start";
        // Together with the 0.1 s before, this covers the bombs at 0.25, 0.5 and 0.75 s and the
        // move that follows them.
        StepSeconds(1);
        ASSERT_EQ(giant->shots.size(), c.bombs.size());
        for (size_t i = 0; i < c.bombs.size(); ++i) EXPECT_NEAR(giant->shots[i].target.z, c.bombs[i], 1e-3f);
        EXPECT_NEAR(giant->transform()->position().z, c.distance, 1e-3f);
        EXPECT_NE(giant->_currentPattern->GetCurrentEnemyState(), S::ATK01) << "the line ends the state";
    }
}

TEST_F(ElementKindTest, BasaltRingsAndWideningRings) {
    // Values of ATK02 here: 1 is the number of rings, cut to a whole number, 2 the step in radius,
    // 3 the seconds between rings. ATK03 has the same and adds value 4, the radius of its first
    // ring; each later ring gets four more bombs and is one step wider.
    auto* giant = SpawnProbe<qm::Enemy_Slime_Basalt_Giant>(
        2014, {Entry(P::ATK02, T::FIRE, {0, 2.9f, 3, 0.2f}, {Fan(2, 7, 360)}),
               Entry(P::ATK02, T::FIRE, {0, 1, 3, 5.0f}, {Fan(2, 7, 360)}),
               Entry(P::ATK03, T::FIRE, {0, 3, 2, 0.2f, 4}, {Fan(2, 4, 360)})});
    Enter(giant, 0, S::ATK02);
    giant->StartCoroutine("ATK02");
    StepSeconds(1);
    ASSERT_EQ(giant->shots.size(), 14u) << "value 1 = 2.9: two rings of seven";
    // 360 / 7 is cut to 51 degrees. The seventh shot is thus at 6 x 51 = 306, which leaves 54 to
    // the full circle.
    EXPECT_EQ(Yaw(giant->shots[6].target), 306) << "51 degree steps leave a 54 degree gap";
    EXPECT_EQ(Yaw(giant->shots[1].target), 51);
    EXPECT_NEAR(pm::Magnitude(giant->shots[0].target), 3, 1e-3f);
    EXPECT_NEAR(pm::Magnitude(giant->shots[7].target), 6, 1e-3f);
    ASSERT_TRUE(giant->_waitAtk02);
    // The wait is made from value 3 of the first ATK02 entry that runs and is then kept, as the
    // next part shows.
    EXPECT_FLOAT_EQ(giant->_waitAtk02->seconds, 0.2f);
    Enter(giant, 1, S::ATK02);
    giant->StartCoroutine("ATK02");
    // The second entry asks for 5 s between rings, so half a second would not be enough to leave
    // the state. It is enough because the kept wait of 0.2 s is used.
    StepSeconds(0.5f);
    EXPECT_NE(giant->_currentPattern->GetCurrentEnemyState(), S::ATK02) << "the first pattern's interval serves both";

    // Emptied so that the indexes below count from the first widening ring: 0 to 3, then 4 to 11,
    // then 12 to 23.
    giant->shots.clear();
    Enter(giant, 2, S::ATK03);
    giant->StartCoroutine("ATK03");
    StepSeconds(1);
    ASSERT_EQ(giant->shots.size(), 24u) << "rings of 4, 8 and 12";
    EXPECT_EQ(Yaw(giant->shots[1].target), 90);
    // Shot 5 is the second of its ring, so its heading is one step of that ring: 360 / 8 = 45. In
    // the same way shot 13 gives 360 / 12 = 30.
    EXPECT_EQ(Yaw(giant->shots[5].target), 45);
    EXPECT_EQ(Yaw(giant->shots[13].target), 30);
    EXPECT_NEAR(pm::Magnitude(giant->shots[0].target), 4, 1e-3f) << "the first ring has its own radius";
    EXPECT_NEAR(pm::Magnitude(giant->shots[4].target), 6, 1e-3f);
    EXPECT_NEAR(pm::Magnitude(giant->shots[12].target), 8, 1e-3f);
}

TEST_F(ElementKindTest, BasaltLookKeepsTheSurfacingPointBeyondThePlayerUnlessPausedOrFrozen) {
    auto* giant = Spawn<qm::Enemy_Slime_Basalt_Giant>(2014);
    giant->_fAppearanceDis = 3;
    player->transform()->SetPosition({0, 0, 6});
    // Starts a tracking that goes on by itself over the following frames until LookStop. That is
    // why the test moves the player later without calling it again.
    giant->LookTarget();
    Steps(2);
    EXPECT_NEAR(giant->_vec3MovePos.z, 9, 0.05f) << "3 beyond the player, along the giant's new forward";
    giant->SetSpeedCoe(0);
    // If the point were still followed, it would go to {9, 0, 0} and its z to 0, so an unchanged z
    // of 9 is proof that it was left alone.
    player->transform()->SetPosition({6, 0, 0});
    Steps(2);
    EXPECT_NEAR(giant->_vec3MovePos.z, 9, 0.05f) << "frozen: not updated";
    // The speed is restored before time is stopped, so that the pause is tested without the
    // freeze.
    giant->SetSpeedCoe(1);
    world->SetTimeScale(0);
    Steps(2);
    EXPECT_NEAR(giant->_vec3MovePos.z, 9, 0.05f) << "paused: not updated";
    world->SetTimeScale(1);
    Steps(2);
    // With both brakes off the tracking resumes and catches up with the player's move: 6 + 3 along
    // x.
    EXPECT_NEAR(giant->_vec3MovePos.x, 9, 0.05f);
    giant->LookStop();
}

// ---- berserker giants

TEST_F(ElementKindTest, BerserkerStepsOnePhasePerEndOfListAtItsThresholds) {
    auto* giant = Spawn<qm::Enemy_Slime_Berserker_Giant>(2015);
    // Of 1000 HP these are 500 and 250. The giant tests them at the end of a list, in IterReset,
    // so setting _iHp alone changes no phase.
    giant->_fFirstFloodHpRatio = 0.5f;
    giant->_fSecondFloodHpRatio = 0.25f;
    giant->SetIter();
    EXPECT_EQ(giant->_iCurrentPattern, 1);
    giant->_iHp = 600;
    giant->IterReset();
    EXPECT_EQ(giant->_iCurrentPattern, 1) << "above the threshold";
    // Even though the HP already call for phase 3, the first reset goes from 1 to 2 and the next
    // one from 2 to 3, so the second list is played once on the way.
    giant->_iHp = 100;  // below both
    giant->IterReset();
    EXPECT_EQ(giant->_iCurrentPattern, 2) << "one step per end of list";
    EXPECT_EQ(giant->_currentPattern, &giant->_listPattern2[0]);
    giant->IterReset();
    EXPECT_EQ(giant->_iCurrentPattern, 3);
    EXPECT_EQ(giant->_currentPattern, &giant->_listPattern3[0]);
    giant->IterReset();
    EXPECT_EQ(giant->_iCurrentPattern, 3) << "phase 3 repeats";
    // SetIter goes back to phase 1 without looking at the HP, which are still 100 here.
    giant->SetIter();
    EXPECT_EQ(giant->_iCurrentPattern, 1) << "a new start is phase 1 again";
    EXPECT_EQ(giant->_currentPattern, &giant->_listPattern[0]);

    giant->_iHp = 500;  // exactly the first threshold
    giant->IterReset();
    EXPECT_EQ(giant->_iCurrentPattern, 2) << "equality changes the phase";
    giant->_fFirstFloodHpRatio = giant->_fSecondFloodHpRatio = 0;
    giant->SetIter();
    // One HP of 1000 is a ratio of 0.001, still above a threshold of 0.
    giant->_iHp = 1;
    giant->IterReset();
    EXPECT_EQ(giant->_iCurrentPattern, 1) << "thresholds of 0 keep a living giant in phase 1";

    // A list that ends with a skipped entry still reaches the phase test.
    auto* other = Spawn<qm::Enemy_Slime_Berserker_Giant2>(2016);
    other->_fFirstFloodHpRatio = 0.5f;
    other->_listPattern = {Entry(P::IDLE, T::NONE), Entry(P::ATK01, T::FIRE, {0}, {Fan(1)})};
    other->_listPattern[1]._bRandomPatternPersonal = true;  // chance 0 of playing: always skipped
    // Starts on the IDLE entry. IteratorCheck then moves on, passes over the attack and runs off
    // the end of the list, and that has to lead to the same phase test as a direct IterReset.
    other->SetIter();
    other->_iHp = 100;
    other->IteratorCheck();
    EXPECT_EQ(other->_iCurrentPattern, 2);
}

TEST_F(ElementKindTest, BerserkerSwingHitsThePlayerInsideItsSector) {
    content::battle::DefineBattleLayers(*world);
    world->CreateObject("Texts")->AddComponent<qm::TextEffectManager>();
    collisions->_scrSpecialState = world->CreateObject("States")->AddComponent<qm::SpecialState>();
    collisions->Init();
    collisions->_player = player;
    StartInstant(1, 40, 0);
    Steps(1);
    auto* giant = Spawn<qm::Enemy_Slime_Berserker_Giant>(2015);
    // Value 1 is the reach and value 2 the full angle of the swing.
    giant->_listPattern = {Entry(P::ATK02, T::MELEE, {0, 3.5f, 120})};
    Enter(giant, 0, S::ATK02);
    // Read after the room has started, so the comparison is with the HP that the player really has
    // in this fight.
    const int hp = player->GetCurrentHp();
    player->transform()->SetPosition({0, 0, 10});
    giant->Swing();
    EXPECT_EQ(player->GetCurrentHp(), hp) << "out of reach";
    // About 2.06 away and 14 degrees off the z axis, well inside a reach of 3.5 and the 60 degrees
    // to either side.
    player->transform()->SetPosition({0.5f, 0, 2});
    giant->Swing();
    EXPECT_EQ(collisions->_iPlayerHits, 1);
    EXPECT_LT(player->GetCurrentHp(), hp);
}


// ---- bubble

TEST_F(ElementKindTest, BubbleGrowsWithLostHpAndNeedsMoreShotsTheLowerItIs) {
    auto* bubble = Spawn<qm::Enemy_Slime_Bubble>(1014);
    // How much the full loss of HP adds to the size. The scale is the original one times 1 + value
    // x lost share, so with 1 and 500 of 1000 HP lost it is 1.5.
    bubble->_fScaleValue = 1;
    const float start = bubble->_fOriScale;
    EXPECT_FLOAT_EQ(bubble->transform()->localScale().x, start);
    // Negative amounts take HP and positive ones give them back; the scale follows in the same
    // call, without a frame in between.
    bubble->UseHp(-500);
    EXPECT_FLOAT_EQ(bubble->transform()->localScale().x, 1.5f * start);
    bubble->UseHp(+250);
    EXPECT_FLOAT_EQ(bubble->transform()->localScale().x, 1.25f * start) << "healing shrinks it";
    struct Case {
        int hp, shots;
    };
    // The counts fit 3 + 12 x lost share, rounded to the nearest: 400 HP give 3 + 7.2, so 10, and
    // 1 HP gives 14.99, so 15.
    for (const Case c : {Case{1000, 3}, Case{500, 9}, Case{400, 10}, Case{1, 15}}) {
        // Written straight into the field, so that each case starts from its own HP. The scale is
        // not updated by this.
        bubble->_iHp = c.hp;
        EXPECT_EQ(bubble->ShotsNeeded(), c.shots) << c.hp;
    }
    // A loss far beyond the maximum counts as the full 1000, so the scale stops at twice the
    // original and does not grow with the excess.
    bubble->UseHp(-10000);
    EXPECT_FLOAT_EQ(bubble->transform()->localScale().x, 2 * start) << "twice as large at 0 HP";
}

TEST_F(ElementKindTest, BubbleSecondAttackCountsItsShotsOverThePass) {
    auto* bubble = Spawn<qm::Enemy_Slime_Bubble>(1014);
    // Value 0 is the time between shots. Both entries are alike, so any difference in how they end
    // comes from the count carried over.
    bubble->_listPattern = {Entry(P::ATK02, T::FIRE, {0.25f}, {Fan(1)}), Entry(P::ATK02, T::FIRE, {0.25f}, {Fan(1)})};
    // Taken before the first shot, as the height to compare with after the series.
    const float launchY = bubble->_vec3OriginalFirePos.y;
    Enter(bubble, 0, S::ATK02);
    player->transform()->SetPosition({0, 0, 6});
    platform::Coroutine co = bubble->StartCoroutine("ATK02");
    // Three shots at 0.25 s apart fit into the 60 frames; the loop ends as soon as the state has
    // moved on.
    for (int i = 0; i < 60 && bubble->_currentPattern->GetCurrentEnemyState() == S::ATK02; ++i) {
        if (co.done()) co = bubble->StartCoroutine("ATK02");
        Steps(1);
    }
    EXPECT_EQ(bubble->_iFireCount, 3) << "three shots at full HP, then the state moves on";
    ASSERT_FALSE(bubble->_listBullet.empty());
    EXPECT_NEAR(bubble->_vec3OriginalFirePos.y, launchY, 1e-4f) << "shots leave at the set-up height";
    // The second ATK02 pattern starts with the count of the first: one shot ends it.
    bubble->UseHp(-1);
    // At 999 HP the bubble still needs three shots, and the count already stands at 3. The half
    // second below has room for two periods, so a count of 4 shows that the state ended after a
    // single shot.
    Enter(bubble, 1, S::ATK02);
    co = bubble->StartCoroutine("ATK02");
    for (int i = 0; i < 30; ++i) {
        if (co.done()) co = bubble->StartCoroutine("ATK02");
        Steps(1);
    }
    EXPECT_EQ(bubble->_iFireCount, 4);
    EXPECT_NE(bubble->_currentPattern->GetCurrentEnemyState(), S::ATK02);
    bubble->IterReset();
    EXPECT_EQ(bubble->_iFireCount, 0) << "cleared only at the end of the list";
}

// ---- bomb slime and green tower: their own death actions, and the links every death ends

TEST_F(ElementKindTest, BombAndGreenTowerDeathsStillUnlinkAndTakeTheirSummons) {
    StartInstant(1, 40, 0);
    // The ways an enemy can go: a normal death, a forced one, and one that leaves out the special
    // action. All three have to undo the summoning links; only the first two bring the bomb or the
    // split-offs.
    enum class Path { DEAD, COMPULSION, NO_SPECIAL };
    for (int no : {1015, 1016})
        for (Path path : {Path::DEAD, Path::COMPULSION, Path::NO_SPECIAL}) {
            // A chain of three, with the tested kind in the middle, so that one death shows both
            // links: the one up to its summoner and the one down to its own summon.
            auto* parent = Spawn<qm::Enemy>(1001);
            auto* kind = Spawn<qm::Enemy_Slime_Pattern_Gather>(no);
            auto* summon = Spawn<qm::Enemy>(1001);
            kind->SetParentEnemy(parent);
            summon->SetParentEnemy(kind);
            ASSERT_EQ(parent->GetSummons().size(), 1u);
            // Bullets and split-offs of earlier rounds may still be around, so each round is
            // judged by the change from these two counts.
            const int active = ActiveBullets();
            const int splits = manager->_iEnemyCount_Differentiation;
            switch (path) {
                case Path::DEAD: Kill(kind); break;
                case Path::COMPULSION: kind->CompulsionDead(); break;
                case Path::NO_SPECIAL: kind->Dead_NoSpecial(); break;
            }
            EXPECT_TRUE(parent->GetSummons().empty()) << no << " left its summoner";
            EXPECT_TRUE(summon->IsDeathStarted()) << no << " took its summon with it";
            // Expected to hold for both kinds: 1015 answers with more active bullets, 1016 with
            // three more split-offs or none.
            const bool special = path != Path::NO_SPECIAL;
            if (no == 1015) EXPECT_EQ(ActiveBullets() > active, special) << "the death bomb";
            else EXPECT_EQ(manager->_iEnemyCount_Differentiation - splits, special ? 3 : 0) << "the split-offs";
            // The summoner has outlived the kind it was linked to, so it is removed before the
            // next round.
            Kill(parent);
        }
}

TEST_F(ElementKindTest, GreenTowerBringsForthSummonsWhenSummonedAndSplitOffsOtherwise) {
    StartInstant(1, 40, 0);
    // Subtype 1 marks the tower as one that was itself summoned. Its offspring are then counted as
    // summons of the room and not as split-offs.
    auto* summoned = Spawn<qm::Enemy_Slime_Green_Tower>(1016, {0, 0, 0}, 1);
    summoned->_iDifferentiationNo = 1001;
    const int summons = manager->_iEnemyCount_Summons;
    Kill(summoned);
    EXPECT_EQ(manager->_iEnemyCount_Summons - summons, 3);
    // The tower is dead by now, so its offspring stand alone and nothing alive keeps a list of
    // them.
    for (qm::Enemy* e : Alive()) EXPECT_EQ(e->GetSummons().size(), 0u);
    auto* room = Spawn<qm::Enemy_Slime_Green_Tower>(1016);
    room->_iDifferentiationNo = 1001;
    room->_iDifferentiationCount = 2;
    const int splits = manager->_iEnemyCount_Differentiation;
    Kill(room);
    EXPECT_EQ(manager->_iEnemyCount_Differentiation - splits, 2);
    // The three from the first tower are still alive and are checked as well. Both towers died at
    // the origin, so the same bound applies to them.
    for (qm::Enemy* e : Alive()) EXPECT_LE(pm::Distance(e->transform()->position(), room->transform()->position()), 5.2f);
    auto* none = Spawn<qm::Enemy_Slime_Green_Tower>(1016);
    // Some other kind of projectile in place of SUMMON, to show that the tower's death action acts
    // on this field and not on the number 1001 alone.
    none->_eDeadSpecial = qm::EnemyProjectileType::BOMB_RANGE;
    const int before = manager->_iEnemyCount_Differentiation;
    Kill(none);
    EXPECT_EQ(manager->_iEnemyCount_Differentiation, before) << "only SUMMON does anything";
}

// ---- queen

TEST_F(ElementKindTest, QueenSkipsHerSummoningForTheWholePassWhileSheHasEnough) {
    auto* queen = Spawn<qm::Enemy_Slime_Queen>(1017);
    // Kept apart from the queen's own list, since IsIterSkip judges whatever entry it is given.
    // Value 0 of an ATK02 entry is the number of minis at which she skips it.
    std::vector<EnemyPatternData> list{Entry(P::IDLE, T::NONE), Entry(P::ATK02, T::FIRE, {3}, {Fan(1)}),
                                       Entry(P::ATK02, T::FIRE, {3}, {Fan(1)})};
    std::vector<qm::Enemy*> minis;
    for (int i = 0; i < 3; ++i) {
        minis.push_back(Spawn<qm::Enemy>(1001));
        minis.back()->SetParentEnemy(queen);
    }
    EXPECT_TRUE(queen->IsIterSkip(list[1])) << "three of three";
    Kill(minis[0]);
    // Two of three are left, but the answer given for the first entry still holds. Otherwise one
    // pass could skip one summoning and play the next.
    EXPECT_TRUE(queen->IsIterSkip(list[2])) << "decided once per pass";
    queen->IterReset();
    EXPECT_FALSE(queen->IsIterSkip(list[1])) << "a new pass counts again: two of three";
    // Clears the kept decision by hand, so that the next questions are judged afresh without
    // ending a pass.
    queen->_iIgnoreTriggerCount = 0;
    EnemyPatternData never = Entry(P::ATK02, T::FIRE, {0}, {Fan(1)});
    EXPECT_FALSE(queen->IsIterSkip(never)) << "a limit of 0 never skips";
    // Two minis live and the limit is 1, so this entry would be skipped if it were ATK02; the rule
    // is for that attack alone.
    EnemyPatternData other = Entry(P::ATK01, T::FIRE, {1}, {Fan(1)});
    EXPECT_FALSE(queen->IsIterSkip(other));
    // At the head of the list the engine tests no skip.
    for (int i = 0; i < 2; ++i) minis.push_back(Spawn<qm::Enemy>(1001)), minis.back()->SetParentEnemy(queen);
    // Four minis live against a limit of 1, so a skip test would pass over this first entry.
    // SetIter stops on it all the same.
    queen->_listPattern = {Entry(P::ATK02, T::FIRE, {1}, {Fan(1)}), Entry(P::IDLE, T::NONE)};
    queen->SetIter();
    EXPECT_EQ(queen->_iterPattern, 0);
    EXPECT_EQ(queen->_currentPattern->_ePattern, P::ATK02);
}

TEST_F(ElementKindTest, QueenSummoningShotsLandAndBringOutMinisSheCounts) {
    // The row of the mini has to be in the tables before the data is read by Init, and the manager
    // is set up after that. Without it the landing shots would have no enemy data to work with.
    tables->listEnemyData.push_back(Row(ce::kSummonMiniEnemyNo));
    enemyData->Init(tables);
    manager->Init(1, player);
    StartInstant(1, 200, 0);  // a room in play: a summon needs room in its count
    auto* queen = Spawn<qm::Enemy_Slime_Queen>(1017);
    player->transform()->SetPosition({0, 0, 6});
    // The shipped summoning attack: two shots of the summoning number, a limit of three.
    const int atk02 = 3;
    ASSERT_EQ(queen->_listPattern[atk02]._ePattern, P::ATK02);
    ASSERT_EQ(queen->_listPattern[atk02]._listFireClass.at(0)._iBulletNo, ce::kSummonMiniNo);
    EXPECT_FALSE(queen->IsIterSkip(queen->_listPattern[atk02])) << "none of hers yet";
    Enter(queen, atk02, S::ATK02);
    // The distance of 6 is what the landing check below measures against: the fan turns each shot
    // about the queen, so x and z differ while the distance stays about 6.
    queen->_vec3TargetPos = {0, 0, 6};
    queen->Fire(0);
    EXPECT_TRUE(queen->GetSummons().empty()) << "the minis come out where the shots land";
    // Time enough for the shots to fly and land, which is when the minis appear.
    StepSeconds(4);
    // A copy, so it keeps naming the first two after the second attack has added a third, and
    // after the queen's death has ended her links.
    const std::vector<qm::Enemy*> minis = queen->GetSummons();
    ASSERT_EQ(minis.size(), 2u) << "one per shot";
    for (qm::Enemy* mini : minis) {
        EXPECT_EQ(mini->gameObject()->name(), ce::EnemyTemplateName(ce::kSummonMiniEnemyNo));
        const Vector3 at = mini->transform()->position();
        EXPECT_NEAR(std::hypot(at.x, at.z), 6, 1) << "at a landing point of the fan";
    }
    // A second attack tops her up to the limit of three only.
    queen->_iIgnoreTriggerCount = 0;
    EXPECT_FALSE(queen->IsIterSkip(queen->_listPattern[atk02])) << "two of three";
    // Two more shots fly, but only one of them can bring out a mini, as two of three places are
    // taken.
    queen->Fire(0);
    StepSeconds(4);
    EXPECT_EQ(queen->GetSummons().size(), 3u);
    queen->IterReset();
    EXPECT_TRUE(queen->IsIterSkip(queen->_listPattern[atk02])) << "three of three: the next pass skips it";
    Kill(queen);
    StepSeconds(0.5f);
    for (qm::Enemy* mini : minis) EXPECT_TRUE(mini->IsDeathStarted()) << "her minis go with her";
}

// ---- tesla giant

TEST_F(ElementKindTest, TeslaTeleportsToTheSpotItMarked) {
    auto* tesla = Spawn<qm::Enemy_Slime_Tesla_Giant>(2017);
    ASSERT_TRUE(tesla->_goTeleportPosEffectClone);
    EXPECT_FALSE(tesla->_goTeleportPosEffectClone->activeSelf());
    // Value 1 of the attack is how far the marked spot may lie from the player on each axis. The
    // IDLE entry at the end gives the move something to go on to.
    tesla->_listPattern = {Entry(P::ATK01, T::FIRE, {0, 4}, {Fan(1)}), Entry(P::MOVE, T::IDLE_MOVE), Entry(P::IDLE, T::NONE)};
    tesla->_listPattern[1]._listSoundName.clear();  // no sound: it still teleports
    // A fresh giant without a pre-attack teleports to the zero point.
    tesla->transform()->SetPosition({5, 0, 5});
    Enter(tesla, 1, S::MOVE);
    // The teleport happens inside this call: it uses _vec3MovePos, which is still zero on a fresh
    // giant, and then goes on to the next entry. No frame is stepped between the call and the
    // checks.
    tesla->SetMove(T::IDLE_MOVE);
    EXPECT_NEAR(pm::Distance(tesla->transform()->position(), Vector3(0, 0, 0)), 0, 1e-3f);
    EXPECT_EQ(tesla->_currentPattern, &tesla->_listPattern[2]) << "the move ends at once";

    player->transform()->SetPosition({0, 0, 8});
    Enter(tesla, 0, S::PRE_ATK01);
    // Picks the spot near the player and shows the marker there, so the place is fixed before the
    // attack and the later move does not choose again.
    tesla->SetPreAttack();
    const Vector3 spot = tesla->_vec3MovePos;
    // The spot is drawn at random, so only its bounds can be checked: 4 either way around x = 0
    // and z = 8, with a little room for rounding.
    EXPECT_LE(std::abs(spot.x), 4.01f);
    EXPECT_LE(std::abs(spot.z - 8), 4.01f);
    EXPECT_TRUE(tesla->_goTeleportPosEffectClone->activeSelf());
    EXPECT_NEAR(pm::Distance(tesla->_goTeleportPosEffectClone->transform()->position(), spot), 0, 1e-3f);
    Enter(tesla, 1, S::MOVE);
    tesla->SetMove(T::IDLE_MOVE);
    EXPECT_NEAR(pm::Distance(tesla->transform()->position(), spot), 0, 1e-3f);
    EXPECT_FALSE(tesla->_goTeleportPosEffectClone->activeSelf());
    EXPECT_TRUE(tesla->_goTeleportEffectStartClone->activeSelf());
    EXPECT_NEAR(tesla->_goTeleportEffectStartClone->transform()->forward().z, -1, 1e-3f);
    Kill(tesla);
    EXPECT_FALSE(tesla->_goTeleportEffectStartClone->activeSelf()) << "death hides the effects";
    EXPECT_FALSE(tesla->_goTeleportEffectEndClone->activeSelf());
}

// ---- trampoline

TEST_F(ElementKindTest, TrampolineJumpsPastItsTargetWithTheAgentOff) {
    auto* jumper = Spawn<qm::Enemy_Slime_Trampolin>(1019);
    EXPECT_FLOAT_EQ(jumper->_fAddDistanceDashOrDashJump, 2.5f);
    jumper->_listPattern = {Entry(P::ATK01, T::DASH_JUMP), Entry(P::IDLE, T::NONE)};
    Enter(jumper, 0, S::ATK01);
    // Loads the data of the first attack, whose speed of 6 goes into the jump speed below. It has
    // to come before the jump is set up.
    jumper->SetCurrentAttackData(0);
    jumper->_vec3TargetPos = {0, 0, 4};
    jumper->AttackDashJump_Content();
    EXPECT_FALSE(jumper->_navi->enabled()) << "the agent is off for the jump";
    // The field holds the distance of the jump here, not a time: 4 to the target point and 2.5
    // beyond it.
    EXPECT_NEAR(jumper->_fDelayTime, 6.5f, 0.05f) << "2.5 past the target point";
    // The divisor is the 4 to the target point, not the full 6.5, so the jump goes at 1.5.
    EXPECT_NEAR(jumper->_fJumpSpeed, 6.0f / 4.0f, 1e-3f) << "the speed over the distance to the target point";
    EXPECT_NEAR(jumper->_vec3TargetPos.z, 4, 1e-4f) << "the target point stays";
    // Gives control back to the agent. It does not move on to the next entry by itself, which is
    // why the entry can simply be entered again below.
    jumper->EndAttackEnd();
    EXPECT_TRUE(jumper->_navi->enabled());
    EXPECT_EQ(jumper->_currentPattern, &jumper->_listPattern[0]);
    // A jump set up on its own target point stays bounded.
    Enter(jumper, 0, S::ATK01);
    // Distance 0 would be the divisor of the jump speed. kMinJumpDistance takes its place as the
    // smallest one allowed, and that gives the upper bound checked below.
    jumper->_vec3TargetPos = jumper->transform()->position();
    jumper->AttackDashJump_Content();
    EXPECT_TRUE(std::isfinite(jumper->_fJumpSpeed));
    EXPECT_LE(jumper->_fJumpSpeed, 6 / qm::Enemy_Slime_Trampolin::kMinJumpDistance);
}

// ---- tentacle

TEST_F(ElementKindTest, TentacleChasesWithItsSecondHitboxForItsSetTime) {
    // The second hitbox is optional: without it the chase has to run and end in the same way, just
    // with no hitboxes to exchange.
    for (bool withBody : {true, false}) {
        auto* tentacle = Spawn<qm::Enemy_Slime_Tentacle>(1018);
        if (!withBody) {
            // Switched off before the handle is dropped, as the tentacle can no longer reach it
            // afterwards.
            tentacle->_body->gameObject()->SetActive(false);
            tentacle->_body.reset();
        }
        ASSERT_TRUE(!withBody || !tentacle->_body->gameObject()->activeSelf());
        // Value 1 is the length of the chase in seconds.
        tentacle->_listPattern = {Entry(P::ATK03, T::FIRE, {0, 1}), Entry(P::IDLE, T::NONE)};
        Enter(tentacle, 0, S::ATK03);
        player->transform()->SetPosition({0, 0, 10});
        // Exchanges the hitboxes, if there are two, and lets the agent go at the attack speed of
        // 6, not the chase speed of 4. The coroutine started below only has to steer and to end
        // it.
        tentacle->AttackFire_Content();
        if (withBody) {
            EXPECT_TRUE(tentacle->_body->gameObject()->activeSelf());
            EXPECT_FALSE(tentacle->_scrEnemyBody->gameObject()->activeSelf());
        }
        EXPECT_FALSE(tentacle->_navi->isStopped());
        EXPECT_FLOAT_EQ(tentacle->_navi->speed(), 6);
        platform::Coroutine co = tentacle->StartCoroutine("ATK03");
        int frames = 0;
        // The bound of 200 frames ends the loop if the chase does not, and the frame count then
        // fails the check that follows.
        while (tentacle->_currentPattern->GetCurrentEnemyState() == S::ATK03 && frames < 200) {
            if (co.done()) co = tentacle->StartCoroutine("ATK03");
            Steps(1);
            ++frames;
        }
        EXPECT_NEAR(frames, 60, 2) << "value 1 = 1 s of chase";
        EXPECT_NEAR(pm::Distance(tentacle->_navi->destination(), player->transform()->position()), 0, 1.5f)
            << "it chased the player (the nearest walkable point)";
        EXPECT_TRUE(tentacle->_scrEnemyBody->gameObject()->activeSelf()) << "the main hitbox is back";
        if (withBody) {
            EXPECT_FALSE(tentacle->_body->gameObject()->activeSelf());
        }
    }
}

// Killed mid-chase, the corpse keeps no chase hitbox, and the next life of the same object
// starts on its main hitbox.
TEST_F(ElementKindTest, TentacleKilledInItsChaseGoesBackToItsMainHitbox) {
    auto* tentacle = Spawn<qm::Enemy_Slime_Tentacle>(1018);
    // Five seconds of chase, so the kill after a single call falls well inside it.
    tentacle->_listPattern = {Entry(P::ATK03, T::FIRE, {0, 5}), Entry(P::IDLE, T::NONE)};
    Enter(tentacle, 0, S::ATK03);
    tentacle->AttackFire_Content();
    ASSERT_TRUE(tentacle->_body->gameObject()->activeSelf());
    Kill(tentacle);
    // The hitboxes are looked at a little after the death, so the result also stands once the
    // frames after it have run.
    Steps(2);
    EXPECT_FALSE(tentacle->_body->gameObject()->activeSelf()) << "the corpse hurts by contact no more";
    EXPECT_TRUE(tentacle->_scrEnemyBody->gameObject()->activeSelf());
    // The same object goes through Init again, with no new template instance, so anything the
    // earlier life left switched would show here.
    Setup(tentacle, 1018);  // a later pooled life
    EXPECT_TRUE(tentacle->_scrEnemyBody->gameObject()->activeSelf()) << "outside the chase the main hitbox is on";
    EXPECT_FALSE(tentacle->_body->gameObject()->activeSelf());
}

// ---- cactus giant

TEST_F(ElementKindTest, CactusVolleysFallEveryHalfSecondWhileTheMuzzleTurns) {
    auto* cactus = SpawnProbe<qm::Enemy_Slime_Cactus_Giant>(2019, {Entry(P::ATK02, T::FIRE, {}, {Fan(1)})});
    // Eight volleys are two full turns of the muzzle, at 90 degrees for each volley.
    cactus->_iPreAtk02FireCount = 8;
    Enter(cactus, 0, S::ATK02);
    const double start = world->time().time;
    cactus->StartCoroutine("ATK02");
    StepSeconds(1);
    cactus->SetSpeedCoe(0);
    // After one second the volleys of 0.25 and 0.75 s have fallen, so this is 2. It is read and
    // not written as a number, because the due times below depend on it.
    const size_t held = cactus->shots.size();
    StepSeconds(2);
    EXPECT_EQ(cactus->shots.size(), held) << "frozen, it holds its volleys";
    cactus->SetSpeedCoe(1);
    // The last volley is due at 0.25 + 7 x 0.5 + 2 = 5.75 s after the start, inside the 7 s
    // stepped in all.
    StepSeconds(4);
    ASSERT_EQ(cactus->shots.size(), 8u);
    for (size_t k = 0; k < 8; ++k) {
        // Volleys that fell before the freeze keep their time; the rest are late by exactly the 2
        // s of it. The third, k = 2, is due at 1.25 + 2 = 3.25 s.
        const double due = 0.25 + 0.5 * static_cast<double>(k) + (k >= held ? 2.0 : 0.0);
        EXPECT_NEAR(cactus->shots[k].time - start, due, 1.5 / 60) << k;
        // The first volley goes straight ahead and each one turns by 90, so k = 5 is at 450, which
        // is 90 again.
        EXPECT_EQ(Yaw(cactus->shots[k].muzzle), std::fmod(90.0f * static_cast<float>(k), 360.0f)) << k;
    }
    EXPECT_EQ(Yaw(cactus->GetTransFire(0)->forward()), 0) << "the muzzle looks ahead again";

    cactus->shots.clear();
    cactus->_listPattern = {Entry(P::ATK03, T::FIRE, {}, {Fan(1)})};
    Enter(cactus, 0, S::ATK03);
    // Called without a coroutine and without a frame, so the one shot must come from SetAttack
    // itself.
    cactus->SetAttack();
    EXPECT_EQ(cactus->shots.size(), 1u) << "the third attack fires at its start";
}

// ---- bomb giant

TEST_F(ElementKindTest, BombGiantAimsAFixedDistanceAheadAndThrowsThePreparedBomb) {
    auto* giant = Spawn<qm::Enemy_Slime_Bomb_Giant>(2020);
    giant->_listPattern = {Entry(P::ATK01, T::FIRE, {0, 6}, {Fan(2)})};
    Enter(giant, 0, S::PRE_ATK01);
    // About 2.83 away, less than the 6 of value 1, so the two possible aiming distances cannot be
    // confused.
    player->transform()->SetPosition({2, 0, 2});
    giant->SetPreAttack();
    EXPECT_TRUE(giant->_navi->isStopped());
    giant->LookTarget();
    Steps(2);
    giant->LookStop();
    // The giant stands at the origin, so the length of this point is the distance ahead and its
    // heading is where the giant looks.
    const Vector3 aim = giant->_vec3TargetPos;
    EXPECT_NEAR(pm::Magnitude(aim), 6, 1e-3f) << "value 1 ahead, though the player is closer";
    EXPECT_NEAR(Yaw(aim), 45, 0.1f);
    giant->Fire_Atk01();  // nothing prepared yet: nothing happens
    EXPECT_EQ(ActiveBullets(), 0);
    // Makes the bomb and keeps it in _bullet_Atk01 for the throw. One active bullet after
    // Fire_Atk01 shows that this same bomb was thrown and no second one made.
    giant->SetWarning(0);
    ASSERT_TRUE(giant->_bullet_Atk01);
    EXPECT_TRUE(giant->_bullet_Atk01->gameObject()->activeSelf());
    giant->Fire_Atk01();
    EXPECT_EQ(ActiveBullets(), 1);
}

// ---- barricade giant

TEST_F(ElementKindTest, BarricadeFanLandsEveryMemberOnTheOnePoint) {
    auto* giant = Spawn<qm::Enemy_Slime_Barricade_Giant>(2021);
    giant->_listPattern = {Entry(P::ATK01, T::FIRE, {}, {Fan(ce::kBarricadeNo, 3, 120)}), Entry(P::ATK02, T::FIRE, {}, {Fan(1, 3, 120)})};
    std::vector<qm::Bullet_Slime_Barricade*> barricades;
    for (int i = 0; i < 3; ++i) {
        // The giant is given three finished barricades in its own bullet list. Being inactive and
        // of the right number they count as free, so Fire takes these and the test can look at
        // each of them.
        platform::GameObject* go = world->CreateObject("Barricade" + std::to_string(i));
        auto* b = go->AddComponent<qm::Bullet_Slime_Barricade>();
        b->_iBulletNo = ce::kBarricadeNo;
        go->SetActive(false);
        giant->_listBullet.push_back(b);
        barricades.push_back(b);
    }
    Enter(giant, 0, S::ATK01);
    giant->_vec3TargetPos = {0, 0, 8};
    giant->Fire(0);
    std::vector<float> yaws;
    for (auto* b : barricades) {
        EXPECT_TRUE(b->gameObject()->activeSelf());
        yaws.push_back(Yaw(b->transform()->forward()));
    }
    // The order in which the giant takes them from its list is not part of the rule, so the
    // headings are sorted first. Three members over 120 degrees lie at -60, 0 and 60, and -60
    // reads as 300.
    std::sort(yaws.begin(), yaws.end());
    EXPECT_EQ(yaws, (std::vector<float>{0, 60, 300})) << "three directions 60 degrees apart";
    EXPECT_NEAR(giant->_vec3TargetPos.z, 8, 1e-4f) << "one landing point, not turned with the fan";
    Enter(giant, 1, S::ATK02);
    const int before = ActiveBullets();
    giant->Fire(0);
    EXPECT_EQ(ActiveBullets(), before) << "a projectile that is no barricade is not launched";
}

// ---- firing sub-part

TEST_F(ElementKindTest, SubpartFiresEveryPointEightSecondsOfOwnerTime) {
    StartInstant(1, 40, 0);
    auto* tnt = Spawn<qm::Enemy_Slime_TNT_Giant>(2018);
    ASSERT_EQ(tnt->_listSubpart.size(), 1u);
    qm::Enemy_Slime_Subpart* part = tnt->_listSubpart[0].get();
    // Looks through the owner's list and not the manager's, by template name, and counts inactive
    // bullets too, so a shot that has already gone out still counts.
    const auto shots = [&] {
        int n = 0;
        for (const auto& r : tnt->_listBullet)
            if (r && r->_strTemplate == ce::EnemyBulletTemplateName(1)) ++n;
        return n;
    };
    // Counts the trace lines that are new since the call, so each step below is judged by itself.
    const auto firedIn = [&](float seconds) {
        const int before = TraceCount("sub-part fires");
        StepSeconds(seconds);
        return TraceCount("sub-part fires") - before;
    };
    player->transform()->SetPosition({0, 0, 10});
    // Just short of the first shot. The next step ends at 0.83 s, and the one after it at 2.53 s,
    // past the shots at 1.6 and 2.4 s.
    EXPECT_EQ(firedIn(0.78f), 0);
    EXPECT_EQ(firedIn(0.05f), 1) << "the first shot at 0.8 s";
    EXPECT_EQ(firedIn(1.7f), 2) << "then every 0.8 s";
    tnt->SetSpeedCoe(0);
    EXPECT_EQ(firedIn(2), 0) << "a frozen owner stops the timer";
    tnt->SetSpeedCoe(1);
    // Calls the sub-part directly, past its timer. The next shot of the timer is still more than
    // half a second away, so a shot seen now could come from this call alone.
    part->Fire(5);
    EXPECT_EQ(firedIn(0.01f), 0) << "an index outside the list fires nothing";
    const int made = shots();
    Kill(tnt);
    EXPECT_EQ(firedIn(2), 0) << "the owner's death ends the automatic fire";
    // After the owner's death a direct call is refused as well, which the timer check before it
    // would not show.
    part->Fire(0);
    EXPECT_EQ(shots(), made);
}

// ---- descriptions

TEST_F(ElementKindTest, DescriptionsThatCannotRunAreRefusedByName) {
    for (const auto& spec : ce::ElementKindSpecs())
        EXPECT_EQ(ce::ValidateElementKind(spec), "") << ce::EnemyTemplateName(spec.iEnemyNo);
    // One broken description: spoil damages a copy of the shipped one, and why is a piece of the
    // refusal text that names the reason.
    struct Case {
        int no;
        std::function<void(ce::ElementKindSpec&)> spoil;
        const char* why;
    };
    // Each case breaks one field of a kind that passes as shipped, so the refusal can have a
    // single cause. Call argument 1 of 1013 is the index after the last, for a fire list of one
    // entry, and the last case lets 1016 split off into its own number.
    const std::vector<Case> cases{
        {2019, [](ce::ElementKindSpec& s) { s.iPreAtk02FireCount = 0; }, "volley count"},
        {2014, [](ce::ElementKindSpec& s) { s.fBombInterval = 0; }, "bomb spacing"},
        {2014, [](ce::ElementKindSpec& s) { s.listPattern[3]._listFireClass[0]._iBulletCount = 0; }, "divides its angle"},
        {1014, [](ce::ElementKindSpec& s) { s.listPattern[3]._listValue = {0}; }, "shot period"},
        {2013, [](ce::ElementKindSpec& s) { s.listPattern[3]._listValue = {4, 0}; }, "period above 0"},
        {1013, [](ce::ElementKindSpec& s) { s.listClip[0].listCallArg = {{0.1f, "Fire", 1}}; }, "past its fire list"},
        {2015, [](ce::ElementKindSpec& s) { s.listPattern3.clear(); }, "list 3 is empty"},
        {1018, [](ce::ElementKindSpec& s) { s.listClip[0].listCall.push_back({0.1f, "Swing"}); }, "unknown method Swing"},
        {1016, [](ce::ElementKindSpec& s) { s.iDifferentiationNo = 1016; }, "another enemy number"},
    };
    for (const Case& c : cases) {
        // A copy, since Spec returns a reference into the shared descriptions that later cases and
        // tests use.
        ce::ElementKindSpec spec = Spec(c.no);
        c.spoil(spec);
        // Emptied for each case, so that the single message found below belongs to this
        // registration.
        errors.clear();
        EXPECT_FALSE(ce::RegisterElementKind(*world, spec));
        ASSERT_EQ(errors.size(), 1u) << c.why;
        EXPECT_NE(errors[0].find(ce::EnemyTemplateName(c.no) + " (" + std::string(ce::ToName(spec.eKind)) + ") refused"),
                  std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.why), std::string::npos) << errors[0];
    }
    // The refusals were expected, so they are not left in the list for a later check.
    errors.clear();
}

// ---- every template in a room, to its death

TEST_F(ElementKindTest, EveryTemplateSpawnsInARoomFightsAndDies) {
    std::vector<std::string> warnings;
    // Errors still reach the fixture's list; warnings are collected for the check at the end of
    // the test, and lower levels are dropped.
    world->SetLogSink([&](platform::LogLevel level, std::string_view text) {
        if (level >= platform::LogLevel::Error) errors.emplace_back(text);
        else if (level == platform::LogLevel::Warning) warnings.emplace_back(text);
    });
    // Every number that the manager is to create needs its row before Init reads the tables.
    for (const auto& spec : ce::ElementKindSpecs()) tables->listEnemyData.push_back(Row(spec.iEnemyNo));
    tables->listEnemyData.push_back(Row(1021));
    enemyData->Init(tables);
    manager->Init(1, player);
    StartInstant(1, 200, 0);
    player->transform()->SetPosition({0, 0, 15});  // in attack range of the spawn centre
    for (const auto& spec : ce::ElementKindSpecs()) {
        qm::Enemy* e = manager->CreateSlime(spec.iEnemyNo, 1000, 10);
        ASSERT_NE(e, nullptr) << spec.iEnemyNo;
        EXPECT_EQ(e->gameObject()->name(), ce::EnemyTemplateName(spec.iEnemyNo));
        EXPECT_EQ(e->_fTextY, spec.fTextY);
        const std::string name = ce::EnemyTemplateName(spec.iEnemyNo);
        // Counted before the fight, so that the attacks are those of this enemy. It came from the
        // manager and not through Setup, so its state traces are on.
        const int attacks = TraceCount(name + " PRE_ATK");
        StepSeconds(12);
        EXPECT_FALSE(e->IsDeathStarted()) << spec.iEnemyNo << " lived through its fight";
        EXPECT_GT(TraceCount(name + " PRE_ATK"), attacks) << spec.iEnemyNo << " attacked";
        Kill(e);
        StepSeconds(2);
        EXPECT_FALSE(e->gameObject()->activeSelf()) << spec.iEnemyNo << " went back to its pool";
        // Split-offs and minis that the death or the fight left behind are removed, so that the
        // next kind does not fight beside them.
        for (qm::Enemy* other : Alive()) other->CompulsionDead();
        StepSeconds(2);
    }
    // Other warnings are let through. These two texts would mean that a call in a clip found no
    // method, or that something asked for by name was not there.
    for (const auto& w : warnings)
        EXPECT_TRUE(w.find("no receiver") == std::string::npos && w.find("does not exist") == std::string::npos) << w;
}

}  // namespace
}  // namespace enemytest
