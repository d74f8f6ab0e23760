// The weapons and the damage rules on a real enemy: the damage of a projectile hit, the counted
// hit on the player, burn ticks at different frame steps, the projectile registry, target choice
// and the fire cadence. Frames are 1/60 s unless a case says otherwise.
#include <gtest/gtest.h>

#include "../enemies/EnemyTestSupport.hpp"
#include "battle/BulletDataManager.hpp"
#include "battle/BulletManager.hpp"
#include "battle/DPSManager.hpp"
#include "battle/Effect.hpp"
#include "battle/HpControl.hpp"
#include "battle/Bullet_Player_Skill.hpp"
#include "battle/Bullet_Player.hpp"
#include "battle/Bullet_Player_Luncher.hpp"
#include "abilities/RelicManager.hpp"
#include "abilities/SkillManager.hpp"
#include "content/abilities/Register.hpp"
#include "battle/PlayerManager.hpp"
#include "battle/PlayerStat.hpp"
#include "battle/Player_Fire.hpp"
#include "battle/SpecialState.hpp"
#include "battle/TextEffectManager.hpp"
#include "content/battle/BattleLayers.hpp"
#include "content/battle/weapons/WeaponContent.hpp"
#include "enemies/EnemyBody.hpp"
#include "enemies/Enemy_TargetColision.hpp"
#include "battle_ui/TutorialManager.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/physics/Layers.hpp"

namespace {

using namespace qm;

// Adds the player's stats, the weapon managers, damage texts and status effects to the enemy
// fixture. Tests about damage rules call the collision manager directly through Hit, with no
// flight involved; tests about flight, aim and cadence place projectiles or a Player_Fire in the
// world and let frames run.
class Weapons : public enemytest::BattleFixture {
protected:
    void SetUp() override {
        enemytest::BattleFixture::SetUp();
        // The layers come first because the objects made later in the set-up and in SpawnAt are
        // put on them by name.
        content::battle::DefineBattleLayers(*world);
        // A critical hit multiplies damage by 1.5, and a shotgun reload lasts 1 s. Both numbers
        // enter the expected values below, so changing them here changes those results.
        tables->listCoeData = {{1, "cri", 1.5f}, {27, "reload", 1.0f}};
        account->Init(tables);
        player->_clPlayerStat = std::make_unique<PlayerStat>();
        player->_clPlayerStat->_iHp = 1000;
        player->_clPlayerStat->_iHpMax = 1000;
        player->_clPlayerStat->_iAttack = 100;
        player->_clPlayerStat->_fAttackRate = 1;
        // Two attacks a second, so shots are 0.5 s apart and a full hit adds 0.5 to the skill
        // gauge.
        player->_clPlayerStat->_fAttackSpeed = 2;
        platform::GameObject* muzzle = world->CreateObject("FirePos", player->transform());
        muzzle->transform()->SetLocalPosition({0, 1, 0});
        player->_transFirePos = muzzle;
        texts = world->CreateObject("Texts")->AddComponent<TextEffectManager>();
        states = world->CreateObject("States")->AddComponent<SpecialState>();
        content::battle::AddWeaponManagers(*world);
        // The status effects are handed over before Init. A manager that a test creates later is
        // not yet known to the collision manager, so such tests call Init again.
        collisions->_scrSpecialState = states;
        collisions->Init();
        collisions->_player = player;
        Steps(1);
    }

    // Opens a wave room, creates one enemy and places it at the point with its 100 HP. The call
    // itself runs 0.6 s of battle, enough for a projectile at 10 units a second to cover 6 units,
    // so enemies have to be spawned before a shot whose flight matters.
    Enemy* SpawnAt(const platform::Vector3& p) {
        StartRoom(1, StageType::WAVE);
        // Raises the room's total along with each enemy made, so that killing one of several does
        // not already meet the total.
        manager->_iEnemyCount_TotalCreate += 1;
        Enemy* e = manager->CreateSlime();
        StepSeconds(0.6f);
        // With its navigation on, the enemy would walk away from the point the test relies on. The
        // agent may be absent, hence the check.
        if (auto* navi = e->_navi.get()) navi->SetEnabled(false);
        e->transform()->SetPosition(p);
        // The pool was filled before the battle's layers were defined.
        e->_scrEnemyTargetColision->gameObject()->SetLayer(platform::LayerMask::NameToLayer("EnemyTarget"));
        return e;
    }

    // Makes a projectile that is ready to hit but has no place or direction yet. The cast is
    // unchecked, so the kind has to be one whose template is a Bullet_Player; Launch works on the
    // base type and serves the other kinds.
    Bullet_Player* Bullet(int attack, Equip_WeaponBullet kind = Equip_WeaponBullet::AR) {
        auto* b = static_cast<Bullet_Player*>(BulletManager::_this->CreateProjectile(kind));
        // The registry hands projectiles out switched off.
        b->gameObject()->SetActive(true);
        // The attack given here decides the damage, not the player's own 100. The 10 is the speed
        // in units a second, and the following 0 sets no travel limit.
        b->SetPlayerBulletData(Equip_Weapon::AR, attack, 1, 0, 10, 0, 0);
        b->Init();
        return b;
    }

    void Hit(Bullet_Player* b, Enemy* e) {
        collisions->CollisionPlayerBulletToEnemy(b, e->_scrEnemyTargetColision->GetCollider(), false);
    }

    TextEffectManager* texts = nullptr;
    SpecialState* states = nullptr;
};

// Each case sets the bonuses, hits a fresh enemy once and compares the HP lost, so the bullet's
// attack of 40 is the base throughout.
TEST_F(Weapons, ProjectileDamageFollowsTheRules) {
    struct Case {
        const char* name;
        // A chance of 0 or 1 takes the luck out of the critical roll.
        float cri;
        float firstDamage;
        float criticalDmg;
        bool half;
        bool alreadyHit;
        int dealt;
    };
    // The first-hit bonus is added to 1, giving 40 x 1.5 = 60, and the same 60 comes from a
    // critical hit with no extra critical damage. The third case shows that an enemy hit before no
    // longer grants the bonus.
    const Case cases[] = {
        {"plain", 0, 0, 0, false, false, 40},
        {"first-hit bonus", 0, 0.5f, 0, false, false, 60},
        {"bonus only on the first hit", 0, 0.5f, 0, false, true, 40},
        {"critical on half damage", 1, 0, 0.3f, true, false, 39},  // 40 x 1.5 x 1.3 x 0.5 = 39
        {"critical", 1, 0, 0, false, false, 60},
    };
    for (const Case& c : cases) {
        epic->_fFirstDamage = c.firstDamage;
        epic->_fCriticalDmg = c.criticalDmg;
        player->_clPlayerStat->_fCriticalChance = c.cri;
        Enemy* e = SpawnAt({0, 0, 20});
        if (c.half) e->SetSpecialState(EnemySpecialState::HALF_DAMAGE, {});
        // Set by the test before the hit; the hit itself then has to leave it true in every case.
        e->FirstHit = c.alreadyHit;
        const int before = e->_iHp;
        Hit(Bullet(40), e);
        EXPECT_EQ(before - e->_iHp, c.dealt) << c.name;
        EXPECT_TRUE(e->FirstHit) << c.name;
        Kill(e);
        // Gives the dead enemy time to leave before the next case spawns its own.
        StepSeconds(1.5f);
    }
}

TEST_F(Weapons, BlockedAndTutorialHitsDealNothing) {
    Enemy* e = SpawnAt({0, 0, 20});
    e->SetSpecialState(EnemySpecialState::INVINCIBLE, {});
    Bullet_Player* sniperLike = Bullet(40);
    // The last argument marks the shot as penetrating. It would normally fly on through an enemy,
    // so its ending here comes from the block.
    collisions->CollisionPlayerBulletToEnemy(sniperLike, e->_scrEnemyTargetColision->GetCollider(), true);
    EXPECT_EQ(e->_iHp, 100);
    EXPECT_FALSE(sniperLike->gameObject()->activeSelf()) << "a penetrating shot ends on a blocked enemy";
    // The block is lifted so that the unchanged HP in the second half comes from the tutorial
    // alone.
    e->DeleteSpecialState(EnemySpecialState::INVINCIBLE);

    auto* tutorial = world->CreateObject("Tutorial")->AddComponent<TutorialManager>();
    // At this tutorial step a hit still goes through and shows a number, but the number is 0.
    tutorial->_eTutorialType = TUTORIAL_TYPE::InGame_Skill_Fire;
    Hit(Bullet(40), e);
    EXPECT_EQ(e->_iHp, 100);
    ASSERT_FALSE(texts->_listShown.empty());
    EXPECT_EQ(texts->_listShown.back().text, "0");
}

TEST_F(Weapons, AKillByAProjectileIsReportedOnceAndTraced) {
    Enemy* e = SpawnAt({0, 0, 20});
    // 100 HP falls to 40 and then to death with the second 60. The third shot must raise neither
    // counter, which leaves two hits and one kill.
    Hit(Bullet(60), e);
    Hit(Bullet(60), e);
    EXPECT_TRUE(e->IsDead());
    Hit(Bullet(60), e);  // a dead enemy takes nothing more
    EXPECT_EQ(collisions->_iEnemyKills, 1);
    EXPECT_EQ(collisions->_iEnemyHits, 2);
    EXPECT_EQ(TraceCount("damage: enemy"), 1);
}

TEST_F(Weapons, AnEnemyBodyHitOnThePlayerCountsOnceThenInvincibility) {
    Enemy* e = SpawnAt({0, 0, 20});
    player->_clPlayerStat->_fDRRate = 0.3f;
    EnemyBody* body = e->_scrEnemyBody.get();
    const int attack = body->GetAttack();
    collisions->CollisionEnemyBodyToPlayer(body);
    // The reduction is taken off the attack first and the resulting damage is truncated, not the
    // HP left. An attack of 25 would give 25 - 7.5 = 17.5 and cost 17 HP.
    EXPECT_EQ(player->GetCurrentHp(), 1000 - static_cast<int>(attack - 0.3f * attack));
    EXPECT_TRUE(player->_bInvincible);
    // The first hit made the player invincible, so a second contact straight after it changes
    // neither the HP nor the hit count.
    collisions->CollisionEnemyBodyToPlayer(body);
    EXPECT_EQ(player->GetCurrentHp(), 1000 - static_cast<int>(attack - 0.3f * attack)) << "invincible";
    EXPECT_EQ(collisions->_iPlayerHits, 1);
}

TEST_F(Weapons, ReflectionAndStunActOnTheAttacker) {
    Enemy* e = SpawnAt({0, 0, 20});
    epic->_fDamageReflection_Body = 0.2f;
    epic->_fCollisionStunTime_Body = 1;
    collisions->CollisionEnemyBodyToPlayer(e->_scrEnemyBody.get());
    // The reflected damage is a share of the player's attack, 0.2 x 100 = 20, and does not depend
    // on how hard the body hit.
    EXPECT_EQ(e->_iHp, 100 - static_cast<int>(0.2f * static_cast<float>(player->GetAttack())));
    EXPECT_TRUE(e->IsSpecialState(EnemySpecialState::STUN));
    // Reflected damage counts as the enemy's first hit, so a bullet that follows gets no first-hit
    // bonus.
    EXPECT_TRUE(e->FirstHit);
    StepSeconds(1.2f);
    EXPECT_FALSE(e->IsSpecialState(EnemySpecialState::STUN));
}

// A tick falls on the first frame at which a full interval has passed, and the overshoot is not
// carried on. At 0.25 s a frame the ticks come at 1, 2 and 3 s. At 0.3 s each needs four frames,
// so they come at 1.2 and 2.4 s and the next would fall after the end.
TEST_F(Weapons, BurnTicksDependOnTheFrameStep) {
    struct Case {
        float step;
        int ticks;
    };
    for (const Case c : {Case{0.25f, 3}, Case{0.3f, 2}}) {
        Enemy* e = SpawnAt({0, 0, 20});
        e->_iHp = 100;
        // Burns for 3 s with 10 damage every 1 s.
        states->ApplySpecialState(EnemySpecialState::FIRE, e, {3, 1, 10});
        states->ApplySpecialState(EnemySpecialState::FIRE, e, {9, 0.1f, 50});  // ignored while burning
        // Fourteen frames cover 3.5 s at the shorter step and 4.2 s at the longer, past the end of
        // the burn in both cases.
        for (int i = 0; i < 14; ++i) world->Step(c.step);
        EXPECT_EQ(100 - e->_iHp, 10 * c.ticks) << "step " << c.step;
        EXPECT_FALSE(e->IsSpecialState(EnemySpecialState::FIRE)) << "step " << c.step;
        Kill(e);
        StepSeconds(1.5f);
    }
}

TEST_F(Weapons, FreezeYieldsToAStunAndIceIsIgnoredOnAStunnedEnemy) {
    Enemy* e = SpawnAt({0, 0, 20});
    states->ApplySpecialState(EnemySpecialState::ICE, e, {2});
    // The state acts on the enemy's speed through its own routine, so frames have to run before
    // the factor is read.
    Steps(2);
    EXPECT_FLOAT_EQ(e->_fSpeedCoe, 0);
    states->ApplySpecialState(EnemySpecialState::STUN, e, {1});
    Steps(2);
    EXPECT_FALSE(e->IsSpecialState(EnemySpecialState::ICE)) << "the freeze ends at the stun";
    EXPECT_FLOAT_EQ(e->_fSpeedCoe, 0) << "the stun keeps the enemy still";
    // Had this second freeze been accepted or kept for later, its 2 s would outlast the stun and
    // the speed could not be back at 1 below.
    states->ApplySpecialState(EnemySpecialState::ICE, e, {2});
    EXPECT_FALSE(e->IsSpecialState(EnemySpecialState::ICE));
    // Just past the stun's 1 s, and still within the 2 s of the first freeze, so the speed of 1
    // also shows that the interrupted freeze does not resume.
    StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(e->_fSpeedCoe, 1);
}

TEST_F(Weapons, TheRegistryMakesPlayerProjectilesByKindAndSwitchesThemOff) {
    BulletManager& bm = *BulletManager::_this;
    // Two empty outcomes have to be told apart: a kind without a template gives no list, while a
    // count of 0 for a known kind gives an empty one.
    auto none = bm.CreateProjectiles(0, Equip_WeaponBullet::NO_WEAPON);
    EXPECT_FALSE(none.has_value()) << "no template for the kind";
    auto empty = bm.CreateProjectiles(0, Equip_WeaponBullet::AR);
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
    Bullet_Player_Parent* a = bm.CreateProjectile(Equip_WeaponBullet::SMG);
    Bullet_Player_Parent* b = bm.CreateProjectile(Equip_WeaponBullet::SMG);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b) << "the registry never reuses: the weapon's pool does";
    EXPECT_FALSE(a->gameObject()->activeSelf());
    a->gameObject()->SetActive(true);
    // Switches the projectiles off but does not destroy them, so the pointers held here stay
    // usable.
    bm.DisableAllBullet();
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_EQ(bm.CreateProjectile_Enemy(7), nullptr) << "no enemy template of the number";
}

// Here the contact comes from flight through the physics, unlike the tests that call Hit. At 10
// units a second the bullet covers the 6 units to the enemy well within the second.
TEST_F(Weapons, AStraightBulletFliesHitsAndEndsThroughTheContactRules) {
    Enemy* e = SpawnAt({0, 0, 6});
    Bullet_Player* b = Bullet(30);
    b->SetPosition({0, 1, 0});
    b->SetRotationForDir({0, 0, 1});
    StepSeconds(1);
    EXPECT_EQ(e->_iHp, 70);
    EXPECT_FALSE(b->gameObject()->activeSelf());

    Bullet_Player* far = Bullet(30);
    // The data is given again with a travel limit of 5, which at 10 units a second is reached
    // after 0.5 s. The checks at 0.45 s and 0.65 s lie on either side of it.
    far->SetPlayerBulletData(Equip_Weapon::AR, 30, 1, 0, 10, 5, 0);
    far->SetPosition({0, 1, 0});
    // Flies along x, where no enemy can end it before its limit does.
    far->SetRotationForDir({1, 0, 0});
    StepSeconds(0.45f);
    EXPECT_TRUE(far->gameObject()->activeSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(far->gameObject()->activeSelf()) << "ends at its travel limit";
}

TEST_F(Weapons, AutoAimPrefersAClearLineOverANearerEnemyBehindAWall) {
    // Measured from the origin, this enemy is 4 units away and the other about 7.2, both inside
    // the range of 12.
    Enemy* nearBehindWall = SpawnAt({0, 0, 4});
    Enemy* farClear = SpawnAt({4, 0, 6});
    platform::GameObject* wall = world->CreateObject("Wall");
    wall->SetLayer(platform::LayerMask::NameToLayer("Wall"));
    wall->SetTag("wall");
    wall->transform()->SetPosition({0, 1, 2});
    // The wall spans x from -1 to 1 around z = 2. It covers the straight line to the near enemy,
    // while the line to the far one passes z = 2 at about x = 1.3, beyond its edge.
    wall->AddComponent<platform::BoxCollider>()->SetSize({2, 3, 0.5f});
    auto* fire = world->CreateObject("Fire")->AddComponent<Player_Fire>();
    fire->Init(player);
    fire->_fFireRange = 12;
    // A frame runs after the wall is added, and another after it is destroyed, so that the search
    // works on the current colliders.
    Steps(1);
    EXPECT_EQ(fire->FindTarget(), farClear);
    world->Destroy(wall);
    Steps(1);
    EXPECT_EQ(fire->FindTarget(), nearBehindWall) << "with clear lines the nearer enemy wins";
}

TEST_F(Weapons, RifleFiresAtTheAttackSpeedWhileATargetIsHeld) {
    SpawnAt({0, 0, 6});
    auto* fire = world->CreateObject("Fire")->AddComponent<Player_Fire>();
    fire->Init(player);
    fire->_fFireRange = 12;
    // Finds the target and leaves the player in the attack state. It has to come before StartFire,
    // whose routine needs both to shoot.
    fire->FireRaycast();
    ASSERT_TRUE(fire->_transNearestEnemy);
    EXPECT_EQ(player->GetPlayerState(), PlayerState::ATK01);
    fire->StartFire();
    Steps(1);
    EXPECT_EQ(fire->_iShotCount, 1) << "the first shot leaves at once";
    StepSeconds(1.0f);
    // The shots leave at 0, 0.5 and 1 s, counting the one already seen.
    EXPECT_EQ(fire->_iShotCount, 3) << "two shots a second";
    // The target is still there, so the state alone holds the fire back.
    player->SetState(PlayerState::WALK);
    StepSeconds(1.0f);
    EXPECT_EQ(fire->_iShotCount, 3) << "no shot while walking";
}

// The counterpart of Bullet for any projectile kind, with a start point and a direction. Position
// and direction are set after Init, and the shot is live from the next frame on.
Bullet_Player_Parent* Launch(BulletManager& bm, Equip_WeaponBullet kind, int attack, const platform::Vector3& from,
                             const platform::Vector3& dir) {
    Bullet_Player_Parent* b = bm.CreateProjectile(kind);
    b->gameObject()->SetActive(true);
    b->SetPlayerBulletData(Equip_Weapon::AR, attack, 1, 0, 10, 0, 0);
    b->Init();
    b->SetPosition(from);
    b->SetRotationForDir(dir);
    return b;
}

TEST_F(Weapons, ASniperShotPassesOnWithFallingAttackUpToItsLimit) {
    Enemy* first = SpawnAt({0, 0, 4});
    Enemy* second = SpawnAt({0, 0, 8});
    Enemy* third = SpawnAt({0, 0, 12});
    Bullet_Player_Parent* shot = Launch(*BulletManager::_this, Equip_WeaponBullet::SNIPER, 40, {0, 1, 0}, {0, 0, 1});
    // At 10 units a second the shot could cover 15 units in this time, so the third enemy at 12 is
    // spared by the hit limit and not by a lack of time.
    StepSeconds(1.5f);
    EXPECT_EQ(100 - first->_iHp, 40);
    EXPECT_EQ(100 - second->_iHp, 20) << "attack + trunc(-attack x 0.5)";
    EXPECT_EQ(third->_iHp, 100) << "the default limit of 2 ends the shot";
    EXPECT_FALSE(shot->gameObject()->activeSelf());
}

TEST_F(Weapons, TheLauncherBlastSparesOnlyTheEnemyTheShellHit) {
    Enemy* direct = SpawnAt({0, 0, 5});
    // About 1.6 units from the enemy that the shell hits: off the flight line but within the
    // blast.
    Enemy* beside = SpawnAt({1.5f, 0, 5.5f});
    Launch(*BulletManager::_this, Equip_WeaponBullet::LUNCHER, 30, {0, 1, 0}, {0, 0, 1});
    StepSeconds(1.5f);
    // The shell and the blast deal 30 each, so a loss of 60 here would mean the enemy had been hit
    // by both.
    EXPECT_EQ(100 - direct->_iHp, 30) << "the shell's hit, not the blast's";
    EXPECT_EQ(100 - beside->_iHp, 30) << "the blast's";

    // The same pooled shell bursting on a wall later spares nobody.
    platform::GameObject* wall = world->CreateObject("Wall");
    wall->SetTag("wall");
    wall->transform()->SetPosition({-10, 1, 5});
    wall->AddComponent<platform::BoxCollider>()->SetSize({1, 3, 4});
    Launch(*BulletManager::_this, Equip_WeaponBullet::LUNCHER, 30, {-5, 1, 5}, {-1, 0, 0});
    direct->transform()->SetPosition({-8.5f, 0, 5});
    StepSeconds(1.5f);
    EXPECT_EQ(100 - direct->_iHp, 60) << "hit by the wall burst's blast";
}

TEST_F(Weapons, ADestructibleObjectShowsItsBarAfterHitsAndDiesOnce) {
    auto* obj = world->CreateObject("Crate")->AddComponent<HpControl>();
    int deaths = 0;
    // The 1 makes this a boss object, which is why its HP calls also refresh the boss bar.
    obj->Init([&deaths] { ++deaths; }, 1);
    obj->SetHp(100);
    // Read after the object's set-up, so the difference at the end counts the UseHp calls alone.
    const int bossRefresh = ui->_iBossHpBarRefresh;
    obj->UseHp(-40);
    ASSERT_TRUE(obj->_scrCharacterUI);
    CharacterUI* bar = obj->_scrCharacterUI.get();
    EXPECT_TRUE(bar->gameObject()->activeSelf());
    StepSeconds(1);
    // The bar lives about 2 s from the latest hit. The check 1.5 s later is already 2.5 s after
    // the first hit, so the bar is still on because this hit restarted its time; 0.6 s more ends
    // it.
    obj->UseHp(-10);
    EXPECT_EQ(obj->_scrCharacterUI.get(), bar) << "the same bar, its life pushed back";
    StepSeconds(1.5f);
    EXPECT_TRUE(bar->gameObject()->activeSelf());
    StepSeconds(0.6f);
    EXPECT_FALSE(bar->gameObject()->activeSelf());
    // 100 - 40 - 10 leaves 50, and the heal brings it back to 100 and no further. The next call
    // then takes exactly the full amount.
    obj->UseHp(+500);
    EXPECT_EQ(obj->Hp, 100) << "a heal stops at the maximum";
    obj->UseHp(-100);
    // A call on a dead object must not run the callback again, yet it still counts among the five
    // boss bar refreshes.
    obj->UseHp(-5);
    EXPECT_TRUE(obj->IsDead);
    EXPECT_EQ(deaths, 1) << "the death callback runs once";
    EXPECT_EQ(ui->_iBossHpBarRefresh - bossRefresh, 5) << "every call of a boss object refreshes the boss bar";
}

// Shots of each weapon's routine in 3 s (180 frames) at 2 attacks a second, the target held
// throughout: 0, 0.5 ... 2.5 s for the rifle; the shotgun at 0, 0.5, then 1 s of reload.
TEST_F(Weapons, EachWeaponKeepsItsCadence) {
    struct Case {
        const char* name;
        Equip_Weapon weapon;
        // 0 switches the boost off.
        int smgBoostEvery;
        bool reloadCancel;
        int shots;
        int boosted;  // SMG2 shots
    };
    // The submachine gun waits one interval first, so it shoots at 0.5 to 2.5 s and its fifth shot
    // is the boosted one. The shotgun loses two of the rifle's six shots to reloading and gets
    // them back when reloads are cancelled.
    const Case cases[] = {
        {"rifle: first shot at once", Equip_Weapon::AR, 0, false, 6, 0},
        {"smg: first shot after one interval", Equip_Weapon::SMG, 0, false, 5, 0},
        {"smg with the boost: every 5th", Equip_Weapon::SMG, 5, false, 5, 1},
        {"shotgun: two shells, 1 s reload", Equip_Weapon::SHOTGUN, 0, false, 4, 0},
        {"shotgun without reloads", Equip_Weapon::SHOTGUN, 0, true, 6, 0},
    };
    SpawnAt({0, 0, 6});
    for (const Case& c : cases) {
        epic->_fFireSmgDamageUpCount = c.smgBoostEvery;
        epic->_fFireSmgDamageUp = 1;
        epic->_bShotgunReloadCancle = c.reloadCancel;
        auto* fire = world->CreateObject("Fire")->AddComponent<Player_Fire>();
        fire->Init(player);
        fire->_eWeapon = c.weapon;
        // The cast relies on both enums giving these weapons the same numbers. If one were
        // renumbered alone, a weapon would fire another kind's projectile.
        fire->_eBullet = static_cast<Equip_WeaponBullet>(static_cast<int>(c.weapon));
        // The number of shells before a reload; the other weapons run without one.
        fire->_iFireCount_Max = c.weapon == Equip_Weapon::SHOTGUN ? 2 : 0;
        fire->_fFireRange = 12;
        fire->FireRaycast();
        fire->StartFire();
        int boosted = 0;
        for (int f = 0; f < 180; ++f) {
            const int before = fire->_iShotCount;
            Steps(1);
            // The data of the latest shot is overwritten by the next, so it is read in the very
            // frame in which the count rises. A boosted shot is known by an attack above the
            // player's own.
            if (fire->_iShotCount > before && fire->_bulletDataTemp->_iAttack > player->GetAttack()) ++boosted;
        }
        EXPECT_EQ(fire->_iShotCount, c.shots) << c.name;
        EXPECT_EQ(boosted, c.boosted) << c.name;
        // The old routine and its projectiles are removed before the next case, which would
        // otherwise share the enemy with them.
        world->Destroy(fire->gameObject());
        BulletManager::_this->DisableAllBullet();
        Steps(1);
    }
}

// The gauge gain of a hit is 1 / (attack speed), scaled by the overkill ratio; a volley's group
// and extra shots gain nothing more.
TEST_F(Weapons, TheSkillGaugeCountsOneHitPerVolleyAndScalesOverkill) {
    auto* pm = world->CreateObject("PlayerManager")->AddComponent<PlayerManager>();
    auto weapon = std::make_shared<EquipmentData>();
    weapon->Equip_Part = 1;
    weapon->At_Speed = 2;
    pm->_listPlayerEquipedItem = {weapon};
    SkillManager* skill = world->CreateObject("Skill")->AddComponent<SkillManager>();
    pm->_scrPlayerSkill = skill;
    struct Case {
        const char* name;
        int hpLeft;
        int attack;
        bool addBullet;
        bool sharedGroup;  // a second pellet of the same volley
        float gain;
    };
    // At 2 attacks a second a full hit is worth 0.5. With 30 HP left and 120 damage only a quarter
    // of the hit was needed, so it gains 0.5 x 30 / 120 = 0.125.
    const Case cases[] = {
        {"full hit", 100, 40, false, false, 0.5f},
        {"overkill: 30 HP left of 120 damage", 30, 120, false, false, 0.125f},
        {"extra shot", 100, 40, true, false, 0},
        {"second pellet of a volley", 100, 40, false, true, 0},
    };
    auto group = std::make_shared<Bullet_Player_Parent::Community>();
    for (const Case& c : cases) {
        Enemy* e = SpawnAt({0, 0, 20});
        e->_iHp = c.hpLeft;
        Bullet_Player* b = Bullet(c.attack);
        b->_bAddBullet = c.addBullet;
        if (c.sharedGroup) {
            // Pellets of one volley share this object. Once one of them has reported its
            // collision, the others still hit but add nothing to the gauge.
            group->Collision();  // the first pellet counted already
            b->SetCommunity(group);
        }
        // The gauge carries over from case to case, so each gain is measured as a difference.
        const float before = skill->_fGage;
        Hit(b, e);
        EXPECT_FLOAT_EQ(skill->_fGage - before, c.gain) << c.name;
        Kill(e);
        StepSeconds(1.5f);
    }
}

TEST_F(Weapons, AHealPickupShowsItsNumberAndADeadPlayerPicksUpNothing) {
    player->_clPlayerStat->_iHp = 500;
    // Type 2 is the heal. The HP was lowered to 500 first so that the whole 40 fits under the
    // maximum of 1000.
    collisions->CollisionItemToPlayer(2, 40, "");
    EXPECT_EQ(player->GetCurrentHp(), 540);
    ASSERT_FALSE(texts->_listShown.empty());
    EXPECT_EQ(texts->_listShown.back().text, "40");
    const size_t shown = texts->_listShown.size();
    player->_bDead = true;
    collisions->CollisionItemToPlayer(2, 40, "");
    EXPECT_EQ(texts->_listShown.size(), shown);
}

TEST_F(Weapons, SkillProjectilesShapeAndEndThemselves) {
    auto* wave = world->CreateObject("Wave")->AddComponent<Bullet_Player_Skill_Musician>();
    wave->SetPlayerBulletData(std::make_shared<PlayerBulletData>(Equip_Weapon::AR, 100, 1, 0, 0, 0, 0));
    // The projectile picks its own shape and scales the attack it is given by that shape's
    // percentage, so the expected value can be worked out only after the data has been set.
    const int expected = static_cast<int>(100 * wave->_arrDamagePercent[static_cast<size_t>(wave->_iShape)]);
    EXPECT_EQ(wave->GetPlayerBulletData()->_iAttack, expected) << "shape " << wave->_iShape;
    wave->_fDistance = 0;
    wave->Play();
    Steps(2);
    EXPECT_FALSE(wave->gameObject()->activeSelf()) << "no distance: ended at its first step";

    auto* police = world->CreateObject("Police")->AddComponent<Bullet_Player_Skill_Police>();
    police->_bPenetration = true;
    Enemy* e = SpawnAt({0, 0, 20});
    // Contacts are reported by hand here, so neither flight nor layers play a part.
    police->OnTriggerEnter(e->_scrEnemyTargetColision->GetCollider());
    EXPECT_TRUE(police->gameObject()->activeSelf()) << "passes through enemies";
    platform::GameObject* wall = world->CreateObject("Wall");
    // The tag is what tells the projectile that it has met a wall.
    wall->SetTag("wall");
    police->OnTriggerEnter(wall->AddComponent<platform::BoxCollider>());
    EXPECT_FALSE(police->gameObject()->activeSelf()) << "ends at a wall";
}

// The soldier's blast opens its area for a frame after its delay and frees itself once its
// effect has gone out and 2 s have passed; an effect that stays on keeps it (as specified).
TEST_F(Weapons, TheSoldierBlastFreesItselfOnlyAfterItsEffect) {
    auto* blast = world->CreateObject("Blast")->AddComponent<Bullet_Player_Skill_Soldier>();
    blast->_col = blast->gameObject()->AddComponent<platform::SphereCollider>();
    blast->_goEffect = world->CreateObject("Effect", blast->transform());
    blast->_fTime = 0.5f;
    blast->SetPlayerBulletData(std::make_shared<PlayerBulletData>(Equip_Weapon::AR, 100, 1, 0, 0, 0, 0));
    // The area takes its radius from the projectile's range.
    EXPECT_FLOAT_EQ(blast->_col->radius(), blast->_fRange);
    // Switches off the area and the effect but not the object, which has to stay on to run the
    // delayed blast.
    blast->DisableObj();
    EXPECT_FALSE(blast->_col->enabled());
    EXPECT_FALSE(blast->_goEffect->activeSelf());
    // Despite its name, this starts the sequence: it waits for the delay, opens the area for a
    // frame and then watches the effect.
    blast->Disable();
    StepSeconds(0.55f);
    EXPECT_TRUE(blast->_goEffect->activeSelf()) << "the blast after its delay";
    // More than the 2 s have passed by now, so the effect is the one thing still holding the
    // object.
    StepSeconds(2.5f);
    EXPECT_FALSE(blast->_col->enabled()) << "the area was open for one frame";
    EXPECT_TRUE(blast->gameObject()->activeSelf()) << "its effect is still on";
    blast->_goEffect->SetActive(false);
    Steps(2);
    EXPECT_FALSE(blast->gameObject()->activeSelf()) << "freed once the effect has gone out";
}

TEST_F(Weapons, AnAttackLimitAreaLeftRemovesTheEntryItsEnterAdded) {
    SpawnAt({0, 0, 20});  // a room in progress
    auto* area = world->CreateObject("Area")->AddComponent<Bullet_Enemy_Parent>();
    area->_bulletData._listDebuffs = {std::make_shared<Debuffs>(Debuffs{EnemyProjectileAttribute::ATK_LIMIT, 0, 0})};
    // The last argument is false on entering the area and true on leaving it. Both calls have to
    // name the same area for the entry to be taken out again.
    collisions->CollisionEnemyDebuffNoDmgToPlayer(area, false);
    EXPECT_EQ(player->_listDebuffs.size(), 1u);
    collisions->CollisionEnemyDebuffNoDmgToPlayer(area, true);
    EXPECT_TRUE(player->_listDebuffs.empty());
}

// A fan attack tests invincibility before its geometry: an invincible player far outside the fan
// still sees the invincible text, and nothing is dealt.
TEST_F(Weapons, AFanShowsTheInvincibleTextBeforeItsGeometry) {
    Enemy* e = SpawnAt({0, 0, 20});
    collisions->values = {"invincible", "miss", "head"};
    player->_bInvincible = true;
    player->transform()->SetPosition({50, 0, 50});
    // The fan deals 30 and opens from the enemy along -z, with a reach of 3 and an angle of 60
    // degrees.
    collisions->CollisionEnemyToPlayer_Sector_Melee(e, nullptr, 30, e->transform(), {0, 0, -1}, 3, 60);
    ASSERT_FALSE(texts->_listShown.empty());
    EXPECT_EQ(texts->_listShown.back().text, "invincible");
    player->_bInvincible = false;
    // The earlier text stays in the list, so silence is shown by an unchanged size and not by an
    // empty list.
    const size_t shown = texts->_listShown.size();
    collisions->CollisionEnemyToPlayer_Sector_Melee(e, nullptr, 30, e->transform(), {0, 0, -1}, 3, 60);
    EXPECT_EQ(texts->_listShown.size(), shown) << "outside the fan: silent";
    EXPECT_EQ(player->GetCurrentHp(), 1000);
    // Two units in front of the enemy along the fan's direction, so inside both reach and angle;
    // with no damage reduction set, the full 30 is dealt.
    player->transform()->SetPosition({0, 0, 18});
    collisions->CollisionEnemyToPlayer_Sector_Melee(e, nullptr, 30, e->transform(), {0, 0, -1}, 3, 60);
    EXPECT_EQ(player->GetCurrentHp(), 970);
}

}  // namespace

namespace {

TEST_F(Weapons, HitsReachTheMeterOnlyWhileItRunsAndShowTheirEffects) {
    auto* meter = world->CreateObject("Meter")->AddComponent<DPSManager>();
    meter->_goParent = world->CreateObject("MeterPanel");
    // The fixture ran Init before this meter existed. The reference is cleared and Init run again
    // so that the collision manager finds the meter and closes its panel.
    collisions->_scrDPSManager.reset();
    collisions->Init();
    EXPECT_FALSE(meter->_goParent->activeSelf()) << "the battle closes the meter";
    Enemy* e = SpawnAt({0, 0, 20});
    Hit(Bullet(30), e);
    EXPECT_EQ(meter->_fDamage, 0) << "a stopped meter ignores hits";
    meter->_bDPSStart = true;
    Hit(Bullet(30), e);
    // Two hits of 30 have left 40 HP, but the meter adds the whole 90. The last argument books the
    // damage under relics, apart from the bullets' 30.
    collisions->DamageToEnemy(90, e->_scrEnemyTargetColision->GetCollider(), true);
    EXPECT_EQ(meter->_fDamage, 30);
    EXPECT_EQ(meter->_fRelicDamage, 90) << "a killing hit counts in full";
}

TEST_F(Weapons, TheMuzzleFlashOfTheWeaponKindPlaysWithItsSideFlashes) {
    SpawnAt({0, 0, 6});
    auto* fire = world->CreateObject("Fire")->AddComponent<Player_Fire>();
    std::vector<Effect_Player_Fire*> flashes;
    // The rifle's flash comes second, so simply taking the first entry would fail the test.
    for (Equip_Weapon kind : {Equip_Weapon::SMG, Equip_Weapon::AR}) {
        platform::GameObject* go = world->CreateObject("Flash");
        auto* flash = go->AddComponent<Effect_Player_Fire>();
        flash->_eWeapon = kind;
        flash->_goSubEffect_1 = world->CreateObject("Diagonal", go->transform());
        flash->_goSubEffect_2 = world->CreateObject("Side", go->transform());
        go->SetActive(false);
        fire->_listEffectPlayerFire.emplace_back(flash);
        flashes.push_back(flash);
    }
    // The flash is chosen here by weapon kind, so the list has to be filled beforehand.
    fire->Init(player);
    ASSERT_EQ(fire->_fireEffect.get(), flashes[1]) << "the rifle's flash, not the first in the list";
    EXPECT_FALSE(flashes[1]->gameObject()->activeSelf());
    fire->_fFireRange = 12;
    fire->FireRaycast();
    fire->StartFire();
    // The rifle's first shot leaves in this frame and plays the flash.
    Steps(1);
    EXPECT_TRUE(flashes[1]->gameObject()->activeSelf());
    EXPECT_FALSE(flashes[1]->_goSubEffect_1->activeSelf()) << "no angled-shot relic fired";
    EXPECT_FALSE(flashes[0]->gameObject()->activeSelf()) << "another kind's flash never plays";
}

}  // namespace

namespace {

// A head shot shows its text with the critical and head-shot looks, a critical hit's number the
// critical look, and the invincible text is a plain text in the miss colour (not a status word).
TEST_F(Weapons, HeadShotCriticalAndMissTextsHaveTheirLooks) {
    auto* relics = world->CreateObject("RelicManager")->AddComponent<RelicManager>();
    relics->_normalStat._fHeadShotChance = 1;
    // The head shot needs the relic as well as the chance, so the check answers yes for this relic
    // alone and the chance of 1 makes the roll certain.
    collisions->_funcIsRelic = [](RelicTemper t) { return t == RelicTemper::HEAD_SHOT; };
    collisions->values = {"invincible", "miss", "head"};
    Enemy* e = SpawnAt({0, 0, 20});
    Hit(Bullet(40), e);
    ASSERT_FALSE(texts->_listShown.empty());
    // Copied, because later hits add to the list and could move its entries.
    const auto head = texts->_listShown.back();
    EXPECT_EQ(head.text, "head");
    EXPECT_TRUE(head.critical && head.headshot);
    EXPECT_FALSE(head.debuff) << "a plain text, not the status pool";
    EXPECT_TRUE(e->IsDead()) << "a head shot takes the whole HP";
    EXPECT_EQ(TraceCount("text: \"head\" with the critical and head-shot looks"), 1);
    StepSeconds(1.5f);

    // Without the relic no head shot can happen, although the chance is still 1, so the last text
    // of the next hit is its damage number.
    collisions->_funcIsRelic = {};
    player->_clPlayerStat->_fCriticalChance = 1;
    Enemy* other = SpawnAt({0, 0, 20});
    Hit(Bullet(40), other);
    EXPECT_TRUE(texts->_listShown.back().critical);
    EXPECT_EQ(texts->_listShown.back().color, GameDataDefine::_gColorCritical);

    player->_bInvincible = true;
    collisions->CollisionEnemyBodyToPlayer(other->_scrEnemyBody.get());
    EXPECT_EQ(texts->_listShown.back().text, "invincible");
    EXPECT_EQ(texts->_listShown.back().color, GameDataDefine::_gColorMiss);
    EXPECT_FALSE(texts->_listShown.back().debuff);
}

TEST_F(Weapons, AStatusRelicActsOnEveryBulletHit) {
    auto* relics = world->CreateObject("RelicManager")->AddComponent<RelicManager>();
    relics->_listRelicValueData = content::abilities::RelicValueAssets();
    // Gives every relic value asset a matching data row, linked by name and kind, so that
    // AcquireRelic can look up the one it is asked for.
    for (const auto& asset : relics->_listRelicValueData) {
        RelicData row;
        row.No = asset.name;
        row.Type_enum = asset._eTemper;
        row.Rank = 1;
        row.Own_Limit = 5;
        relics->_listRelicDataClone.push_back(row);
    }
    relics->_player = player;
    collisions->_funcIsRelic = {};
    // Runs again because the relic manager did not exist when the fixture first called it; without
    // the link a bullet hit would not reach the relic.
    collisions->Init();
    relics->AcquireRelic(RelicTemper::POISON);
    Enemy* e = SpawnAt({0, 0, 20});
    // A hit of 10 leaves the enemy alive with 90 HP, so it can still take on the poison.
    Hit(Bullet(10), e);
    EXPECT_TRUE(e->IsSpecialState(EnemySpecialState::POISON)) << "the hit hands the scene's status effects to the relic";
}

}  // namespace
