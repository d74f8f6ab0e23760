// The drones on a real player: the state machine with its ranges, leash and cooldown, the
// damage with the relic factors, and each kind's shot (flame ticks, the beam's ray length,
// mines with the walkable test and the fuse, the revolving burst, the timed sniper hit).
#include <algorithm>

#include "SkillFixture.hpp"
#include "abilities/DroneKinds.hpp"
#include "platform/physics/BoxCollider.hpp"

namespace qm::test {
namespace {

using platform::Vector3;
using State = Drone::DroneState;

// Test fixture that finds each drone in the manager's list and brings it up in one of two ways.
// Start runs the full entry including EnableDrone, so the drone goes through its states by itself
// as time is stepped. The other tests set the data and call Init, DistanceCheck, Fire2 or ATK by
// hand, so one step can be checked alone.
class Drones : public SkillWorld {
  protected:
    void SetUp() override {
        SkillWorld::SetUp();
        Begin();
    }
    // Returns the first listed drone of that kind, still owned by the manager's list. The result
    // is null when no such entry exists or when it is not a T, and the tests dereference it
    // unchecked, so kind and T have to match.
    template <typename T>
    T* Get(Equip_Drone kind) {
        for (const auto& d : manager()._listDrone)
            if (d && d->_eDrone == kind) return dynamic_cast<T*>(d.get());
        return nullptr;
    }
    // Baseline numbers that the expected values are worked out from: 10 damage, a 2 s cooldown,
    // attack range 8 inside a leash of 10. Chase_Range -1 turns chasing off, so a test that wants
    // it has to set its own.
    static DroneData Data() {
        DroneData d;
        d.At = 10;
        d.Orbit_Distance = 2;
        d.Move_Speed = 6;
        d.Chase_Range = -1;
        d.Chase_Distance = 3;
        d.Attack_Range = 8;
        d.Bullet_Speed = 20;
        d.Attack_Cooltime = 2;
        d.Return_Range = 10;
        return d;
    }
    // Shown, set up for the room and started, as the player's map entry does.
    template <typename T>
    T* Start(Equip_Drone kind, const DroneData& data = Data()) {
        T* d = Get<T>(kind);
        // The data goes in before Init and EnableDrone, so neither runs on the drone's earlier
        // values.
        d->_droneData = data;
        d->gameObject()->SetActive(true);
        d->Init();
        d->EnableDrone();
        return d;
    }
    Vector3 P() { return player->GetMyTransform()->position(); }
    // Positions are read from and written to the model's transform, which is the part that flies,
    // not the drone's own object.
    Vector3 ModelPos(Drone* d) { return TransformOf(d->_model)->position(); }
    void PlaceModel(Drone* d, const Vector3& p) { TransformOf(d->_model)->SetPosition(p); }
};

TEST_F(Drones, StartsBesideThePlayerAndIdlesTwoSeconds) {
    auto* d = Start<Drone_Revolve>(Equip_Drone::REVOLVE);
    EXPECT_EQ(ModelPos(d), P() + Vector3(1, 4, 1));
    EXPECT_EQ(d->_eState, State::IDLE);
    StepSeconds(1.9f);
    EXPECT_EQ(d->_eState, State::IDLE);
    StepSeconds(0.2f);
    EXPECT_EQ(d->_eState, State::PATROL) << "nothing in range: an orbit flight";
    EXPECT_NEAR(d->_vec3MovePos.y, 4, 1e-5f);
    const Vector3 off = d->_vec3MovePos - P();
    // The orbit distance of 2 bounds each axis separately, so a corner point such as (2, 2), about
    // 2.83 away, is still accepted.
    EXPECT_LE(std::abs(off.x), 2.0f + 1e-4f);
    EXPECT_LE(std::abs(off.z), 2.0f + 1e-4f);
    StepSeconds(3);
    EXPECT_NEAR(ModelPos(d).y, 4, 1e-5f) << "flights hold the height";
}

TEST_F(Drones, TheNextStateFollowsLeashRangesAndCooldown) {
    auto* d = Get<Drone_Revolve>(Equip_Drone::REVOLVE);
    // Init is not run here, so the player that the leash is measured from is set by hand.
    d->_player = player;
    Enemy* near = Target(P() + Vector3(0, 0, 5));
    Appear();
    struct Case {
        const char* name;
        float attack, chase, ret;
        bool cooling;
        Vector3 model;
        State want;
    };
    // The enemy stands at z 5. A model at z 2 is therefore 3 away on the ground, inside attack
    // range 8, and one at z -10 is 15 away, outside attack range 2 but inside the leash of 30.
    const Case cases[] = {
        {"enemy in attack range", 8, -1, 10, false, {0, 4, 2}, State::ATK},
        {"cooling in range: patrol, not chase", 8, 12, 10, true, {0, 4, 2}, State::PATROL},
        {"beyond the leash: patrol back", 8, 12, 10, false, {11, 4, 0}, State::PATROL},
        {"chase range below 0 never chases", 2, -1, 30, false, {0, 4, -10}, State::PATROL},
        {"chase range 0 chases at any distance", 2, 0, 30, false, {0, 4, -10}, State::CHASE},
        {"attack range 0 attacks at any distance", 0, -1, 30, false, {0, 4, -10}, State::ATK},
    };
    for (const Case& c : cases) {
        DroneData data = Data();
        data.Attack_Range = c.attack;
        data.Chase_Range = c.chase;
        data.Return_Range = c.ret;
        // Ranges, cooldown flag and model position are all rewritten for each case, so none
        // inherits them from the case before.
        d->_droneData = data;
        d->_bCoolTime = c.cooling;
        PlaceModel(d, P() + c.model);
        d->DistanceCheck();
        EXPECT_EQ(d->_eState, c.want) << c.name;
    }
    // The leash ignores the drone's height.
    d->_droneData.Return_Range = 3;
    d->_bCoolTime = false;
    // The data of the last case still applies, and its attack range of 0 has no limit, so the
    // height cannot rule out the attack. Only the leash of 3 is in play: the drone is 2 away on
    // the ground but about 40 in space.
    PlaceModel(d, P() + Vector3(0, 40, 2));
    d->DistanceCheck();
    EXPECT_EQ(d->_eState, State::ATK);
    // Two enemies at the same distance: the earlier in the enemy list.
    Enemy* twin = Target(P() + Vector3(0, 0, -1));
    Appear();
    // From z 2 the enemies at z 5 and z -1 are both exactly 3 away, so only list order can decide.
    PlaceModel(d, P() + Vector3(0, 4, 2));
    d->DistanceCheck();
    EXPECT_EQ(TransformOf(d->_transTarget), near->GetTargetingTrans());
    (void)twin;
}

TEST_F(Drones, DamageAndCooldownTakeTheRelicFactors) {
    auto* d = Get<Drone_Revolve>(Equip_Drone::REVOLVE);
    d->_droneData = Data();
    EXPECT_EQ(d->GetDmg(), 10);
    d->AtkBoost(0.25f);
    EXPECT_EQ(d->GetDmg(), 12) << "12.5 truncated";
    d->AtkBoost(0);
    d->QuickReload(0.5f);
    d->gameObject()->SetActive(true);
    d->FinishAtk();
    EXPECT_TRUE(d->_bCoolTime);
    // The halved cooldown lasts 1 s, and the checks at 0.95 s and 1.05 s lie on either side of it.
    StepSeconds(0.95f);
    EXPECT_TRUE(d->_bCoolTime);
    StepSeconds(0.1f);
    EXPECT_FALSE(d->_bCoolTime) << "2 s x (1 - 0.5)";
}

TEST_F(Drones, AnAttackCycleFiresWaitsAndCools) {
    auto* d = Start<Drone_Revolve>(Equip_Drone::REVOLVE);
    Enemy* e = Target(P() + Vector3(1, 0, 4), 100000);
    Appear();
    // The idle began in Start, so the time that passes in Appear counts toward its 2 s and 1.6 s
    // more is enough.
    StepSeconds(1.6f);  // the 2 s idle ends
    EXPECT_EQ(d->_eState, State::ATK);
    StepSeconds(0.6f);  // the burst: three shots 0.12 s apart, the loop 0.5 s
    EXPECT_EQ(e->_iHp, 100000 - 30) << "three revolving shots of 10";
    EXPECT_TRUE(d->_bCoolTime);
    EXPECT_NE(d->_eState, State::ATK) << "cooling with an enemy in range: patrol";
}

TEST_F(Drones, RevolvingBurstIsOneShotFewerThanItsCount) {
    auto* d = Get<Drone_Revolve>(Equip_Drone::REVOLVE);
    d->_droneData = Data();
    d->gameObject()->SetActive(true);
    d->Init();
    auto shown = [&] {
        return std::count_if(d->_listRevolve.begin(), d->_listRevolve.end(),
                             [](const auto& s) { return s && s->gameObject()->activeSelf(); });
    };
    // Set after Init, so the count used by Fire2 is the test's own. No enemy is placed, so no hit
    // hides a shot early and the number shown after 0.5 s is the number fired.
    d->_iFireCount = 4;
    d->Fire2();
    StepSeconds(0.5f);
    EXPECT_EQ(shown(), 3);
    StepSeconds(3.1f);
    EXPECT_EQ(shown(), 0) << "at most 3 s of flight";
    d->_iFireCount = 1;
    d->Fire2();
    StepSeconds(0.5f);
    EXPECT_EQ(shown(), 0);
}

TEST_F(Drones, FlameBurnsWhatStandsInItEveryInterval) {
    DroneData data = Data();
    // With the baseline 10 the flame damage would be exactly 2; 12 gives 2.4 and so shows the
    // truncation.
    data.At = 12;
    auto* d = Get<Drone_Fire>(Equip_Drone::FIRE);
    d->_droneData = data;
    d->gameObject()->SetActive(true);
    d->Init();
    PlaceModel(d, P() + Vector3(0, 4, 0));
    Enemy* e = Target(P() + Vector3(0, 0, 2.4f), 1000);
    Appear();
    // No DistanceCheck runs in this test, so the target has to be given before Fire2.
    d->SetTarget(e->GetTargetingTrans());
    d->Fire2();
    EXPECT_EQ(d->_fire->BulletDmg(), 2) << "0.2 x 12 = 2.4 truncated";
    Step(1);
    EXPECT_EQ(e->_iHp, 998) << "hit at once";
    StepSeconds(0.2f);
    EXPECT_EQ(e->_iHp, 996);
    StepSeconds(0.2f);
    EXPECT_EQ(e->_iHp, 994);
    e->transform()->SetPosition(P() + Vector3(10, 0, 10));  // walks out
    StepSeconds(0.5f);
    EXPECT_EQ(e->_iHp, 994) << "no tick after leaving";
    StepSeconds(1.5f);
    EXPECT_FALSE(d->_fire->gameObject()->activeSelf()) << "hidden 0.5 s after the attack's loop";
}

TEST_F(Drones, BeamLengthFollowsItsRay) {
    auto* d = Get<Drone_Laser>(Equip_Drone::LASER);
    d->_droneData = Data();
    d->gameObject()->SetActive(true);
    d->Init();
    PlaceModel(d, P() + Vector3(0, 4, 0));
    Enemy* e = Target(P() + Vector3(0, 0, 10), 1000);
    Appear();
    GameObject* wall = world.CreateObject("Wall");
    wall->SetLayer(16);
    wall->AddComponent<platform::BoxCollider>()->SetSize({10, 10, 1});
    const Vector3 muzzle = TransformOf(d->_transFire)->position();
    // The wall is 1 thick and centred 6.5 past the muzzle, so its near face is at 6.5 - 0.5 = 6,
    // the expected beam length.
    wall->transform()->SetPosition({muzzle.x, muzzle.y, muzzle.z + 6.5f});
    d->_laser->_layer = platform::LayerMask::GetMask({"Wall"});  // defined after the content was built
    d->SetTarget(e->GetTargetingTrans());
    d->Fire2();
    Step(2);
    EXPECT_NEAR(TransformOf(d->_laser->_transLaserStick)->localScale().z, 6, 1e-3f) << "to the wall's face";
    // At 60 the wall is past the beam's reach of 30. The length stays 6 although the enemy stands
    // at 10, so neither the enemy nor the full reach sets it.
    wall->transform()->SetPosition({muzzle.x, muzzle.y, muzzle.z + 60});
    Step(2);
    EXPECT_NEAR(TransformOf(d->_laser->_transLaserStick)->localScale().z, 6, 1e-3f)
        << "nothing within 30: the last length";
    d->FinishAtk();
    EXPECT_FALSE(d->_laser->gameObject()->activeSelf());
}

TEST_F(Drones, MineIsLaidOverWalkableGroundAndExplodesOnce) {
    auto* d = Get<Drone_Mine>(Equip_Drone::MINE);
    d->_droneData = Data();
    d->gameObject()->SetActive(true);
    d->Init();
    auto mines = [&] {
        return std::count_if(d->_listMine.begin(), d->_listMine.end(),
                             [](const auto& m) { return m && m->gameObject()->activeSelf(); });
    };
    // Over the floor: laid at once under the drone.
    PlaceModel(d, P() + Vector3(0, 4, 3));
    d->SetState(State::ATK);
    // The mine is counted with no step in between, so this relies on StartCoroutine running ATK at
    // once up to the laying of the mine.
    d->StartCoroutine(d->ATK());
    ASSERT_EQ(mines(), 1);
    Drone_Projectile_Mine* mine = d->_listMine.front().get();
    EXPECT_EQ(mine->transform()->position(), (Vector3{P().x, 0, P().z + 3}));
    EXPECT_EQ(mine->BulletDmg(), 10);
    // The fuse: an enemy standing in the blast but not on the mine takes the damage once.
    Enemy* e = Target(mine->transform()->position() + Vector3(1.8f, 0, 0), 1000);
    Appear();
    StepSeconds(4.5f);
    EXPECT_EQ(e->_iHp, 990) << "the 5 s fuse";
    EXPECT_TRUE(mine->_bBomb);
    StepSeconds(1);
    EXPECT_EQ(e->_iHp, 990) << "never a second time";
    StepSeconds(1.1f);
    EXPECT_FALSE(mine->gameObject()->activeSelf()) << "hidden 2 s after exploding";

    // Off the navigation mesh: it flies at its height toward the nearest walkable point first.
    StepSeconds(2.5f);  // the cooldown
    PlaceModel(d, {26, 4, 0});
    d->SetState(State::ATK);
    // ATK is started anew for every step until it lays a mine, since the drone first has to fly in
    // from x 26. The first mine is hidden by now, so a count of 1 means a new one, and the limit
    // of 120 ends the loop if none comes.
    for (int i = 0; i < 120 && mines() == 0; ++i) {
        d->StartCoroutine(d->ATK());
        Step(1);
    }
    ASSERT_EQ(mines(), 1);
    EXPECT_LE(ModelPos(d).x, 20.5f);
    EXPECT_GT(ModelPos(d).x, 18);
    EXPECT_NEAR(ModelPos(d).y, 4, 1e-4f);
}

TEST_F(Drones, AnEnemyOnTheMineSetsItOff) {
    auto* d = Get<Drone_Mine>(Equip_Drone::MINE);
    d->_droneData = Data();
    d->gameObject()->SetActive(true);
    d->Init();
    Enemy* e = Target(P() + Vector3(0, 0, 3), 1000);
    Appear();
    // The model is placed right above the enemy, so the mine lands on it and explodes within 0.1 s
    // instead of after the fuse.
    PlaceModel(d, P() + Vector3(0, 4, 3));
    d->Fire2();
    StepSeconds(0.1f);
    EXPECT_EQ(e->_iHp, 990);
    StepSeconds(5);
    EXPECT_EQ(e->_iHp, 990) << "exploded once; the fuse was cancelled";
}

TEST_F(Drones, SniperShotLandsOnItsTargetWhenItsTimeIsUp) {
    auto* d = Get<Drone_Sniper>(Equip_Drone::SNIPER);
    DroneData data = Data();
    // The baseline range of 8 would leave out the enemy at 10, and the choice of the farthest
    // could not be seen.
    data.Attack_Range = 20;
    d->_droneData = data;
    d->gameObject()->SetActive(true);
    d->Init();
    PlaceModel(d, P() + Vector3(0, 4, 0));
    Enemy* nearer = Target(P() + Vector3(0, 0, 5), 1000);
    Enemy* farther = Target(P() + Vector3(0, 0, 10), 1000);
    Appear();
    // This call also picks and stores the target that Fire2 then shoots at, so it has to come
    // first.
    ASSERT_TRUE(d->IsAttackRange());
    EXPECT_EQ(d->_targetEnemy.get(), farther) << "the farthest in range";
    nearer->transform()->SetPosition(P() + Vector3(-8, 0, 0));  // out of the line of fire
    d->Fire2();
    farther->transform()->SetPosition(P() + Vector3(8, 0, 10));  // walks away after the shot
    // A flight of 10 at speed 20 takes about 0.5 s, so 1 s is enough for the shot to land.
    StepSeconds(1);
    EXPECT_EQ(farther->_iHp, 990) << "hit when its flight time is up, wherever it is";
    EXPECT_EQ(nearer->_iHp, 1000);
}

}  // namespace
}  // namespace qm::test
