// The relic effects that move, tick or stand in the room, in a room of standing dummy enemies
// (HP 100) with walls, a relic attack of 10 and a seeded random source: hit lists and damage per
// kind, the procs' cooldowns, pausing, pooling, the zone ticks, the orb spacing, the shell, the
// turret's sight and the robot's walk.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "abilities/RelicManager.hpp"
#include "abilities/Relic_Fragment_Bullet.hpp"
#include "abilities/Relic_Homing_Missile.hpp"
#include "abilities/Relic_LaserFance.hpp"
#include "abilities/Relic_Orb.hpp"
#include "abilities/Relic_Self_Destruction_Robot.hpp"
#include "abilities/Relic_SpiralSaw.hpp"
#include "abilities/Relic_TurtleShell.hpp"
#include "abilities/Relic_Turret.hpp"
#include "abilities/Relic_VoidSphere.hpp"
#include "content/abilities/RelicFieldTemplates.hpp"
#include "content/abilities/Register.hpp"
#include "content/battle/BattleLayers.hpp"
#include "enemies/EnemyTestSupport.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/nav/NavMeshGeometry.hpp"
#include "platform/nav/NavMeshWorld.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Layers.hpp"
#include "platform/physics/SphereCollider.hpp"

namespace {

using namespace enemytest;
using qm::Enemy;
using T = qm::RelicTemper;
using V3 = platform::Vector3;

constexpr int kAttack = 10;

class RelicField : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        auto& layers = world->Get<platform::Layers>();
        layers.Define(9, "Wall");
        layers.Define(10, "TransparentWall");
        relics = world->CreateObject("RelicManager")->AddComponent<qm::RelicManager>();
        relics->_listRelicValueData = content::abilities::RelicValueAssets();
        for (const auto& asset : relics->_listRelicValueData) {
            qm::RelicData row;
            row.No = asset.name;
            row.Type_enum = asset._eTemper;
            row.Rank = 1;
            row.Own_Limit = 5;
            relics->_listRelicDataClone.push_back(row);
        }
        content::abilities::AddRelicFieldTemplates(*world, relics->_listRelicPref);
        player->_playerNormalData = std::make_unique<qm::CharacterData>();
        player->_playerNormalData->At = kAttack;
        relics->_player = player;
        // The room: 24 x 24 inside walls, a navigation mesh on its floor.
        Wall({0, 1, 12.5f}, {26, 2, 1});
        Wall({0, 1, -12.5f}, {26, 2, 1});
        Wall({12.5f, 1, 0}, {1, 2, 26});
        Wall({-12.5f, 1, 0}, {1, 2, 26});
        platform::NavMeshGeometry floor;
        floor.AddFloor(-12, -12, 12, 12);
        world->Get<platform::NavMeshWorld>().Build(floor);
        Steps(1);
    }

    platform::GameObject* Wall(const V3& center, const V3& size) {
        platform::GameObject* go = world->CreateObject("Wall");
        go->SetTag("wall");
        go->SetLayer(9);
        go->transform()->SetPosition(center);
        go->AddComponent<platform::BoxCollider>()->SetSize(size);
        return go;
    }

    // Standing enemies at the points, past their appearance.
    std::vector<Enemy*> SpawnAt(const std::vector<V3>& points) {
        StartRoom(1, qm::StageType::WAVE);
        std::vector<Enemy*> out;
        for (std::size_t i = 0; i < points.size(); ++i) {
            manager->_iEnemyCount_TotalCreate += 1;
            out.push_back(manager->CreateSlime());
        }
        StepSeconds(0.6f);
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (auto* navi = out[i]->_navi.get()) navi->SetEnabled(false);
            out[i]->transform()->SetPosition(points[i]);
        }
        Steps(1);
        return out;
    }

    qm::RelicDataScriptableObject& Asset(T t) { return *relics->FindRelicDataScriptObj(t); }
    std::vector<float>& Ret(T t) { return Asset(t)._listReturnValue; }

    template <typename K>
    K* Take(T t) {
        qm::Relic* r = relics->FindRelicPrefClone(t);
        r->ChangeData(&Asset(t));
        r->gameObject()->SetActive(true);
        return dynamic_cast<K*>(r);
    }
    int Clones(T t) const {
        int n = 0;
        for (const auto& r : relics->_listRelicPrefClone) n += r && r->_eTemper == t;
        return n;
    }
    int Shown(T t) const {
        int n = 0;
        for (const auto& r : relics->_listRelicPrefClone) n += r && r->_eTemper == t && r->gameObject()->activeSelf();
        return n;
    }
    static int Lost(const Enemy* e) { return 100 - e->GetHp(); }

    qm::RelicManager* relics = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Moving projectiles
// ---------------------------------------------------------------------------------------------

TEST_F(RelicField, FragmentBulletSplitsAtTheFirstEnemyAndItsFragmentsSpareThatEnemy) {
    relics->AcquireRelic(T::FRAGMENT_BULLET);  // r: bonus 0.5, speed 15, fragment bonus 0.2, 3 fragments
    std::vector<V3> ring;
    for (int i = 0; i < 8; ++i) {
        const float a = (static_cast<float>(i) * 45 + 22.5f) * platform::math::kDeg2Rad;  // none on the bullet's line
        ring.push_back({4 * std::cos(a), 0, 6 + 4 * std::sin(a)});
    }
    std::vector<V3> points = ring;
    points.push_back({0, 0, 6});
    const auto enemies = SpawnAt(points);
    Enemy* first = enemies.back();

    auto* bullet = Take<qm::Relic_Fragment_Bullet>(T::FRAGMENT_BULLET);
    bullet->SetAttackDmg(kAttack);
    bullet->FireRelic(V3{0, 1, 0}, V3{0, 0, 1});
    EXPECT_EQ(bullet->GetAt(), 15) << "10 + trunc(0.5 x 10)";
    for (int i = 0; i < 60 && Lost(first) == 0; ++i) Steps(1);
    EXPECT_EQ(Lost(first), 15);
    ASSERT_EQ(bullet->_listBulletChildClone.size(), 3u);
    for (auto& child : bullet->_listBulletChildClone) {
        EXPECT_TRUE(child->gameObject()->activeSelf());
        EXPECT_EQ(child->GetAt(), 12) << "from the bullet's own 10, not its boosted 15";
    }
    EXPECT_FALSE(bullet->_goModel->activeSelf());

    StepSeconds(2);  // every fragment reaches a wall
    EXPECT_EQ(Lost(first), 15) << "the fragments pass through the enemy their bullet hit";
    int ringDamage = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        EXPECT_EQ(Lost(enemies[i]) % 12, 0);
        ringDamage += Lost(enemies[i]);
    }
    EXPECT_GT(ringDamage, 0);
    EXPECT_FALSE(bullet->gameObject()->activeSelf()) << "the bullet frees itself after its last fragment";

    // Fewer than one fragment: the bullet hides itself the frame after its split.
    Ret(T::FRAGMENT_BULLET)[4] = 0.9f;
    auto* again = Take<qm::Relic_Fragment_Bullet>(T::FRAGMENT_BULLET);
    EXPECT_EQ(again, bullet) << "a free bullet is reused";
    again->SetAttackDmg(kAttack);
    again->FireRelic(V3{0, 1, 0}, V3{0, 0, -1});
    for (int i = 0; i < 120 && again->_goModel->activeSelf(); ++i) Steps(1);
    Steps(1);
    EXPECT_FALSE(again->gameObject()->activeSelf());
    EXPECT_EQ(again->_listBulletChildClone.size(), 3u) << "no fragment was made beyond peak use";
    EXPECT_EQ(Clones(T::FRAGMENT_BULLET), 1);
}

TEST_F(RelicField, HomingMissileHomesExplodesAndIsGatedByItsCooldown) {
    relics->AcquireRelic(T::HOMING_MISSILE);  // r: factor 1.2, chance, acceleration 10
    Ret(T::HOMING_MISSILE)[1] = 1;
    relics->WhenPlayerFire();
    EXPECT_EQ(Shown(T::HOMING_MISSILE), 0) << "no enemy: the missile stays hidden";

    const auto enemies = SpawnAt({{2, 0, 8}, {-8, 0, -8}});
    StepSeconds(1);  // the reuse time of the first roll has passed
    relics->WhenPlayerFire();
    EXPECT_EQ(Shown(T::HOMING_MISSILE), 1);
    auto* missile = dynamic_cast<qm::Relic_Homing_Missile*>(relics->_listRelicPrefClone.back().get());
    Steps(1);
    relics->WhenPlayerFire();  // cooling down from the next frame on: no second missile
    EXPECT_EQ(Shown(T::HOMING_MISSILE), 1);
    ASSERT_NE(missile, nullptr);
    EXPECT_GT(missile->transform()->forward().y, 0.5f) << "launched steeply upwards";
    for (int i = 0; i < 300 && missile->_goModel->activeSelf(); ++i) Steps(1);
    EXPECT_EQ(Lost(enemies[0]), 12) << "trunc(1.2 x 10), once";
    EXPECT_TRUE(missile->_goEffect->activeSelf());
    StepSeconds(2.6f);
    EXPECT_FALSE(missile->gameObject()->activeSelf());

    // A target that dies in the homing phase: on through its last aim point, then a burst.
    StepSeconds(0.6f);  // the kind's reuse time
    relics->WhenPlayerFire();
    ASSERT_TRUE(missile->_goModel->activeSelf());
    // Killed once the missile closes in on it.
    float before = 1e9f;
    for (int i = 0; i < 300; ++i) {
        Steps(1);
        const float d = platform::math::Distance(missile->transform()->position(), missile->_vec3TargetPos);
        if (missile->_bTurn && d < before && d < 4) break;
        before = d;
    }
    ASSERT_TRUE(missile->_goModel->activeSelf());
    const V3 aim = missile->_vec3TargetPos;
    Kill(enemies[0]);
    const float lastDistance = missile->_fDistance;
    for (int i = 0; i < 300 && missile->_goModel->activeSelf(); ++i) Steps(1);
    EXPECT_TRUE(missile->_goEffect->activeSelf());
    // Past the point, once farther from it than when the target was lost.
    const V3 burst = missile->transform()->position();
    EXPECT_GT(glm::dot(burst - aim, missile->transform()->forward()), 0);
    EXPECT_NEAR(platform::math::Distance(burst, aim), lastDistance, 0.4f);
    EXPECT_EQ(Lost(enemies[1]), 0) << "no new target in the homing phase";
    StepSeconds(2.6f);

    // The acceleration read at the first firing stays with the clone.
    Ret(T::HOMING_MISSILE)[2] = 99;
    relics->WhenPlayerFire();
    EXPECT_TRUE(missile->_goModel->activeSelf());
    EXPECT_FLOAT_EQ(missile->_fOriSpeed, 10);
}

TEST_F(RelicField, SpiralSawFollowsItsSpiralHitsOncePerEntryAndPoolsToPeakUse) {
    relics->AcquireRelic(T::SPRIAL_SAW);  // v: 360 degrees/s, 2 units/s, 2 s
    Ret(T::SPRIAL_SAW)[1] = 1;
    const auto enemies = SpawnAt({{-3, 0, 0}});
    relics->WhenPlayerFire();
    auto* saw = dynamic_cast<qm::Relic_SpiralSaw*>(relics->_listRelicPrefClone.back().get());
    ASSERT_NE(saw, nullptr);
    Steps(30);  // half a turn, radius 1
    EXPECT_NEAR(saw->transform()->position().x, -1, 0.02f);
    EXPECT_NEAR(saw->transform()->position().z, 0, 0.05f);
    EXPECT_NEAR(saw->transform()->position().y, 1, 1e-4f) << "at the player's targeting point";
    StepSeconds(1.6f);
    EXPECT_FALSE(saw->gameObject()->activeSelf());
    EXPECT_EQ(Lost(enemies[0]), 8) << "one pass, trunc(0.8 x 10)";

    // Two at once need two clones; later firings reuse them.
    for (int i = 0; i < 2; ++i) Take<qm::Relic_SpiralSaw>(T::SPRIAL_SAW)->FireRelic(V3{0, 1, 0});
    StepSeconds(2.2f);
    for (int i = 0; i < 2; ++i) {
        Take<qm::Relic_SpiralSaw>(T::SPRIAL_SAW)->FireRelic(V3{0, 1, 0});
        StepSeconds(2.2f);
    }
    EXPECT_EQ(Clones(T::SPRIAL_SAW), 2);

    // No lifetime: hidden at its first step, where it was fired.
    Asset(T::SPRIAL_SAW)._listRelicValue[5] = 0;
    auto* still = Take<qm::Relic_SpiralSaw>(T::SPRIAL_SAW);
    still->FireRelic(V3{5, 1, 5});
    Steps(1);
    EXPECT_FALSE(still->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(still->transform()->position().x, 5);
}

// ---------------------------------------------------------------------------------------------
// Damage zones
// ---------------------------------------------------------------------------------------------

// Frames at which the enemy lost HP, from now on, over `frames` frames.
std::vector<int> HitFrames(RelicField* f, Enemy* e, int frames, const std::function<void()>& step) {
    std::vector<int> out;
    int hp = e->GetHp();
    for (int i = 0; i < frames; ++i) {
        step();
        if (e->GetHp() != hp) out.push_back(i);
        hp = e->GetHp();
    }
    (void)f;
    return out;
}

TEST_F(RelicField, LaserFenceTicksWhileLiveBreaksAndRegrowsInFrontOfThePlayer) {
    const auto enemies = SpawnAt({{0, 0, 4}});
    relics->AcquireRelic(T::LASER_FENCE);  // damage trunc(0.3 x 10) = 3; regrowth 6 s, live 4 s, tick 0.5 s
    ASSERT_EQ(Clones(T::LASER_FENCE), 1);
    auto* fence = dynamic_cast<qm::Relic_LaserFance*>(relics->_listRelicPrefClone.back().get());
    EXPECT_NEAR(fence->transform()->position().z, 4, 1e-4f);
    EXPECT_TRUE(fence->_goModel->activeSelf());
    EXPECT_FALSE(fence->IsLive()) << "not live while rising";

    const auto hits = HitFrames(this, enemies[0], 300, [&] { Steps(1); });  // 5 s
    ASSERT_GE(hits.size(), 8u);
    EXPECT_NEAR(hits.front(), 30, 2) << "the first tick as the fence goes live after its 0.5 s rise";
    for (std::size_t i = 1; i < hits.size(); ++i) EXPECT_NEAR(hits[i] - hits[i - 1], 30, 1);
    EXPECT_EQ(Lost(enemies[0]), 3 * static_cast<int>(hits.size()));
    EXPECT_FALSE(fence->IsLive());
    EXPECT_TRUE(fence->_goBoomEffect->activeSelf()) << "broken 4 s after going live";
    const int afterBreak = enemies[0]->GetHp();

    // A second copy raises the damage of the same fence.
    relics->AcquireRelic(T::LASER_FENCE);
    EXPECT_EQ(Clones(T::LASER_FENCE), 1);
    EXPECT_EQ(fence->GetAt(), 4) << "trunc(0.3 x 1.5 x 10)";

    // The regrowth runs on fought room time only and places the fence before the player again.
    stages->_bStageClear = true;
    StepSeconds(3);
    EXPECT_FALSE(fence->_goModel->activeSelf());
    stages->_bStageClear = false;
    player->transform()->SetPosition({-5, 0, 0});
    StepSeconds(1.7f);  // 6 s of fought time since it went live
    EXPECT_TRUE(fence->_goModel->activeSelf());
    EXPECT_NEAR(fence->transform()->position().x, -5, 1e-4f);
    EXPECT_EQ(enemies[0]->GetHp(), afterBreak);

    relics->DeleteRelicAll(T::LASER_FENCE);
    EXPECT_FALSE(fence->gameObject()->activeSelf());
}

TEST_F(RelicField, FenceFiredInAClearedRoomWaitsForTheNextRoom) {
    relics->AcquireRelic(T::LASER_FENCE);
    auto* fence = dynamic_cast<qm::Relic_LaserFance*>(relics->_listRelicPrefClone.back().get());
    StepSeconds(2);
    EXPECT_FALSE(fence->_goModel->activeSelf());
    StartRoom(1, qm::StageType::WAVE);
    Steps(2);
    EXPECT_TRUE(fence->_goModel->activeSelf());
}

TEST_F(RelicField, VoidSphereTicksEnemiesInsideAndItsTicksKeepNewSpheresClosed) {
    const auto enemies = SpawnAt({{0, 0, 5}});
    relics->AcquireRelic(T::VOID_SPHERE);  // damage 10, live 3 s, tick 0.5 s
    Ret(T::VOID_SPHERE)[2] = 1;
    relics->WhenEnemyHit(enemies[0], static_cast<qm::Bullet_Player_Parent*>(nullptr), nullptr);
    ASSERT_EQ(Shown(T::VOID_SPHERE), 1);
    auto* sphere = dynamic_cast<qm::Relic_VoidSphere*>(relics->_listRelicPrefClone.back().get());
    EXPECT_FLOAT_EQ(sphere->transform()->localScale().x, 1);

    auto hits = HitFrames(this, enemies[0], 105, [&] { Steps(1); });
    ASSERT_EQ(hits.size(), 4u) << "at once, then every 0.5 s";
    EXPECT_LE(hits.front(), 2);
    relics->WhenEnemyHit(enemies[0], static_cast<qm::Bullet_Player_Parent*>(nullptr), nullptr);
    EXPECT_EQ(Shown(T::VOID_SPHERE), 1) << "the sphere's ticks keep the kind cooling down";

    // Leaving stops the ticks; coming back ticks at once.
    enemies[0]->transform()->SetPosition({8, 0, 8});
    hits = HitFrames(this, enemies[0], 20, [&] { Steps(1); });
    EXPECT_TRUE(hits.empty());
    enemies[0]->transform()->SetPosition({0, 0, 5});
    hits = HitFrames(this, enemies[0], 6, [&] { Steps(1); });
    EXPECT_EQ(hits.size(), 1u);

    StepSeconds(1.2f);  // 3 s after opening
    EXPECT_FALSE(sphere->_goModel->activeSelf());
    EXPECT_TRUE(sphere->_goDisableEffect->activeSelf());
    StepSeconds(1.6f);
    EXPECT_FALSE(sphere->gameObject()->activeSelf());

    relics->AcquireRelicMulti(T::VOID_SPHERE, 2);
    Ret(T::VOID_SPHERE)[2] = 1;
    relics->WhenEnemyHit(enemies[0], static_cast<qm::Bullet_Player_Parent*>(nullptr), nullptr);
    EXPECT_NEAR(sphere->transform()->localScale().x, 1.4f, 1e-5f) << "1 + 2 x 0.2 with three copies";
}

// On the battle's layers: a relic's colliders sit on "Relic", still meet the enemies and enemy
// projectiles they read, and neither a player's projectile nor another relic hears of them.
class RelicFieldOnBattleLayers : public RelicField {
protected:
    void SetUp() override {
        RelicField::SetUp();
        content::battle::DefineBattleLayers(*world);
    }
};

struct HeardTriggers : platform::Component {
    std::vector<std::string> from;
    void OnTriggerEnter(platform::Collider* other) override { from.push_back(other->gameObject()->name()); }
};

TEST_F(RelicFieldOnBattleLayers, RelicsMeetWhatTheyReadAndNothingElse) {
    const int relicLayer = platform::LayerMask::NameToLayer("Relic");
    ASSERT_GE(relicLayer, 0);
    const auto enemies = SpawnAt({{0, 0, 5}});
    relics->AcquireRelic(T::VOID_SPHERE);
    Ret(T::VOID_SPHERE)[2] = 1;
    relics->AcquireRelic(T::TURTLE_SHELL);
    auto* shell = dynamic_cast<qm::Relic_TurtleShell*>(relics->_listRelicPrefClone.back().get());
    ASSERT_NE(shell, nullptr);
    relics->WhenEnemyHit(enemies[0], static_cast<qm::Bullet_Player_Parent*>(nullptr), nullptr);
    ASSERT_EQ(Shown(T::VOID_SPHERE), 1);
    qm::Relic* sphere = nullptr;
    for (const auto& r : relics->_listRelicPrefClone)
        if (r && r->_eTemper == T::VOID_SPHERE) sphere = r.get();
    ASSERT_NE(sphere, nullptr);
    EXPECT_EQ(sphere->gameObject()->layer(), relicLayer);
    EXPECT_EQ(shell->gameObject()->layer(), relicLayer);

    // A player's projectile inside the sphere hears nothing of it.
    platform::GameObject* shot = world->CreateObject("Shot");
    shot->SetLayer(platform::LayerMask::NameToLayer("PlayerBullet"));
    shot->transform()->SetPosition(sphere->transform()->position());
    auto* shotCol = shot->AddComponent<platform::SphereCollider>();
    shotCol->SetIsTrigger(true);
    auto* heard = shot->AddComponent<HeardTriggers>();

    EXPECT_EQ(HitFrames(this, enemies[0], 105, [&] { Steps(1); }).size(), 4u) << "the sphere still ticks its enemy";
    for (const std::string& name : heard->from) EXPECT_NE(name, sphere->gameObject()->name());

    // An enemy projectile still breaks the shell, on its own layer.
    player->transform()->SetPosition({0, 0, -6});
    platform::GameObject* projectile = world->CreateObject("Projectile");
    projectile->SetTag("ProjectileCol");
    projectile->SetLayer(platform::LayerMask::NameToLayer("EnemyBullet"));
    projectile->transform()->SetPosition({0, 1, -5.5f});
    auto* col = projectile->AddComponent<platform::SphereCollider>();
    col->SetIsTrigger(true);
    col->SetRadius(0.2f);
    Steps(2);
    EXPECT_EQ(shell->_iBlockCount, 1);
}

// ---------------------------------------------------------------------------------------------
// Objects around the player
// ---------------------------------------------------------------------------------------------

float Yaw(const V3& from, const V3& to) { return std::atan2(to.x - from.x, to.z - from.z) / platform::math::kDeg2Rad; }

TEST_F(RelicField, OrbsCircleThePlayerEvenlySpacedAndHitWithTheCurrentAttack) {
    relics->AcquireRelic(T::FIRE_CIRCLE);
    ASSERT_EQ(relics->_listCircle.size(), 1u);
    auto* fire = dynamic_cast<qm::Relic_Orb*>(relics->_listCircle[0].get());
    const V3 centre = fire->transform()->position();
    const V3 a0 = fire->_orbChlid[0]->transform()->position();
    const V3 a1 = fire->_orbChlid[1]->transform()->position();
    EXPECT_NEAR(platform::math::Distance(a0, a1), 3.6f, 1e-3f) << "opposite, 1.8 from the centre";

    relics->AcquireRelic(T::ICE_CIRCLE);
    auto* ice = dynamic_cast<qm::Relic_Orb*>(relics->_listCircle[1].get());
    Steps(17);
    const V3 c = fire->transform()->position();
    const float gap = Yaw(c, ice->_orbChlid[0]->transform()->position()) - Yaw(c, fire->_orbChlid[0]->transform()->position());
    EXPECT_NEAR(std::fmod(gap + 360.0f, 180.0f), 90, 0.5f) << "four orbs 90 degrees apart";
    EXPECT_NEAR(c.y, 1, 1e-4f) << "around the targeting point";
    (void)centre;

    // An enemy on the orbit is hit by every orb that enters it, at the attack of the moment.
    const auto enemies = SpawnAt({{1.8f, 0, 0}});
    StepSeconds(2);
    EXPECT_GT(Lost(enemies[0]), 0);
    EXPECT_EQ(Lost(enemies[0]) % 5, 0) << "trunc(0.5 x 10)";
    player->_playerNormalData->At = 30;
    const int before = Lost(enemies[0]);
    StepSeconds(1);
    EXPECT_GT(Lost(enemies[0]), before);
    EXPECT_EQ((Lost(enemies[0]) - before) % 15, 0) << "trunc(0.5 x 30)";

    relics->EnterPortal();
    EXPECT_FALSE(fire->gameObject()->activeSelf());
    relics->EnterMap(false);
    EXPECT_TRUE(fire->gameObject()->activeSelf());
    relics->DeleteRelicAll(T::FIRE_CIRCLE);
    EXPECT_FALSE(fire->gameObject()->activeSelf());
    EXPECT_EQ(relics->_listCircle.size(), 1u);
}

TEST_F(RelicField, TurtleShellCountsProjectileTouchesBreaksAndRegrows) {
    relics->AcquireRelic(T::TURTLE_SHELL);  // r[0] 3 touches, regrowth 5 s
    auto* shell = dynamic_cast<qm::Relic_TurtleShell*>(relics->_listRelicPrefClone.back().get());
    ASSERT_NE(shell, nullptr);
    platform::GameObject* projectile = world->CreateObject("Projectile");
    projectile->transform()->SetPosition({0, 1, 9});
    projectile->SetTag("ProjectileCol");
    auto* col = projectile->AddComponent<platform::SphereCollider>();
    col->SetIsTrigger(true);
    col->SetRadius(0.2f);
    auto touch = [&](const char* tag) {
        projectile->SetTag(tag);
        projectile->transform()->SetPosition({0, 1, 0.5f});
        Steps(2);
        projectile->transform()->SetPosition({0, 1, 9});
        Steps(2);
    };
    player->transform()->SetPosition({2, 0, 0});
    Steps(1);
    EXPECT_NEAR(shell->transform()->position().x, 2, 1e-4f) << "the shell follows the player";
    player->transform()->SetPosition({0, 0, 0});
    touch("Enemy");
    touch("wall");
    EXPECT_EQ(shell->_iBlockCount, 0) << "only enemy projectiles count";
    touch("ProjectileCol");
    touch("ProjectileCol");
    EXPECT_TRUE(shell->IsWhole());
    touch("ProjectileCol");
    EXPECT_FALSE(shell->IsWhole()) << "broken on the third touch";
    EXPECT_FALSE(shell->_goModel->activeSelf());
    touch("ProjectileCol");
    EXPECT_EQ(shell->_iBlockCount, 3);

    // Between rooms while broken: the model comes back, the collider only with the delay.
    relics->EnterPortal();
    relics->EnterMap(false);
    EXPECT_TRUE(shell->_goModel->activeSelf());
    EXPECT_FALSE(shell->IsWhole());
    StepSeconds(5);
    EXPECT_TRUE(shell->IsWhole());
    EXPECT_EQ(shell->_iBlockCount, 0);
}

// ---------------------------------------------------------------------------------------------
// Summoned allies
// ---------------------------------------------------------------------------------------------

TEST_F(RelicField, TurretShootsTheNearestEnemyInSightAndBreaksAtTheEndOfItsLife) {
    // A: behind a wall. C: in the open with a wall behind it within the find distance. B: clear.
    Wall({1.5f, 1, 0}, {0.5f, 2, 3});
    Wall({0, 1, -6}, {3, 2, 0.5f});
    const auto enemies = SpawnAt({{3, 0, 0}, {0, 0, -4}, {0, 0, 6}});
    relics->AcquireRelic(T::TURRET);  // damage trunc(0.5 x 10) = 5, find distance 8, life 8 s, 2 at most
    auto* turret = Take<qm::Relic_Turret>(T::TURRET);
    turret->SetAttackDmg(5);
    turret->FireRelic(V3{0, 0, 0});
    EXPECT_EQ(turret->_eCurrentState, qm::TurretState::APPEAR);
    StepSeconds(0.7f);
    EXPECT_EQ(turret->_eCurrentState, qm::TurretState::FIRE);
    EXPECT_EQ(turret->_targetEnemy.get(), enemies[2]);
    StepSeconds(2);
    EXPECT_EQ(Lost(enemies[2]) % 5, 0);
    EXPECT_GE(Lost(enemies[2]), 15) << "a shot per 0.5 s fire loop";
    EXPECT_EQ(Lost(enemies[0]), 0);
    EXPECT_EQ(Lost(enemies[1]), 0);
    // A wall behind the held target does not make the turret let go of it.
    Wall({0, 1, 7.5f}, {3, 2, 0.5f});
    StepSeconds(0.5f);
    EXPECT_EQ(turret->_targetEnemy.get(), enemies[2]);

    // The target dies: a new search in the same frame finds no one in sight.
    Kill(enemies[2]);
    Steps(1);
    EXPECT_EQ(turret->_targetEnemy.get(), nullptr);
    Steps(1);
    EXPECT_EQ(turret->_eCurrentState, qm::TurretState::IDLE);

    // The live limit: with two turrets alive a bullet kill places none, whatever the chance.
    Asset(T::TURRET)._listRelicValue[3] = 1;
    Asset(T::TURRET)._fReuseTime = 0;  // only the limit gates here
    relics->WhenEnemyDead(enemies[0]);
    EXPECT_EQ(Shown(T::TURRET), 2);
    StepSeconds(1.1f);  // past the kind's reuse time
    relics->WhenEnemyDead(enemies[0]);
    EXPECT_EQ(Shown(T::TURRET), 2);

    // Leaving the room breaks every live turret at its next frame; it frees itself 2 s later.
    relics->EnterPortal();
    Steps(1);
    EXPECT_TRUE(turret->IsDead());
    EXPECT_FALSE(turret->_goModel->activeSelf());
    EXPECT_TRUE(turret->_goDeadEffect->activeSelf());
    StepSeconds(2.1f);
    EXPECT_FALSE(turret->gameObject()->activeSelf());
}

TEST_F(RelicField, TurretLifeRunsOutWithoutATarget) {
    relics->AcquireRelic(T::TURRET);
    auto* turret = Take<qm::Relic_Turret>(T::TURRET);
    turret->FireRelic(V3{0, 0, 0});
    StepSeconds(0.7f);
    EXPECT_EQ(turret->_eCurrentState, qm::TurretState::IDLE);
    StepSeconds(7.8f);
    EXPECT_FALSE(turret->IsDead());
    StepSeconds(0.3f);
    EXPECT_TRUE(turret->IsDead()) << "8 s after its rise";
}

TEST_F(RelicField, RobotWalksToItsTargetAttacksOnItsTickThenTakesTheNearestAndExplodes) {
    // A near the player is the only enemy within the robot's draw radius; B is far behind.
    const auto enemies = SpawnAt({{0, 0, 6.5f}, {0, 0, -10.5f}});
    enemies[0]->_iHp = 12;  // two attacks
    relics->AcquireRelic(T::SELF_DESTRUCTION_ROBOT);  // damage trunc(0.6 x 10) = 6, radius 9, speed 4, tick 0.5 s, life 6 s
    Ret(T::SELF_DESTRUCTION_ROBOT)[1] = 1;
    relics->WhenPlayerFire();
    ASSERT_EQ(Shown(T::SELF_DESTRUCTION_ROBOT), 1);
    auto* robot = dynamic_cast<qm::Relic_Self_Destruction_Robot*>(relics->_listRelicPrefClone.back().get());
    EXPECT_NEAR(robot->transform()->position().z, 3, 0.05f) << "3 units from the player towards its target";

    // It walks until within its stopping distance, then attacks at once and every 0.5 s.
    int firstHit = -1;
    for (int i = 0; i < 120 && firstHit < 0; ++i) {
        Steps(1);
        if (enemies[0]->GetHp() < 12) firstHit = i;
    }
    ASSERT_GE(firstHit, 0);
    EXPECT_GT(robot->transform()->position().z, 3.3f) << "it walked";
    const float dz = enemies[0]->transform()->position().z - robot->transform()->position().z;
    EXPECT_LE(dz, 2.75f + 0.2f) << "within the target's radius + 2";
    EXPECT_EQ(enemies[0]->GetHp(), 6);
    Steps(29);
    EXPECT_EQ(enemies[0]->GetHp(), 6);
    Steps(2);
    EXPECT_TRUE(enemies[0]->IsDead());

    // Next the nearest remaining enemy, far behind: it walks there and attacks it.
    StepSeconds(4);
    EXPECT_LT(robot->transform()->position().z, -3);
    EXPECT_GT(Lost(enemies[1]), 0);
    EXPECT_EQ(Lost(enemies[1]) % 6, 0);

    // Its life ends 6 s after the drop: an explosion that deals nothing, then it frees itself.
    const int lost = Lost(enemies[1]);
    StepSeconds(1.5f);
    EXPECT_FALSE(robot->_goModel->activeSelf());
    EXPECT_TRUE(robot->_goEffect->activeSelf());
    EXPECT_EQ(Lost(enemies[1]) - lost <= 12, true);
    StepSeconds(2.1f);
    EXPECT_FALSE(robot->gameObject()->activeSelf());
}

// ---------------------------------------------------------------------------------------------
// Pause
// ---------------------------------------------------------------------------------------------

TEST_F(RelicField, PausingFreezesEveryRelicObject) {
    const auto enemies = SpawnAt({{0, 0, 7}, {6, 0, 6}});
    for (T kind : {T::FIRE_CIRCLE, T::SELF_DESTRUCTION_ROBOT, T::HOMING_MISSILE, T::VOID_SPHERE}) relics->AcquireRelic(kind);
    auto* saw = Take<qm::Relic_SpiralSaw>(T::SPRIAL_SAW);
    saw->FireRelic(V3{0, 1, 0});
    auto* missile = dynamic_cast<qm::Relic_Homing_Missile*>(relics->FindRelicPrefClone(T::HOMING_MISSILE));
    missile->ChangeData(&Asset(T::HOMING_MISSILE));
    missile->FireRelic(player);
    auto* turret = Take<qm::Relic_Turret>(T::TURRET);
    turret->FireRelic(V3{-4, 0, 0});
    auto* robot = dynamic_cast<qm::Relic_Self_Destruction_Robot*>(relics->FindRelicPrefClone(T::SELF_DESTRUCTION_ROBOT));
    robot->ChangeData(&Asset(T::SELF_DESTRUCTION_ROBOT));
    robot->transform()->SetPosition({3, 0, 3});
    robot->gameObject()->SetActive(true);
    robot->FireRelic(enemies[1]);
    auto* sphere = Take<qm::Relic_VoidSphere>(T::VOID_SPHERE);
    sphere->FireRelic(V3{0, 0, 7});
    Steps(45);
    qm::Relic* orb = relics->_listCircle[0].get();

    world->SetTimeScale(0);
    const V3 sawAt = saw->transform()->position(), missileAt = missile->transform()->position(),
             robotAt = robot->transform()->position();
    const auto orbTurn = orb->transform()->rotation();
    const float turretLife = turret->_fLifeTime, robotLife = robot->_fDurationTime;
    const int hp0 = enemies[0]->GetHp(), hp1 = enemies[1]->GetHp();
    Steps(300);
    EXPECT_EQ(saw->transform()->position(), sawAt);
    EXPECT_EQ(missile->transform()->position(), missileAt);
    EXPECT_EQ(robot->transform()->position(), robotAt);
    EXPECT_EQ(orb->transform()->rotation(), orbTurn);
    EXPECT_EQ(turret->_fLifeTime, turretLife);
    EXPECT_EQ(robot->_fDurationTime, robotLife);
    EXPECT_EQ(enemies[0]->GetHp(), hp0);
    EXPECT_EQ(enemies[1]->GetHp(), hp1);
    EXPECT_TRUE(sphere->_goModel->activeSelf()) << "its collapse waits";

    world->SetTimeScale(1);
    Steps(10);
    EXPECT_NE(saw->transform()->position(), sawAt);
}

}  // namespace
