// The aura enemies and wards, the simple kinds, brick, laser, orb and the casters: each kind's
// own steps in a battle room, and every shipped template of these numbers spawned and killed.
#include <algorithm>
#include <cmath>
#include <set>

#include "EnemyTestSupport.hpp"
#include "battle/BulletDataManager.hpp"
#include "battle/BulletManager.hpp"
#include "content/enemies/AuraCasterKinds.hpp"
#include "content/enemies/KindProjectileTemplates.hpp"
#include "enemies/Enemy_Object_AuraWard.hpp"
#include "enemies/Enemy_Slime_Aura.hpp"
#include "enemies/Enemy_Slime_Aura_Giant.hpp"
#include "enemies/Enemy_Slime_Brick.hpp"
#include "enemies/Enemy_Slime_Laser.hpp"
#include "enemies/Enemy_Slime_Laser_Giant2.hpp"
#include "enemies/Enemy_Slime_Orb.hpp"
#include "enemies/Enemy_Slime_Orb_Giant.hpp"
#include "enemies/Enemy_Slime_Pink_Giant.hpp"
#include "enemies/Enemy_Slime_Shaman_Giant.hpp"
#include "enemies/Enemy_Slime_Spin.hpp"
#include "enemies/Enemy_Slime_Spin_Giant.hpp"
#include "enemies/Enemy_Slime_Stone.hpp"
#include "enemies/Enemy_Slime_Tar_Giant.hpp"
#include "enemies/Enemy_Slime_Totem.hpp"
#include "enemies/Enemy_Slime_Totem_Giant.hpp"
#include "enemies/Enemy_Slime_Tower_Giant.hpp"
#include "enemies/Enemy_Slime_Turret.hpp"
#include "enemies/Enemy_Slime_Zombie.hpp"
#include "enemies/Enemy_Slime_Zombie_Giant.hpp"
#include "enemy_projectiles/Bullet_Action_Laser.hpp"
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"
#include "enemy_projectiles/Bullet_Slime_Brick.hpp"
#include "enemy_projectiles/Bullet_Slime_Orb.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/nav/NavMeshGeometry.hpp"
#include "platform/nav/NavMeshObstacle.hpp"
#include "platform/physics/Collider.hpp"

namespace enemytest {
namespace {

namespace ce = content::enemies;
using qm::EnemyPattern;
using qm::EnemyPatternData;
using qm::EnemyPatternType;
using S = qm::EnemySpecialState;

// Heading on the ground plane in whole degrees: 0 along +z, growing toward +x. Negative angles are
// wrapped, so (-1, 0, 0) gives -90 and then 270. Rounding lets the tests compare headings for
// equality despite small float errors in the transforms.
float Yaw(const platform::Vector3& f) {
    float y = std::round(std::atan2(f.x, f.z) * platform::math::kRad2Deg);
    if (y < 0) y += 360;
    return y == 360 ? 0 : y;
}

// A battle room holding the shipped aura and caster kinds. Tests either let the script run, or
// stop the stage and drive one kind by hand: they replace its pattern list, point the current
// pattern at an entry and call its steps directly. Projectiles are then counted by number through
// Active.
class AuraCasterTest : public BattleFixture {
  protected:
    // The rows are added before the data manager is initialised, so Spawn can look each number up.
    // The shipped kinds are registered after the base fixture's own, since the later registration
    // has to win.
    void SetUp() override {
        BattleFixture::SetUp();
        // Messages are sorted by level: errors go to the inherited list, warnings to the one
        // below, and anything milder is dropped. Tests search the warnings for signs of clip
        // events that found no handler.
        world->SetLogSink([this](platform::LogLevel level, std::string_view text) {
            if (level >= platform::LogLevel::Error)
                errors.emplace_back(text);
            else if (level >= platform::LogLevel::Warning)
                warnings.emplace_back(text);
        });
        for (int no : ce::AuraCasterNumbers()) {
            // Numbers from 2001 up get 1000 here and the rest 100. The ward test's 3 percent and
            // the orb test's percentage limits are worked out from these figures.
            qm::EnemyData r = EnemyRow(no, no >= 2001 ? 1000 : 100, 10, 5);
            r.Chase_Range = 30;
            r.Chase_Speed = 4;
            r.Chase_Distance = 6;
            r.Attack_Range_1 = 9;
            r.Attack_Range_2 = 9;
            r.Attack_Range_3 = 9;
            r.At_Coe_3 = 1;
            r.Hold_Time = 0.5f;
            r.Move_Distance = 3;
            r.Move_Min = 1;
            r.Move_Max = 2;
            tables->listEnemyData.push_back(r);
        }
        enemyData->Init(tables);
        bullets = world->CreateObject("Bullets")->AddComponent<qm::BulletManager>();
        bullets->gameObject()->AddComponent<qm::BulletDataManager>();
        // The fixture's plain kinds stand on two of these numbers: the shipped ones come back.
        ce::RegisterAuraCasterKinds(*world);
        ce::AddEnemyBullets(*world);
        // The room runs by default. Tests that need an enemy to hold still clear this flag before
        // spawning, so its own script does not interfere.
        stages->_bStageStart = true;
        Steps(1);
    }

    // Does the manager's part by hand: creates the template under the manager, enters it in the
    // in-use list, places it and initialises it with callbacks that count the kill and return the
    // body to the pool. No frame is run, so a caller sees the enemy before its script starts. The
    // result is null if the template is not of type K.
    template <typename K>
    K* Spawn(int no, platform::Vector3 at = {0, 0, 6}) {
        platform::GameObject* go = world->Instantiate(ce::EnemyTemplateName(no), manager->transform());
        auto* e = go->GetComponent<qm::Enemy>();
        manager->_listInUseEnemy.emplace_back(e);
        e->InitNavi(at);
        e->transform()->SetPosition(at);
        const qm::EnemyData* row = enemyData->GetEnemyDataOrigin(no);
        // The enemy is handed a fresh copy of the row, so a test that changes its values does not
        // alter the table for the next spawn.
        e->Init(
            0, std::make_shared<qm::EnemyData>(*row), player, [this](qm::Enemy*) { ++kills; },
            [this](qm::Enemy* x) { manager->ReturnPool(x); });
        return dynamic_cast<K*>(e);
    }
    // Looks through the enemy projectile list and skips emptied references and inactive objects,
    // so a projectile that went back to its pool is no longer counted. Callers that need to follow
    // one beyond that point must keep its pointer beforehand.
    std::vector<qm::Bullet_Enemy_Parent*> Active(int no) const {
        std::vector<qm::Bullet_Enemy_Parent*> out;
        for (const auto& ref : bullets->_listProjectile_Enemy)
            if (auto* b = ref.get(); b && b->gameObject()->activeSelf() && b->_iBulletNo == no)
                out.push_back(b);
        return out;
    }
    // Builds a script entry. SetState is called last, once the pattern and type it depends on are
    // filled in.
    static EnemyPatternData Entry(EnemyPattern p, EnemyPatternType t, std::vector<float> v = {}) {
        EnemyPatternData e;
        e._ePattern = p;
        e._ePatternType = t;
        e._listValue = std::move(v);
        e.SetState();
        return e;
    }
    // Builds one fire entry. A count of 0 does not mean the same to each kind: the brick still
    // fires from it, while the laser slime lays out nothing.
    static qm::FireClass Shot(int no, int count = 0, float angle = 0, float start = 0) {
        qm::FireClass f;
        f._iBulletNo = no;
        f._iBulletCount = count;
        f._fFireAngle = angle;
        f._fFireAngle_Start = start;
        return f;
    }

    std::vector<std::string> warnings;
    qm::BulletManager* bullets = nullptr;
    int kills = 0;
};

// Runs each number through a whole life in one room: spawn, fight, death, return to the pool. The
// kinds follow one another, so each round has to clear up before the next begins.
TEST_F(AuraCasterTest, EveryTemplateSpawnsPlaysAndDiesWithoutAnUnknownEvent) {
    std::vector<std::string> names;
    for (int no : ce::AuraCasterNumbers()) {
        SCOPED_TRACE(no);
        const std::string name = ce::EnemyTemplateName(no);
        ASSERT_TRUE(world->HasTemplate(name)) << name << " was refused";
        qm::Enemy* e = Spawn<qm::Enemy>(no);
        ASSERT_NE(e, nullptr);
        // Puts the player 6 units from the spawn point, inside the attack range of 9 given to the
        // rows, so the scripts have a target within reach.
        player->transform()->SetPosition({0, 0, 0});
        StepSeconds(6);  // appearance, patrol, at least one attack
        Kill(e);
        EXPECT_TRUE(e->IsDeathStarted());
        StepSeconds(2);
        EXPECT_FALSE(e->gameObject()->activeSelf()) << name << " went back to its pool";
        // Summons and wards may outlive the kill. Clearing them and waiting keeps them from acting
        // during the next kind's round.
        manager->DeadEnemyAll();  // summons and wards of this one
        StepSeconds(1.5f);
    }
    // These fragments mark a clip event that named an unknown method, routine or animator
    // parameter. Other warnings are let through.
    for (const auto& w : warnings)
        EXPECT_TRUE(w.find("no method") == std::string::npos && w.find("no routine") == std::string::npos &&
                    w.find("Parameter") == std::string::npos)
            << w;
    // Counted over the whole loop, so it shows that scripts reached their firing events without
    // demanding it of each kind.
    EXPECT_GE(TraceCount("fires"), 5) << "the shooters fired in a real script";
}

// Takes valid descriptions and spoils one value in each, so the message can come from that fault
// alone. The loop at the end confirms that the unspoiled descriptions give an empty message, which
// is the validator's sign of acceptance.
TEST_F(AuraCasterTest, RefusedDescriptionsNameTheirFault) {
    ce::AuraCasterSpec turret = ce::MakeAuraCasterSpec(1012, *world);
    // The shots share out a full turn, four of them being 90 degrees apart in the turret test
    // below, so a count of zero gives no usable step.
    turret.listParam = {0};
    EXPECT_NE(ce::ValidateAuraCasterSpec(turret).find("shots per turn"), std::string::npos);
    ce::AuraCasterSpec tower = ce::MakeAuraCasterSpec(2011, *world);
    // Leaves two fire entries, while the tower's cycle runs over three.
    tower.listPattern[2]._listFireClass.resize(2);
    EXPECT_NE(ce::ValidateAuraCasterSpec(tower).find("shorter than its cycle"), std::string::npos);
    ce::AuraWardSpec ward = ce::AuraWardSpecs()[0];
    ward.listValue = {2, 15, 0};
    EXPECT_NE(ce::ValidateAuraWardSpec(ward), "");
    for (int no : ce::AuraCasterNumbers())
        EXPECT_EQ(ce::ValidateAuraCasterSpec(ce::MakeAuraCasterSpec(no, *world)), "") << no;
}

// Follows one ward through its first volley, a stun, its death, a rebuild on the same object and
// finally the death of its owner.
TEST_F(AuraCasterTest, AttackWardVolleysTurnAndAWardDiesOnce) {
    stages->_bStageStart = false;  // the giant's own script stays put; the test builds
    auto* giant = Spawn<qm::Enemy_Slime_Aura_Giant>(2007);
    StepSeconds(1);
    giant->_currentPattern = &giant->_listPattern[2];  // the attack ward's entry: 5 units from the player
    giant->BuildWard(0);
    ASSERT_EQ(giant->_listWard.size(), 1u);
    auto* ward = dynamic_cast<qm::Enemy_Object_AuraWard*>(giant->_listWard[0].get());
    ASSERT_NE(ward, nullptr);
    // The ward gets 3 percent of the giant's 1000. The test repeats the float product and the
    // cast, so both sides truncate the same way.
    EXPECT_EQ(ward->GetHp(), static_cast<int>(0.03f * 1000));
    const int no = 7;
    // The extra 0.05 s is three frames of margin: enough for the first volley to leave, far too
    // short for a second one 2 s later.
    StepSeconds(0.5f + 1.0f + 0.05f);  // appearance clip, then the 1 s delay; the first volley at once
    std::vector<float> first;
    for (auto* b : Active(no)) first.push_back(Yaw(b->transform()->forward()));
    std::sort(first.begin(), first.end());
    ASSERT_EQ(first.size(), 6u);
    // Six shots around a circle are 60 degrees apart. Only the gaps between sorted headings are
    // compared, so the direction of the first shot does not matter.
    for (std::size_t i = 1; i < first.size(); ++i) EXPECT_NEAR(first[i] - first[i - 1], 60, 1);
    EXPECT_EQ(ward->VolleyCount(), 1);
    // Stunned: the timer stands.
    ward->SetSpeedCoe(0);
    // Three seconds is longer than the 2 s interval, so a timer still running would have fired
    // here.
    StepSeconds(3);
    EXPECT_EQ(ward->VolleyCount(), 1);
    ward->SetSpeedCoe(1);
    StepSeconds(2.05f);
    EXPECT_EQ(ward->VolleyCount(), 2) << "the next volley 2 s after the stun ends";

    // Dead once: a second death schedules nothing and sounds nothing.
    const int deathsBefore = TraceCount("ward destroyed");
    // Three routes to death in a row: damage, a plain death and a forced one. The trace may grow
    // by one line only, so the later calls have to notice that the ward is already dead.
    ward->UseHp(-10000);
    ward->Dead();
    ward->CompulsionDead();
    EXPECT_EQ(TraceCount("ward destroyed") - deathsBefore, 1);
    EXPECT_EQ(kills, 0) << "a ward reports no kill";
    // The ward must also be out of the manager's in-use list straight away, without waiting for
    // its body to be switched off.
    EXPECT_EQ(std::count(manager->_listInUseEnemy.begin(), manager->_listInUseEnemy.end(),
                         platform::Ref<qm::Enemy>(ward)),
              0);
    StepSeconds(1.1f);
    EXPECT_FALSE(ward->gameObject()->activeSelf());
    // Building again in the same slot revives the existing object. The list does not grow, and
    // both the hit points and the dead flag are set back.
    giant->BuildWard(0);
    EXPECT_EQ(giant->_listWard.size(), 1u) << "the same object rebuilt";
    EXPECT_EQ(ward->GetHp(), static_cast<int>(0.03f * 1000));
    EXPECT_FALSE(ward->IsWardDead());
    // The giant's death takes its wards along.
    Kill(giant);
    EXPECT_TRUE(ward->IsWardDead());
}

// Asks the giant which attacks it would skip as its wards come and go. The rule that emerges: each
// building attack runs while its sort is below its maximum, and the swing runs when both sorts are
// full.
TEST_F(AuraCasterTest, AuraGiantChoosesByStandingWards) {
    auto* giant = Spawn<qm::Enemy_Slime_Aura_Giant>(2007);
    giant->_iBuffWardMaxCount = 1;
    giant->_iAttackWardMaxCount = 2;
    // One letter per attack in the order ATK01, ATK02, ATK03: r for run, s for skip. "srs"
    // therefore means that ATK02 alone would run.
    auto skips = [&] {
        std::string out;
        for (EnemyPattern p : {EnemyPattern::ATK01, EnemyPattern::ATK02, EnemyPattern::ATK03}) {
            EnemyPatternData e = Entry(p, EnemyPatternType::FIRE, {0.3f, 5, 90});
            e._bRandomPattern = true;
            out += giant->IsIterSkip(e) ? "s" : "r";
        }
        return out;
    };
    EXPECT_EQ(skips(), "rrs") << "no wards: build both, no swing";
    // BuildWard takes its values from the current pattern, so the buff ward's entry has to be
    // selected before the call.
    giant->_currentPattern = &giant->_listPattern[1];
    giant->BuildWard(1);
    EXPECT_EQ(skips(), "srs") << "buff ward standing (and cooling down), no attack ward";
    giant->BuildWard(0);
    giant->BuildWard(0);
    EXPECT_EQ(skips(), "ssr") << "both sorts at their maximum: only the swing";
    // Ends the cooldown by hand. The maximum is a separate condition, so one standing buff ward
    // with a limit of 1 still blocks the attack.
    giant->BuffWardBuildPossible();
    EXPECT_EQ(skips(), "ssr") << "the cooldown over, a full buff sort still builds nothing";
    // The buff ward was built first and sits at index 0, so index 1 is an attack ward. Its death
    // lowers that sort from 2 to 1, below the limit.
    Kill(giant->_listWard[1].get());
    EXPECT_EQ(skips(), "srs") << "an attack ward down: only ATK02 runs";
}

// After the aura has spread, its death must take the bonus away within the same call: no frame
// runs between the kill and the checks. Both the ratio and the state flag have to be cleared.
TEST_F(AuraCasterTest, AuraBuffsEveryEnemyAndTakesItBackAtDeath) {
    auto* aura = Spawn<qm::Enemy_Slime_Aura>(1020);
    qm::Enemy* other = Spawn<qm::Enemy>(1006, {4, 0, 6});
    StepSeconds(1.5f);
    EXPECT_FLOAT_EQ(other->_fAddAtkDmgRatio, 0.2f);
    EXPECT_FLOAT_EQ(aura->_fAddAtkDmgRatio, 0.2f) << "the aura buffs itself";
    Kill(aura);
    EXPECT_FLOAT_EQ(other->_fAddAtkDmgRatio, 0);
    EXPECT_FALSE(other->IsSpecialState(S::ATK_UP));
}

// The zombie holds invincibility of its own, while an aura can lend the same state to others.
// Removing the loan must not end the zombie's hold, whereas an enemy without such a hold loses the
// state.
TEST_F(AuraCasterTest, ZombieStaysInvincibleWhenAnAuraTakesItsShieldBack) {
    auto* zombie = Spawn<qm::Enemy_Slime_Zombie>(1006);
    StepSeconds(1.5f);
    ASSERT_TRUE(zombie->IsSpecialState(S::INVINCIBLE));
    // An invincibility aura that gave a shield and leaves takes it back.
    zombie->SetSpecialState(S::INVINCIBLE, {});
    zombie->DeleteSpecialState(S::INVINCIBLE);
    EXPECT_TRUE(zombie->IsSpecialState(S::INVINCIBLE));
    // The contrast case: the same two calls on an ordinary enemy do clear the state, so the
    // zombie's result comes from its own hold.
    qm::Enemy* plain = Spawn<qm::Enemy>(1020, {3, 0, 6});
    plain->SetSpecialState(S::INVINCIBLE, {});
    plain->DeleteSpecialState(S::INVINCIBLE);
    EXPECT_FALSE(plain->IsSpecialState(S::INVINCIBLE)) << "a shield it gave goes";
    // The next life starts without the hold.
    Kill(zombie);
    // Leaves time for the body to return to its pool, so the next spawn checks that no hold is
    // carried over from the previous life.
    StepSeconds(2);
    zombie = Spawn<qm::Enemy_Slime_Zombie>(1006);
    EXPECT_FALSE(zombie->IsSpecialState(S::INVINCIBLE)) << "before its script starts";
}

TEST_F(AuraCasterTest, ReplacedDeathsStillUnlinkAndCascade) {
    // Every death path of the kinds that replace the on-death action: a hit, a forced death, the
    // plain death, and the cascade from its own summoner.
    for (int path = 0; path < 4; ++path)
        for (int no : {1007, 1008, 1010, 2012}) {
            // Four ways to die times four kinds make sixteen rounds; the trace message tells which
            // one failed.
            SCOPED_TRACE(testing::Message() << no << " path " << path);
            qm::Enemy* caster = Spawn<qm::Enemy>(no);
            qm::Enemy* summon = Spawn<qm::Enemy>(1006, {3, 0, 6});
            // The caster stands in the middle of a chain, with a summon below it and a summoner
            // above. Its death has to reach down to the summon and also remove it from the
            // summoner's list.
            summon->SetParentEnemy(caster);
            qm::Enemy* summoner = Spawn<qm::Enemy>(1020, {-3, 0, 6});
            caster->SetParentEnemy(summoner);
            StepSeconds(1.5f);
            switch (path) {
                case 0:
                    Kill(caster);
                    break;
                case 1:
                    caster->CompulsionDead();
                    break;
                case 2:
                    caster->Dead_NoSpecial();
                    break;
                // Here the death starts at the top and must pass through two levels, summoner to
                // caster to summon.
                default:
                    Kill(summoner);
                    break;
            }
            EXPECT_TRUE(caster->IsDeathStarted());
            EXPECT_TRUE(summon->IsDeathStarted()) << "its summon dies with it";
            EXPECT_TRUE(summoner->GetSummons().empty()) << "it left its summoner";
            // On the last path the summoner is already dying. On the others it is killed now, so
            // it does not stay in the room for the next round.
            if (!summoner->IsDeathStarted()) Kill(summoner);
            StepSeconds(2);
        }
}

// The armour is tied to the state being requested and differs between the normal form and the boss
// form. The test walks through both tables and then looks at what remains of the stone after
// death.
TEST_F(AuraCasterTest, StoneArmourFollowsTheRequestedState) {
    auto* stone = Spawn<qm::Enemy_Slime_Stone>(1007);
    using E = qm::EnemyState;
    struct Case {
        E state;
        bool stone;
    };
    // In the normal form only ATK01 among these states carries the armour; the wind-up and the
    // recovery around it are open to damage.
    for (const Case c : {Case{E::PRE_ATK01, false}, Case{E::ATK01, true}, Case{E::ATK01_END, false},
                         Case{E::ATK02, false}, Case{E::IDLE, false}}) {
        stone->SetState(c.state);
        EXPECT_EQ(stone->IsSpecialState(S::STONE), c.stone) << static_cast<int>(c.state);
    }
    // With locator 1 the armour is the resting condition: it is worn while idle and during the
    // wind-up, and comes off for the recovery.
    stone->SetMonsterLocator(1);
    for (const Case c : {Case{E::PRE_ATK01, true}, Case{E::ATK01_END, false}, Case{E::IDLE, true}}) {
        stone->SetState(c.state);
        EXPECT_EQ(stone->IsSpecialState(S::STONE), c.stone) << "boss " << static_cast<int>(c.state);
    }
    stone->SetMonsterLocator(0);
    Kill(stone);
    EXPECT_TRUE(stone->IsSpecialState(S::STONE));
    EXPECT_TRUE(stone->GetTartgetCollider()->enabled()) << "the dead stone still meets projectiles";
    StepSeconds(0.05f);
    EXPECT_TRUE(stone->_navObs->enabled()) << "blocks paths 0.01 s after death";
    // About 1.35 s after death the obstacle must be off again, or the corpse would go on blocking
    // paths.
    StepSeconds(1.3f);
    EXPECT_FALSE(stone->_navObs->enabled());
}

// First the heading rule by itself, then firing along the axes from a live brick.
TEST_F(AuraCasterTest, BrickHeadingsAndAxisFire) {
    struct Case {
        float yaw, heading;
    };
    // Headings are cut down to the quarter turn below, not rounded to the nearest: 89 gives 0, and
    // 359 gives 270.
    for (const Case c : {Case{0, 0}, Case{89, 0}, Case{90, 90}, Case{359, 270}, Case{180, 180}})
        EXPECT_EQ(qm::Enemy_Slime_Brick::ChaseHeading(c.yaw), c.heading) << c.yaw;

    auto* brick = Spawn<qm::Enemy_Slime_Brick>(1008, {0, 0, 0});
    EnemyPatternData atk = Entry(EnemyPattern::ATK03, EnemyPatternType::FIRE);
    atk._listFireClass = {Shot(1)};
    brick->_listPattern = {atk};
    brick->_currentPattern = &brick->_listPattern[0];
    player->transform()->SetPosition({0, 0, 0});  // exactly the brick's x and z: the minus axes
    brick->Fire(0);
    std::vector<float> yaws;
    for (auto* b : Active(1)) yaws.push_back(Yaw(b->transform()->forward()));
    std::sort(yaws.begin(), yaws.end());
    // One shot goes along each axis toward the player's side. With no difference on either axis
    // both take the minus side: 180 is -z and 270 is -x.
    EXPECT_EQ(yaws, (std::vector<float>{180, 270}));
    brick->_listPattern[0]._ePattern = EnemyPattern::MOVE;
    brick->Fire(0);
    EXPECT_EQ(Active(1).size(), 2u) << "other patterns fire nothing";
}

// Checks the shipped descriptions first, then fires from live enemies of the same kinds to see
// that those numbers really produce the projectiles.
TEST_F(AuraCasterTest, CastersFireTheirOwnProjectiles) {
    struct Case {
        int no;
        EnemyPattern attack;
        int bullet;
    };
    // Pairs an enemy and an attack with the projectile number expected in that attack's first fire
    // entry. An enemy may occur more than once, since its attacks can use different projectiles.
    for (const Case c : {Case{1008, EnemyPattern::ATK01, ce::kBulletBrick}, Case{1011, EnemyPattern::ATK01, ce::kBulletTotem},
                         Case{2010, EnemyPattern::ATK01, ce::kBulletTotem}, Case{2010, EnemyPattern::ATK02, ce::kBulletTotem},
                         Case{2009, EnemyPattern::ATK01, ce::kBulletOrbTwin}, Case{2009, EnemyPattern::ATK02, ce::kBulletOrbTrapRing},
                         Case{2009, EnemyPattern::ATK03, ce::kBulletOrbPlain}, Case{1009, EnemyPattern::ATK01, ce::kBulletLaser},
                         Case{1009, EnemyPattern::ATK02, ce::kBulletLaser}, Case{2008, EnemyPattern::ATK01, ce::kGiantLaserRingNo},
                         Case{2008, EnemyPattern::ATK02, ce::kGiantLaserNo}}) {
        const ce::AuraCasterSpec spec = ce::MakeAuraCasterSpec(c.no, *world);
        // Takes the first entry with the wanted pattern, so a script that repeats an attack is
        // judged by its first occurrence.
        const auto entry = std::find_if(spec.listPattern.begin(), spec.listPattern.end(),
                                        [&](const EnemyPatternData& e) { return e._ePattern == c.attack; });
        ASSERT_NE(entry, spec.listPattern.end()) << c.no;
        ASSERT_FALSE(entry->_listFireClass.empty()) << c.no;
        EXPECT_EQ(entry->_listFireClass[0]._iBulletNo, c.bullet) << c.no << " " << qm::ToName(c.attack);
    }

    // The shipped brick fires its row along the axis toward the player; the row spreads across.
    auto* brick = Spawn<qm::Enemy_Slime_Brick>(1008, {0, 0, 0});
    brick->_currentPattern = &brick->_listPattern[1];
    // The offset is 1 on x and 6 on z. The larger one decides the axis, so the row flies along +z.
    player->transform()->SetPosition({1, 0, 6});
    brick->Fire(0);
    const auto rows = Active(ce::kBulletBrick);
    ASSERT_EQ(rows.size(), 1u);
    auto* row = dynamic_cast<qm::Bullet_Slime_Brick*>(rows[0]);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Yaw(row->transform()->forward()), 0) << "+z: the player lies ahead on z";
    StepSeconds(0.45f);  // spread over 0.4 s
    std::vector<float> xs;
    // Positions are rounded to a tenth of a unit, so they can be compared exactly. The outer
    // bricks end up 1.5 units either side of the middle one.
    for (const auto& child : row->_listChild) xs.push_back(std::round(child->transform()->position().x * 10) / 10);
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<float>{-1.5f, 0, 1.5f})) << "a row across the facing";

    // The shipped totem fires a fan of its own shots.
    auto* totem = Spawn<qm::Enemy_Slime_Totem>(1011, {-5, 0, 0});
    totem->_currentPattern = &totem->_listPattern[1];
    totem->Fire(0);
    EXPECT_EQ(Active(ce::kBulletTotem).size(), 3u);

    // The shipped orb giant launches each of its orb projectiles from its attacks.
    auto* giant = Spawn<qm::Enemy_Slime_Pattern_Gather>(2009, {5, 0, 0});
    ASSERT_NE(giant->GetComponent<qm::Enemy_Slime_Orb_Giant>(), nullptr) << "its marker";
    // This local type hides the fixture's Shot helper for the rest of the test body, so fire
    // entries cannot be built with it from here on.
    struct Shot {
        int entry, bullet;
        size_t count;
    };
    // Each row gives a script index, the projectile number and how many must be out after one
    // Fire: single emitters for the first two, five separate orbs for the last.
    for (const Shot c : {Shot{1, ce::kBulletOrbTwin, 1}, Shot{3, ce::kBulletOrbTrapRing, 1}, Shot{5, ce::kBulletOrbPlain, 5}}) {
        giant->_currentPattern = &giant->_listPattern[static_cast<size_t>(c.entry)];
        giant->Fire(0);
        EXPECT_EQ(Active(c.bullet).size(), c.count) << c.bullet;
    }
    // The twin orb is an emitter, so its own shots, which have another number, appear only after
    // it has flown for a while.
    StepSeconds(1);
    EXPECT_FALSE(Active(ce::kOrbTwinShotNo).empty()) << "the twin emitter fires its pairs";
}

// Traces a fan from the warning through the lit beams to the pool. The lasers exist from the
// warning on, but their beams and colliders stay off until they are fired.
TEST_F(AuraCasterTest, LaserSlimeFansAreBeamsThatComeOnWhenFired) {
    stages->_bStageStart = false;  // the test plays its events, not its script
    auto* laser = Spawn<qm::Enemy_Slime_Laser>(1009, {0, 0, 0});
    laser->_currentPattern = &laser->_listPattern[1];
    laser->SetWarning(0);
    // The pointers are copied now because firing empties the slime's own list, and the same four
    // lasers are still needed afterwards.
    std::vector<qm::Bullet_Enemy_Parent*> lasers;
    for (const auto& ref : laser->_lasers) lasers.push_back(ref.get());
    ASSERT_EQ(lasers.size(), 4u) << "a fan of four around the muzzle";
    for (auto* b : lasers) EXPECT_EQ(b->_iBulletNo, ce::kBulletLaser);
    // A beam counts as lit if it is active in the hierarchy and its collider is enabled, so a
    // visible warning line alone is not counted.
    const auto beamsOn = [&] {
        int n = 0;
        for (auto* b : lasers)
            if (auto* beam = dynamic_cast<qm::Bullet_Action_Laser*>(b->_scrBulletAction.get());
                beam && beam->gameObject()->activeInHierarchy() && beam->_colBomb->enabled())
                ++n;
        return n;
    };
    StepSeconds(0.8f);
    EXPECT_EQ(beamsOn(), 0) << "warned: no beam yet";
    laser->FireLaser();
    StepSeconds(0.1f);
    EXPECT_EQ(beamsOn(), 4);
    StepSeconds(2);
    EXPECT_EQ(beamsOn(), 0) << "the beams go out";
    StepSeconds(0.5f);
    for (auto* b : lasers) EXPECT_FALSE(b->gameObject()->activeSelf()) << "back to the pool";
}

// Repeats the sweep with the player on the right, dead ahead and on the left. The body must turn
// by the entry's angle toward that side, and the pair must turn with it.
TEST_F(AuraCasterTest, LaserSweepTurnsItsPairTowardThePlayersSide) {
    stages->_bStageStart = false;  // the test plays its events, not its script
    auto* laser = Spawn<qm::Enemy_Slime_Laser>(1009, {0, 0, 0});
    const auto sweep = std::find_if(laser->_listPattern.begin(), laser->_listPattern.end(),
                                    [](const EnemyPatternData& e) { return e._ePattern == EnemyPattern::ATK03; });
    ASSERT_NE(sweep, laser->_listPattern.end()) << "the shipped script has its sweep";
    // The sweep's angle and duration are read from the shipped entry, so the expectations follow
    // the content if it is retuned.
    const float angle = sweep->_listValue[1], time = sweep->_listValue[2];
    ASSERT_GT(angle, 0);
    struct Case {
        float playerX, side;
    };
    // A player straight ahead counts as the positive side, so the direction is defined at zero as
    // well.
    for (const Case c : {Case{4, 1}, Case{0, 1}, Case{-4, -1}}) {
        SCOPED_TRACE(c.playerX);
        // The previous case left the body turned, so the heading is set again before the fixed 30
        // degrees are added.
        laser->transform()->SetForward({0, 0, 1});
        laser->transform()->Rotate(platform::math::kUp, 30, true);  // the pair is laid along the room, not the body
        // The point is given in the body's own space, so x is the player's sideways offset even
        // though the body stands at 30 degrees.
        player->transform()->SetPosition(laser->transform()->TransformPoint({c.playerX, 0, 6}));
        laser->_fSpeedCoe = 0.5f;  // the sweep keeps its own time
        laser->_currentPattern = &*sweep;
        laser->SetWarning_Laser34_Attack2(0);
        std::vector<qm::Bullet_Enemy_Parent*> pair;
        for (const auto& ref : laser->_lasers) pair.push_back(ref.get());
        ASSERT_EQ(pair.size(), 2u);
        EXPECT_EQ(Yaw(pair[0]->transform()->forward()), 0);
        EXPECT_EQ(Yaw(pair[1]->transform()->forward()), 180);
        // Firing hands the pair over and empties the list, yet the lasers must still follow the
        // body during the sweep.
        laser->FireLaserLast();
        EXPECT_TRUE(laser->_lasers.empty());
        StepSeconds(time + 0.2f);
        const float turned = c.side * angle;
        // Adding 360 before the modulo keeps the result positive for a turn to the left. With an
        // angle of 45, for example, 360 + 30 - 45 gives 345.
        EXPECT_NEAR(Yaw(laser->transform()->forward()), std::fmod(360 + 30 + turned, 360.0f), 2);
        EXPECT_NEAR(Yaw(pair[0]->transform()->forward()), std::fmod(360 + turned, 360.0f), 2) << "swept with the body";
        // Waits for this pair to finish before the next case lays out a new one.
        StepSeconds(3);
    }
}

// Unlike the previous test, no step is called by hand here: the script and its clip events have to
// lay the pair out and light it themselves.
TEST_F(AuraCasterTest, LaserSweepPlaysThroughItsClips) {
    auto* laser = Spawn<qm::Enemy_Slime_Laser>(1009, {0, 0, 4});
    // The shipped sweep entry alone (the room has no floor to wander on): its clips lay the pair
    // out and fire it.
    const auto sweep = std::find_if(laser->_listPattern.begin(), laser->_listPattern.end(),
                                    [](const EnemyPatternData& e) { return e._ePattern == EnemyPattern::ATK03; });
    ASSERT_NE(sweep, laser->_listPattern.end());
    laser->_listPattern = {Entry(EnemyPattern::PATROL, EnemyPatternType::STRAIGHT), *sweep,
                           Entry(EnemyPattern::IDLE, EnemyPatternType::NONE)};
    player->transform()->SetPosition({0, 0, 0});
    bool swept = false;
    // Stops at the first lit beam and gives up after ten seconds of frames, so a sweep that does
    // not fire fails instead of looping for ever.
    for (int frame = 0; frame < 60 * 10 && !swept; ++frame) {
        world->Step(kFrame);
        // The engine runs every attack in the ATK01 states; the entry picks the clips.
        if (laser->IsState(qm::EnemyState::ATK01) && laser->_currentPattern->_ePattern == EnemyPattern::ATK03)
            for (auto* b : Active(ce::kBulletLaser))
                if (auto* beam = dynamic_cast<qm::Bullet_Action_Laser*>(b->_scrBulletAction.get());
                    beam && beam->gameObject()->activeInHierarchy() && beam->_colBomb->enabled())
                    swept = true;
    }
    EXPECT_TRUE(swept) << "its third attack fires the laid-out pair";
    for (const auto& w : warnings) EXPECT_EQ(w.find("no method"), std::string::npos) << w;
}

// Kills the owner shortly after firing, while its beams are lit. They have to go out then, or they
// would remain attached to a body waiting in the pool.
TEST_F(AuraCasterTest, ADyingLaserSlimeOrGiantPutsOutItsFiredBeams) {
    stages->_bStageStart = false;
    struct Case {
        int enemy, entry, bullet;
        size_t count;
    };
    // Each row names an enemy, a script index, and the projectile and number expected from that
    // attack. Both kinds are covered with two attacks each.
    for (const Case c : {Case{1009, 1, ce::kBulletLaser, 4}, Case{1009, 5, ce::kBulletLaser, 2},
                         Case{2008, 2, ce::kBulletLaserGroup, 1}, Case{2008, 4, ce::kBulletLaser, 3}}) {
        SCOPED_TRACE(c.enemy);
        SCOPED_TRACE(c.entry);
        auto* e = Spawn<qm::Enemy_Slime_Pattern_Gather>(c.enemy, {0, 0, 0});
        e->_currentPattern = &e->_listPattern[static_cast<size_t>(c.entry)];
        // The rows address entries by index, so this catches a changed script in which the index
        // no longer points at an attack.
        ASSERT_TRUE(e->_currentPattern->_ePattern == EnemyPattern::ATK01 ||
                    e->_currentPattern->_ePattern == EnemyPattern::ATK02 ||
                    e->_currentPattern->_ePattern == EnemyPattern::ATK03);
        // Called by name, as a clip event would do it, so the same lines serve two classes that
        // each bring their own methods.
        e->CallMethod("SetWarning", {0});
        StepSeconds(0.5f);
        e->CallMethod("FireLaser", {});
        StepSeconds(0.2f);
        // Kept from before the kill, since Active will not return these once they are switched
        // off.
        const std::vector<qm::Bullet_Enemy_Parent*> fired = Active(c.bullet);
        ASSERT_EQ(fired.size(), c.count) << "lit before the death";
        Kill(e);
        Steps(2);
        EXPECT_TRUE(Active(c.bullet).empty()) << "the owner's death puts its beams out at once";
        StepSeconds(2);
        ASSERT_FALSE(e->gameObject()->activeSelf()) << "back in its pool";
        for (auto* b : fired) EXPECT_FALSE(b->gameObject()->activeSelf()) << "free, not lit under a pooled body";
    }
    // A laser that outlives nobody still runs its own life: the next owner's fan is whole.
    auto* again = Spawn<qm::Enemy_Slime_Laser>(1009, {0, 0, 0});
    again->_currentPattern = &again->_listPattern[1];
    again->SetWarning(0);
    // Four again: putting lasers out early must not leave the pool with bodies that cannot be laid
    // out a second time.
    EXPECT_EQ(again->_lasers.size(), 4u);
}

// Lets the giant fight for twenty seconds and notes which of its laser numbers were seen at least
// once. The scripts choose the order, so only the resulting set is compared.
TEST_F(AuraCasterTest, LaserGiantFightsItsWholeScriptAndTakesItsLasersAlong) {
    auto* giant = Spawn<qm::Enemy_Slime_Laser_Giant2>(2008, {0, 0, 6});
    player->transform()->SetPosition({0, 0, 0});
    std::set<int> launched;
    const std::vector<int> numbers{ce::kBulletLaserRing, ce::kBulletLaserGroup, ce::kBulletLaser};
    for (int frame = 0; frame < 60 * 20; ++frame) {
        world->Step(kFrame);
        for (int no : numbers)
            if (!Active(no).empty()) launched.insert(no);
    }
    EXPECT_EQ(launched, std::set<int>(numbers.begin(), numbers.end())) << "ring, group and fan, each from its attack";
    Kill(giant);
    // Two frames are enough for the beams to vanish, long before the giant's own body is switched
    // off.
    Steps(2);
    for (int no : numbers) EXPECT_TRUE(Active(no).empty()) << no << " out with its owner";
    StepSeconds(3);
    EXPECT_FALSE(giant->gameObject()->activeSelf());
}

// Lays out fans directly from fire entries to pin down the spacing rule and the small counts at
// its edge.
TEST_F(AuraCasterTest, LaserFansSpreadByTheirStep) {
    auto* laser = Spawn<qm::Enemy_Slime_Laser>(1009);
    StepSeconds(0.1f);
    EnemyPatternData atk = Entry(EnemyPattern::ATK01, EnemyPatternType::FIRE);
    // The step is the angle divided by the count: 360 over 4 gives 0, 90, 180 and 270. The second
    // entry has a single laser, the third none.
    atk._listFireClass = {Shot(1, 4, 360, 0), Shot(1, 1, 90, 30), Shot(1, 0, 90, 0)};
    laser->_listPattern = {atk};
    laser->_currentPattern = &laser->_listPattern[0];
    laser->transform()->SetForward({0, 0, 1});
    laser->SetWarning(0);
    std::vector<float> yaws;
    for (const auto& ref : laser->_lasers) yaws.push_back(Yaw(ref->transform()->forward()));
    EXPECT_EQ(yaws, (std::vector<float>{0, 90, 180, 270}));
    laser->SetWarning(1);
    // A new warning replaces the list instead of adding to it, so one laser remains. With a count
    // of 1 neither the angle of 90 nor the start of 30 has any effect on it.
    ASSERT_EQ(laser->_lasers.size(), 1u);
    EXPECT_EQ(Yaw(laser->_lasers[0]->transform()->forward()), 0) << "one laser along the muzzle";
    laser->FireLaser();
    EXPECT_TRUE(laser->_lasers.empty());
    laser->SetWarning(2);
    EXPECT_TRUE(laser->_lasers.empty()) << "an entry of no lasers lays out none";
    // Lays the fan out once more without firing it, to see that a death during the warning cleans
    // it up as well.
    laser->SetWarning(0);
    std::vector<qm::Bullet_Enemy_Parent*> fan;
    for (const auto& ref : laser->_lasers) fan.push_back(ref.get());
    Kill(laser);
    for (auto* b : fan) EXPECT_FALSE(b->gameObject()->activeSelf()) << "death switches the laid-out fan off";
}

// Checks which ring size applies at given hit points, above all exactly on a limit, and then how
// rings are raised and left behind.
TEST_F(AuraCasterTest, OrbBandsAtTheirLimits) {
    auto* orb = Spawn<qm::Enemy_Slime_Orb>(1010);
    orb->_fFirstHpPercent = 0.7f;
    orb->_fSecondHpPercent = 0.3f;
    struct Case {
        int hp, count;
    };
    for (const Case c : {Case{100, 6}, Case{71, 6}, Case{70, 8}, Case{31, 8}, Case{30, 10}}) {
        orb->_iFirstHpOrbCount = 4;  // above the upper band: never with a limit of 1 below
        orb->_iSecondHpOrbCount = 8;
        orb->_iThirdHpOrbCount = 10;
        orb->_iHp = c.hp;
        orb->_fFirstHpPercent = c.hp == 100 ? 1.0f : 0.7f;
        // Hit points equal to a limit belong to the band below it. Out of 100 with limits of 0.7
        // and 0.3, 71 gives 4, 70 and 31 give 8, and 30 gives 10. With a first limit of 1, even
        // full health falls into the second band.
        const int expect = c.hp == 100 ? 8 : c.hp > 70 ? 4 : c.hp > 30 ? 8 : 10;
        EXPECT_EQ(orb->BandCount(), expect) << c.hp;
    }
    orb->_iHp = 100;
    orb->_fFirstHpPercent = 0.7f;
    StepSeconds(1.5f);  // the script starts: a ring of the upper band
    ASSERT_EQ(orb->_orb.size(), 4u);
    std::vector<qm::Bullet_Slime_Orb*> first;
    for (const auto& r : orb->_orb) first.push_back(r.get());
    // With a count of 0 the restart must still empty the list, so the old ring is no longer
    // treated as current.
    orb->_iFirstHpOrbCount = 0;
    orb->IterReset();
    EXPECT_TRUE(orb->_orb.empty()) << "a band of 0 raises no ring";
    // A newer ring of two is raised before the kill. The older one is no longer in the list, so
    // the death does not switch it off.
    orb->_iFirstHpOrbCount = 2;
    orb->IterReset();
    Kill(orb);
    for (auto* o : first) EXPECT_TRUE(o->gameObject()->activeSelf()) << "the older ring keeps circling";
}

// Four shots per turn give steps of 90 degrees. The test records the muzzle's heading at each shot
// and looks for the order.
TEST_F(AuraCasterTest, TurretMuzzleTurnsLeftPerShot) {
    auto* turret = Spawn<qm::Enemy_Slime_Turret>(1012);
    turret->_iPreAtk01FireCount = 4;
    // Init2 is run again because the shot count was changed after the spawn had already used the
    // old one.
    turret->Init2();
    EnemyPatternData atk = Entry(EnemyPattern::ATK01, EnemyPatternType::FIRE_ROTATION);
    atk._listFireClass = {Shot(7)};
    turret->_listPattern = {atk};
    player->transform()->SetPosition({0, 0, 30});  // the restart's aim faces the body along +z
    turret->IterReset();
    ASSERT_EQ(Yaw(turret->transform()->forward()), 0);
    std::vector<float> headings;
    for (int frame = 0; frame < 80; ++frame) {
        const std::size_t before = Active(7).size();
        turret->Attack();
        // A shot is recognised by a rise in the number of active projectiles across a single
        // Attack call, and the muzzle is read at that moment.
        if (Active(7).size() > before) headings.push_back(Yaw(turret->GetTransFire(0)->forward()));
        world->Step(kFrame);
    }
    ASSERT_GE(headings.size(), 5u);
    // The muzzle starts at 0 and turns before it shoots, so the first shot leaves at 270 and the
    // fifth is back there.
    EXPECT_EQ(std::vector<float>(headings.begin(), headings.begin() + 5),
              (std::vector<float>{270, 180, 90, 0, 270}));
    turret->SetSpeedCoe(0);
    const std::size_t frozen = Active(7).size();
    // No frame is stepped here, so the count could only rise through a shot from Attack itself.
    for (int frame = 0; frame < 30; ++frame) turret->Attack();
    EXPECT_EQ(Active(7).size(), frozen);
}

// Two short checks on bookkeeping: the tower's index wraps round at the end of its list, and the
// shaman collects meteors until a fire releases them.
TEST_F(AuraCasterTest, TowerCyclesItsEntriesAndShamanStartsEveryMeteor) {
    auto* tower = Spawn<qm::Enemy_Slime_Tower_Giant>(2011);
    EnemyPatternData atk = Entry(EnemyPattern::ATK01, EnemyPatternType::FIRE);
    atk._listFireClass = {Shot(1), Shot(2), Shot(3)};
    tower->_listPattern = {atk};
    tower->_currentPattern = &tower->_listPattern[0];
    std::vector<int> used;
    for (int i = 0; i < 5; ++i) {
        tower->FireInOrder();
        // The index list is read through the position just used, which shows which fire entry each
        // call took.
        used.push_back(tower->_listBulletIndex[static_cast<std::size_t>(tower->_itFirePattern)]);
    }
    EXPECT_EQ(used, (std::vector<int>{0, 1, 2, 0, 1}));

    auto* shaman = Spawn<qm::Enemy_Slime_Shaman_Giant>(2012, {5, 0, 6});
    EnemyPatternData meteors = Entry(EnemyPattern::ATK01, EnemyPatternType::FIRE);
    meteors._listFireClass = {Shot(2, 3, 90)};
    shaman->_listPattern = {meteors};
    shaman->_currentPattern = &shaman->_listPattern[0];
    shaman->SetWarning();
    // Each warning adds its three meteors to those already waiting, so two warnings make six.
    shaman->SetWarning();
    EXPECT_EQ(shaman->_listMeteo.size(), 6u);
    shaman->Fire(0);
    EXPECT_TRUE(shaman->_listMeteo.empty()) << "one fire starts both sets";
}

// With an interval of 0.5 s and a burst of one, the state has to move on after a single shot
// instead of waiting for more.
TEST_F(AuraCasterTest, TotemGiantBurstOfOneAdvancesAfterEveryShot) {
    stages->_bStageStart = false;
    auto* totem = Spawn<qm::Enemy_Slime_Totem_Giant>(2010);
    EnemyPatternData burst = Entry(EnemyPattern::ATK02, EnemyPatternType::FIRE, {0.5f, 1});
    burst._listFireClass = {Shot(1)};
    totem->_listPattern = {burst, Entry(EnemyPattern::IDLE, EnemyPatternType::NONE)};
    totem->_bTraceStates = true;
    StepSeconds(1);
    // The second spent above may have moved the script on, so the entry, position and timer are
    // all put back before counting.
    totem->_listPattern[0].Reset();
    totem->_iterPattern = 0;
    totem->_currentPattern = &totem->_listPattern[0];
    const int before = totem->_currentPattern->iStateCount;
    totem->_fTime = 0;
    int shots = 0;
    // 31 frames are just over the 0.5 s interval: time for one shot, not for two.
    for (int frame = 0; frame < 31; ++frame) {
        const std::size_t n = Active(1).size();
        totem->StartCoroutine("ATK02");
        shots += Active(1).size() > n ? 1 : 0;
        world->Step(kFrame);
    }
    EXPECT_EQ(shots, 1);
    // Progress can show in two ways: a higher state count in the same entry, or a move to the next
    // entry, whose count starts afresh. The added 1 makes the second case count too.
    EXPECT_GT(
        totem->_currentPattern->iStateCount + (totem->_currentPattern != &totem->_listPattern[0] ? 1 : 0),
        before)
        << "the state moved on after the shot";
}

// The third value of the dash entry sets how strongly the spin steers. The player stands to the
// right: a factor of 0 keeps the heading at 0, and a factor of 1 has it facing 90 within five
// frames.
TEST_F(AuraCasterTest, SpinSteersByItsFactor) {
    stages->_bStageStart = false;
    for (const float factor : {0.0f, 1.0f}) {
        auto* spin = Spawn<qm::Enemy_Slime_Spin>(1004, {0, 0, 0});
        spin->_listPattern = {Entry(EnemyPattern::ATK01, EnemyPatternType::DASH, {0, 100, factor})};
        spin->_currentPattern = &spin->_listPattern[0];
        spin->_clCurrentAttackData._fAttackSpeed = 6;
        spin->_fMoveDistance = 100;
        spin->transform()->SetForward({0, 0, 1});
        player->transform()->SetPosition({10, 0, 0});
        for (int frame = 0; frame < 5; ++frame) {
            spin->Attack();
            world->Step(kFrame);
        }
        const platform::Vector3 f = spin->transform()->forward();
        EXPECT_EQ(Yaw({f.x, 0, f.z}), factor == 0 ? 0 : 90) << factor;
        // Removes this spin before the next factor is tried, so that two are not in the room
        // together.
        spin->CompulsionDead();
        StepSeconds(1.5f);
    }
}

// The firing timer is independent of the speed factor, while the movement is not. The dash keeps
// shooting although the giant is frozen.
TEST_F(AuraCasterTest, SpinGiantFiringDashKeepsItsRhythmWhileFrozen) {
    stages->_bStageStart = false;
    auto* giant = Spawn<qm::Enemy_Slime_Spin_Giant>(2003, {0, 0, 0});
    EnemyPatternData dash = Entry(EnemyPattern::ATK02, EnemyPatternType::DASH_FIRE, {0, 75, 100, 0.5f});
    dash._listFireClass = {Shot(7, 6, 360)};
    giant->_listPattern = {dash};
    giant->_currentPattern = &giant->_listPattern[0];
    giant->_fMoveDistance = 100;
    giant->transform()->SetForward({0, 0, 1});
    giant->Attack();  // no walkable mesh here: the probe is off it, the dash turns by its edge angle
    EXPECT_EQ(Yaw(giant->transform()->forward()), 75);
    giant->SetSpeedCoe(0);
    // 61 frames are slightly more than a second, which at one volley per 0.5 s makes two volleys
    // of six.
    for (int frame = 0; frame < 61; ++frame) {
        giant->Attack();
        world->Step(kFrame);
    }
    EXPECT_EQ(Active(7).size(), 12u) << "two volleys of 6 in a second of game time, frozen or not";
}

// Pieces are laid by distance covered and not by time, so the test first stands still and then
// walks.
TEST_F(AuraCasterTest, TarGiantLeavesAPiecePerStretch) {
    stages->_bStageStart = false;
    auto* tar = Spawn<qm::Enemy_Slime_Tar_Giant>(2005, {0, 0, 0});
    EnemyPatternData walk = Entry(EnemyPattern::PATROL, EnemyPatternType::ALWAYS);
    walk._listFireClass = {Shot(3)};
    tar->_listPattern = {walk};
    tar->_currentPattern = &tar->_listPattern[0];
    tar->_fCreateGroundDis = 2;
    tar->Init2();
    // The pattern is selected again because Init2 has run since the first assignment.
    tar->_currentPattern = &tar->_listPattern[0];
    tar->transform()->SetPosition({0, 0, 0});
    // Moves the measuring point to the origin, so the first stretch starts at the giant's present
    // position.
    tar->_vec3StartPos = {0, 0, 0};
    Steps(10);
    EXPECT_EQ(Active(3).size(), 0u) << "standing still leaves nothing";
    // 70 steps of 0.1 make 7 units, or 3.5 stretches of 2. The unfinished half leaves no piece.
    for (int frame = 1; frame <= 70; ++frame) {
        tar->transform()->SetPosition({0, 0, 0.1f * static_cast<float>(frame)});
        world->Step(kFrame);
    }
    EXPECT_EQ(Active(3).size(), 3u) << "3.5 stretches of 2 units";
}

// Two lives in a row show that the summons are made again after a return to the pool and that none
// from the first life remain in the list.
TEST_F(AuraCasterTest, ZombieGiantSummonsInEveryLifeAndTakesThemAlong) {
    manager->_iEnemyCount_TotalCreate = 10;
    for (int life = 0; life < 2; ++life) {
        auto* giant = Spawn<qm::Enemy_Slime_Zombie_Giant>(2006);
        ASSERT_EQ(giant->GetSummons().size(), 2u) << "life " << life;
        // A copy, so the summons can still be checked whatever the giant's death does to its own
        // list.
        std::vector<qm::Enemy*> summons = giant->GetSummons();
        StepSeconds(1.5f);
        for (qm::Enemy* z : summons) EXPECT_TRUE(z->IsSpecialState(S::INVINCIBLE));
        Kill(giant);
        for (qm::Enemy* z : summons) EXPECT_TRUE(z->IsDeathStarted());
        StepSeconds(2);
    }
}

// Covers two separate rules: the direction of the rotating laser when the target is exactly ahead,
// and the gate that holds the giant back while its big laser is out.
TEST_F(AuraCasterTest, LaserTurnsAwayFromItsAimAndTheGiantGatesItsBigLaser) {
    stages->_bStageStart = false;
    auto* laser = Spawn<qm::Enemy_Slime_Laser>(1009, {0, 0, 0});
    EnemyPatternData spin = Entry(EnemyPattern::ATK02, EnemyPatternType::FIRE_ROTATION, {0, 60});
    spin._listFireClass = {Shot(1)};
    laser->_listPattern = {spin};
    laser->_currentPattern = &laser->_listPattern[0];
    laser->transform()->SetForward({0, 0, 1});
    laser->_vec3TargetPos =
        laser->_transBulletFire->position() + platform::Vector3(0, 0, 5);  // exactly ahead
    // With the target dead ahead there is no nearer side, and the direction settles on 1. The turn
    // that follows is to the left: 60 degrees in 60 frames, from 0 to 300.
    laser->AttackFireRotation_Content();
    EXPECT_EQ(laser->_iDir, 1);
    for (int frame = 0; frame < 60; ++frame) {
        laser->Attack();
        world->Step(kFrame);
    }
    EXPECT_NEAR(Yaw(laser->transform()->forward()), 300, 1) << "60 degrees a second to the left";

    auto* giant = Spawn<qm::Enemy_Slime_Laser_Giant2>(2008, {5, 0, 0});
    EnemyPatternData big = Entry(EnemyPattern::ATK01, EnemyPatternType::FIRE);
    big._listFireClass = {Shot(7)};
    giant->_listPattern = {big};
    giant->_currentPattern = &giant->_listPattern[0];
    EnemyPatternData plain = Entry(EnemyPattern::ATK01, EnemyPatternType::FIRE);
    EnemyPatternData chance = plain;
    // A personal chance of 1 lets the entry run, and that decision is taken without consulting the
    // big laser's gate.
    chance._bRandomPatternPersonal = true;
    chance._listValue = {1};
    EXPECT_FALSE(giant->IsIterSkip(plain));
    giant->Fire(0);
    EXPECT_TRUE(giant->_bFireSkip);
    EXPECT_TRUE(giant->_savedLaser);
    EXPECT_TRUE(giant->IsIterSkip(plain)) << "the big laser is out";
    EXPECT_FALSE(giant->IsIterSkip(chance)) << "a personal chance decides alone";
    // Opens the gate although the saved laser still exists, so readiness depends on the flag and
    // not on the laser being gone.
    giant->FirePossible();
    EXPECT_FALSE(giant->IsIterSkip(plain));
    // The pointer is taken before the kill so that the projectile itself can be examined
    // afterwards.
    qm::Bullet_Enemy_Parent* saved = giant->_savedLaser.get();
    Kill(giant);
    EXPECT_FALSE(saved->gameObject()->activeSelf()) << "its big laser goes with it";
}

// Builds a script with the ring entry and three attacks, then fires from each. ATK01 and ATK03
// must leave the ring whole.
TEST_F(AuraCasterTest, OrbRingShootsOnlyInItsSecondAttack) {
    stages->_bStageStart = false;
    auto* orb = Spawn<qm::Enemy_Slime_Orb>(1010);
    EnemyPatternData ring = Entry(EnemyPattern::PATROL, EnemyPatternType::STRAIGHT);
    ring._listFireClass = {Shot(ce::kOrbBulletNo)};
    orb->_listPattern = {ring, Entry(EnemyPattern::ATK01, EnemyPatternType::FIRE, {2, 1}),
                         Entry(EnemyPattern::ATK02, EnemyPatternType::FIRE),
                         Entry(EnemyPattern::ATK03, EnemyPatternType::FIRE)};
    orb->SetIter();
    ASSERT_EQ(orb->_orb.size(), 4u);
    for (int entry : {1, 3}) {
        orb->_currentPattern = &orb->_listPattern[static_cast<std::size_t>(entry)];
        orb->Fire(0);
        EXPECT_EQ(orb->_orb.size(), 4u) << "no shot from entry " << entry;
    }
    orb->_currentPattern = &orb->_listPattern[2];
    // FireInOrder empties the ring's list, so the orbs are noted first in order to check them
    // after their release.
    std::vector<qm::Bullet_Slime_Orb*> shot;
    for (const auto& r : orb->_orb) shot.push_back(r.get());
    orb->FireInOrder();
    EXPECT_TRUE(orb->_orb.empty());
    for (auto* o : shot) EXPECT_EQ(o->_transTarget, nullptr) << "released from its circle";
}

// Auras overwrite the bonus instead of adding to it. When one dies it clears the bonus for all,
// and a survivor's next tick restores its own.
TEST_F(AuraCasterTest, TwoAurasLastAppliedWinsAndADeathClearsForATick) {
    auto* weak = Spawn<qm::Enemy_Slime_Aura>(1020, {-3, 0, 6});
    auto* strong = Spawn<qm::Enemy_Slime_Aura>(1020, {3, 0, 6});
    strong->_fAttackRatio = 0.5f;
    qm::Enemy* other = Spawn<qm::Enemy>(1006, {0, 0, 9});
    StepSeconds(1.5f);
    std::vector<float> seen;
    for (int frame = 0; frame < 12; ++frame) {
        world->Step(kFrame);
        seen.push_back(other->_fAddAtkDmgRatio);
    }
    // Either aura may have been the last to apply, so both values are accepted. A sum of 0.7 would
    // fail.
    for (float r : seen) EXPECT_TRUE(r == 0.2f || r == 0.5f) << r;
    Kill(strong);
    EXPECT_FLOAT_EQ(other->_fAddAtkDmgRatio, 0) << "every enemy loses the bonus at once";
    // Six frames, enough for the remaining aura to tick once.
    StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(other->_fAddAtkDmgRatio, 0.2f) << "the living aura gives it back at its next tick";
    Kill(weak);
}

// Needs a real walkable floor, so one of 40 by 40 units is built before the brick is spawned on
// it.
TEST_F(AuraCasterTest, BrickMovesAlongOneAxisOnTheWalkableFloor) {
    platform::NavMeshGeometry floor;
    floor.AddFloor(-20, -20, 20, 20);
    ASSERT_TRUE(platform::NavMesh::Build(floor));
    stages->_bStageStart = false;
    auto* brick = Spawn<qm::Enemy_Slime_Brick>(1008, {0, 0, 0});
    brick->_listPattern = {Entry(EnemyPattern::PATROL, EnemyPatternType::STRAIGHT)};
    brick->_currentPattern = &brick->_listPattern[0];
    brick->_clEnemyData->Chase_Speed = 4;
    player->transform()->SetPosition(
        {3, 0, 8});  // yaw about 20 degrees: heading 0, the larger of |dx| and |dz|
    brick->SetChase(EnemyPatternType::STRAIGHT);
    EXPECT_EQ(Yaw(brick->transform()->forward()), 0);
    // While chasing, this field holds the distance still to go and not a time: 8 units, the larger
    // of the offsets 3 and 8.
    EXPECT_FLOAT_EQ(brick->_fDelayTime, 8);
    brick->SetSpeedCoe(0);
    auto chaseStep = [&] {
        brick->StartCoroutine("CHASE");
        world->Step(kFrame);
    };
    // Half a second of chase steps at zero speed must not move the brick or wear the remaining
    // distance down.
    for (int frame = 0; frame < 30; ++frame) chaseStep();
    EXPECT_FLOAT_EQ(brick->transform()->position().z, 0) << "frozen: in place";
    brick->SetSpeedCoe(1);
    // 8 units at a speed of 4 take about 2 s, or 120 frames. The limit of 240 only stops a brick
    // that does not arrive.
    for (int frame = 0; frame < 240 && brick->_fDelayTime > 0; ++frame) chaseStep();
    EXPECT_NEAR(brick->transform()->position().z, 8, 0.1f);
    EXPECT_NEAR(brick->transform()->position().x, 0, 1e-4f) << "one axis only";
    // A move with no variation is exactly its distance.
    brick->_clEnemyData->Move_Distance = 2.5f;
    brick->_clEnemyData->Move_Distance_Vari = 0;
    brick->SetMove(EnemyPatternType::RANDOM_MOVE);
    EXPECT_FLOAT_EQ(brick->_fDelayTime, 2.5f);
    const float yaw = Yaw(brick->transform()->forward());
    EXPECT_TRUE(yaw == 0 || yaw == 90 || yaw == 180 || yaw == 270) << yaw;
    // Off the floor the probe draws a new heading every frame until one leads back.
    brick->transform()->SetPosition({25, 0, 0});
    brick->CollisionWall();
    EXPECT_EQ(brick->_strCurrentPattern, "MOVE");
}

// Two attack states that end on their own: the charge when it reaches the floor's edge, the
// totem's hold when its time is up. Both are driven frame by frame through the state routine until
// the script leaves the state.
TEST_F(AuraCasterTest, PinkChargeStopsAtTheEdgeAndTotemHoldsItsAttack) {
    platform::NavMeshGeometry floor;
    floor.AddFloor(-20, -20, 20, 20);
    ASSERT_TRUE(platform::NavMesh::Build(floor));
    stages->_bStageStart = false;
    auto* pink = Spawn<qm::Enemy_Slime_Pink_Giant>(2004, {0, 0, 10});
    EnemyPatternData charge = Entry(EnemyPattern::ATK02, EnemyPatternType::DASH);
    charge.iStateCount = 1;  // in its attack state
    pink->_listPattern = {charge, Entry(EnemyPattern::IDLE, EnemyPatternType::NONE)};
    pink->_iterPattern = 0;
    pink->_currentPattern = &pink->_listPattern[0];
    pink->_clCurrentAttackData._fAttackSpeed = 10;
    pink->transform()->SetForward({0, 0, 1});
    int frames = 0;
    // From z = 10 the edge at 20 is about 60 frames away at a speed of 10. The cap of 120 keeps a
    // charge that does not stop from hanging the test.
    while (pink->_currentPattern->GetCurrentEnemyState() == qm::EnemyState::ATK02 && frames < 120) {
        pink->StartCoroutine("ATK02");
        world->Step(kFrame);
        ++frames;
    }
    const float z = pink->transform()->position().z;
    EXPECT_GT(z, 15);
    // The probe looks ahead of the body, so the charge has to end short of the edge itself.
    EXPECT_LT(z, 20) << "stopped once its probe left the floor";

    auto* totem = Spawn<qm::Enemy_Slime_Totem>(1011, {-5, 0, 0});
    // The entry's first value is the hold time: 2.5 s at 60 frames a second is 150 frames, with a
    // tolerance of two for the summed frame times.
    EnemyPatternData hold = Entry(EnemyPattern::ATK01, EnemyPatternType::FIRE, {2.5f});
    hold.iStateCount = 1;
    totem->_listPattern = {hold, Entry(EnemyPattern::IDLE, EnemyPatternType::NONE)};
    totem->_iterPattern = 0;
    totem->_currentPattern = &totem->_listPattern[0];
    totem->_fTime = 0;
    frames = 0;
    while (totem->_currentPattern->GetCurrentEnemyState() == qm::EnemyState::ATK01 && frames < 300) {
        totem->StartCoroutine("ATK01");
        world->Step(kFrame);
        ++frames;
    }
    EXPECT_NEAR(frames, 150, 2) << "held 2.5 s";
}

}  // namespace
}  // namespace enemytest
