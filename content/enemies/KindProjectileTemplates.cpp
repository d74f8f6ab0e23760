#include "content/enemies/KindProjectileTemplates.hpp"

#include <functional>

#include "battle/BulletDataManager.hpp"
#include "content/enemies/EndActionTemplates.hpp"
#include "content/enemies/ProjectileTemplates.hpp"
#include "enemy_projectiles/Bullet_Action.hpp"
#include "enemy_projectiles/Bullet_Action_Collision_Disable.hpp"
#include "battle/CameraShakeControl.hpp"
#include "enemy_projectiles/Buller_Projector_Scaler.hpp"
#include "enemy_projectiles/Bullet_Disable_Timer.hpp"
#include "enemy_projectiles/Bullet_Move.hpp"
#include "enemy_projectiles/Bullet_Rotation.hpp"
#include "platform/render/CameraShake.hpp"
#include "platform/render/Projector.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "enemy_projectiles/Bullet_Slime_Barricade.hpp"
#include "enemy_projectiles/Bullet_Slime_Bomb_Giant_851.hpp"
#include "enemy_projectiles/Bullet_Slime_Brick.hpp"
#include "enemy_projectiles/Bullet_Slime_Cactus_Giant_592.hpp"
#include "enemy_projectiles/Bullet_Slime_Laser_Giant_1020.hpp"
#include "enemy_projectiles/Bullet_Slime_Laser_Giant_341.hpp"
#include "enemy_projectiles/Bullet_Slime_Orb.hpp"
#include "enemy_projectiles/Bullet_Slime_Orb_Giant_1420.hpp"
#include "enemy_projectiles/Bullet_Slime_Orb_Giant_1422.hpp"
#include "enemy_projectiles/Bullet_Slime_Orb_Giant_1424.hpp"
#include "enemy_projectiles/Bullet_Slime_Rocket_Giant_1041.hpp"
#include "enemy_projectiles/Bullet_Slime_Totem.hpp"
#include "enemy_projectiles/Bullet_Slime_Trampolin.hpp"
#include "enemy_projectiles/Bullet_Warning.hpp"
#include "enemy_projectiles/WarningLineRenderer.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/LineRenderer.hpp"

namespace content::enemies {

namespace {

using platform::GameObject;
using platform::Transform;
using platform::Vector3;
using platform::World;

// Templates other templates make copies of.
const std::string kLaserRingBeam = "EnemyBullet_1020_Laser";
const std::string kOrbTwinShot = "EnemyBullet_1420_Shot";
const std::string kOrbTrapShot = "EnemyBullet_1422_Shot";
const std::string kRingNeedle = "EnemyBullet_592_Needle";
const std::string kBombLanding = "EnemyBullet_851_Landing";
const std::string kTrailSegment = "EnemyBullet_205_Segment";
// Numbers of the pooled children: apart from the carriers', so a pool never mixes them.
constexpr int kLaserRingBeamNo = 10201, kLaserGroupBeamNo = 3411, kRingNeedleNo = 5921;

void Relay(GameObject* go, qm::Bullet_Enemy_Parent* b) {
    auto* relay = go->AddComponent<qm::Bullet_Action_Collision_Disable>();
    platform::Ref<qm::Bullet_Enemy_Parent> self(b);
    relay->_eventColPlayer = [self] {
        if (auto* p = self.get()) p->DisableAction();
    };
    relay->_evnetColWall = [self] {
        if (auto* p = self.get()) p->DisableActionWall();
    };
}

// Shape and end effect under `at`; a trigger sphere with the contact relay on `at`.
void Body(World& w, GameObject* at, qm::Bullet_Enemy_Parent* b, float radius) {
    GameObject* shape = w.CreateObject("Shape", at->transform());
    b->_goShape = shape;
    GameObject* effect = w.CreateObject("Effect", at->transform());
    effect->SetActive(false);
    b->_goEffect = effect;
    if (radius > 0) {
        auto* col = at->AddComponent<platform::SphereCollider>();
        col->SetIsTrigger(true);
        col->SetRadius(radius);
        Relay(at, b);
    }
}

template <typename T>
T* Root(World& w, Transform* parent, const std::string& name, int no, float disableTime) {
    GameObject* root = w.CreateObject(name, parent);
    auto* b = root->AddComponent<T>();
    b->_iBulletNo = no;
    b->_fObjDisableTime = disableTime;
    return b;
}

EnemyBulletSpec Straight(int no, float speed, float range, float radius = 0.3f) {
    EnemyBulletSpec s;
    s.iBulletNo = no;
    s.data._fBulletSpeed = speed;
    s.data._fDisableDis = range;
    s.fRadius = radius;
    return s;
}

// A laser: it stands where it is launched and, once started, casts its beam (the beam end
// action: it stops at walls and hurts on entry) after `delay` for `colLife` seconds (-1: until
// switched off). Its aim line shows while it is warned and is hidden when the beam comes on, so
// nothing hurts during the warning.
qm::Bullet_Enemy_Parent* Laser(World& w, Transform* parent, const std::string& name, int no, float delay,
                               float colLife) {
    auto* b = Root<qm::Bullet_Enemy_Parent>(w, parent, name, no, -1);
    GameObject* root = b->gameObject();
    Body(w, root, b, 0);
    EndActionSpec beam;
    beam.eKind = EndActionKind::BEAM;
    beam.fDelay = delay;
    beam.fColLife = colLife;
    beam.fEffectLife = colLife < 0 ? 0 : colLife + 0.2f;
    b->_scrBulletAction = BuildEndAction(w, root->transform(), beam);
    GameObject* warnGo = w.CreateObject("Warning", root->transform());
    auto* wr = warnGo->AddComponent<qm::Bullet_Warning>();
    wr->_iType = 1;
    wr->_fDurationTime = 0;  // the beam hides it; a finish of its own would start the beam twice
    GameObject* lineGo = w.CreateObject("WarningLine", warnGo->transform());
    auto* line = lineGo->AddComponent<qm::WarningLineRenderer>();
    line->_lineRenderer = lineGo->AddComponent<platform::LineRenderer>();
    line->_listLayer = {"Wall"};
    lineGo->SetActive(false);
    wr->_line = line;
    b->_scrWarning = wr;
    return b;
}

GameObject* Timed(World& w, Transform* parent, const std::string& name, float seconds) {
    World::BuildScope scope(w);
    GameObject* go = w.CreateObject(name, parent);
    go->AddComponent<qm::Bullet_Disable_Timer>()->_fDisableTime = seconds;
    return go;
}

// A landing blast: a particle effect whose camera shake follows the device's setting.
GameObject* Landing(World& w, Transform* parent, const std::string& name, float seconds) {
    GameObject* go = Timed(w, parent, name, seconds);
    World::BuildScope scope(w);
    go->AddComponent<platform::ParticleSystem>();
    auto* shake = go->AddComponent<platform::CameraShake>();
    go->AddComponent<qm::CameraShakeControl>()->_cfxr_effect = shake;
    // Its scorch on the ground spreads from 0.5 to 2 over the blast.
    GameObject* scorch = w.CreateObject("Scorch", go->transform());
    auto* scaler = scorch->AddComponent<qm::Buller_Projector_Scaler>();
    scaler->_projector = scorch->AddComponent<platform::Projector>();
    scaler->_fStartScale = 0.5f;
    scaler->_fEndScale = 2;
    scaler->_fSpeed = 4;
    return go;
}

GameObject* BuildBrick(World& w, Transform* parent) {
    World::BuildScope scope(w);
    auto* b = Root<qm::Bullet_Slime_Brick>(w, parent, EnemyBulletTemplateName(kBulletBrick), kBulletBrick, 0);
    b->_bulletData._fDisableDis = 1.5f;   // spacing
    b->_bulletData._fBulletSpeed = 0.4f;  // spreading time
    for (int i = 0; i < 3; ++i) {
        GameObject* child = BuildEnemyBullet(w, b->transform(), Straight(2011, 7, 14, 0.4f));
        b->_listChild.emplace_back(child->GetComponent<qm::Bullet_Enemy_Parent>());
    }
    return b->gameObject();
}

GameObject* BuildTotem(World& w, Transform* parent) {
    World::BuildScope scope(w);
    auto* b = Root<qm::Bullet_Slime_Totem>(w, parent, EnemyBulletTemplateName(kBulletTotem), kBulletTotem, 0.2f);
    GameObject* move = w.CreateObject("Move", b->transform());
    b->_scrBulletMove = move->AddComponent<qm::Bullet_Move_Straight>();
    b->_bulletData._fBulletSpeed = 6;
    b->_bulletData._fDisableDis = 14;
    Body(w, move, b, 0.35f);
    return b->gameObject();
}

GameObject* BuildOrb(World& w, Transform* parent) {
    World::BuildScope scope(w);
    auto* b = Root<qm::Bullet_Slime_Orb>(w, parent, EnemyBulletTemplateName(kBulletOrb), kBulletOrb, 0.2f);
    // Holding and narrowing back to 2 units, widening to 3.5 at 1.5 units a second; released it
    // flies 14 units at 8 a second.
    b->_bulletData = {120, 2, {}, 1.5f, 1, 0};
    b->_bulletData2 = {150, 3.5f, {}, 0, 1, 1.5f};
    b->_bulletData3 = {8, 14, {}, 1, 0, 1};
    Body(w, b->gameObject(), b, 0.4f);
    GameObject* fx = w.CreateObject("FireEffect", b->transform());
    fx->SetActive(false);
    b->_goEffectFire = fx;
    return b->gameObject();
}

GameObject* BuildBarricade(World& w, Transform* parent) {
    World::BuildScope scope(w);
    auto* b =
        Root<qm::Bullet_Slime_Barricade>(w, parent, EnemyBulletTemplateName(kBulletBarricade), kBulletBarricade, 4);
    auto* arc = b->gameObject()->AddComponent<qm::Bullet_Move_HighAngle>();
    arc->_eMoveType = qm::EnemyProjectileMove::HIGH_ANGLE;
    b->_scrBulletMove = arc;
    b->_bulletData._fBulletSpeed = 1.5f;
    b->_fTargetRandomRange = 1.5f;
    b->_fRotationDegree = 90;
    Body(w, b->gameObject(), b, 0);
    GameObject* wall = w.CreateObject("Barricade", b->transform());
    auto* box = wall->AddComponent<platform::BoxCollider>();
    box->SetSize({3, 1.5f, 0.6f});
    box->SetCenter({0, 0.75f, 0});
    wall->SetActive(false);
    b->_goBomb = wall;
    return b->gameObject();
}

GameObject* BuildTrampoline(World& w, Transform* parent) {
    World::BuildScope scope(w);
    auto* b = Root<qm::Bullet_Slime_Trampolin>(w, parent, EnemyBulletTemplateName(kBulletTrampoline),
                                               kBulletTrampoline, 0.3f);
    GameObject* root = b->gameObject();
    Body(w, root, b, 0);
    auto* box = root->AddComponent<platform::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({1, 1, 1});
    Relay(root, b);
    b->_boxCol = box;
    b->_fFireDis = 1;
    b->_bulletChildPref = Timed(w, b->transform(), kTrailSegment, 1.5f);
    return root;
}

GameObject* BuildLaserShot(World& w, Transform* parent) {
    World::BuildScope scope(w);
    // Laid out and warned on the muzzle before an attack, fired at its start: the beam holds for
    // the length of a turning attack, then the laser goes back to its pool.
    qm::Bullet_Enemy_Parent* b = Laser(w, parent, EnemyBulletTemplateName(kBulletLaser), kBulletLaser, 0.05f, 1.9f);
    // It hangs on its owner's muzzle: the owner's death puts it out, rather than leaving it lit
    // under a body that goes back to its pool.
    b->_bFollowParentEnemy = true;
    b->gameObject()->AddComponent<qm::Bullet_Disable_Timer>()->_fDisableTime = 3;
    return b->gameObject();
}

GameObject* BuildFlame(World& w, Transform* parent) {
    World::BuildScope scope(w);
    // Held on the muzzle through a turning attack (its owner puts it out at the attack's end):
    // the fan in front of it burns a player inside every half second.
    auto* b = Root<qm::Bullet_Enemy_Parent>(w, parent, EnemyBulletTemplateName(kBulletFlame), kBulletFlame, -1);
    GameObject* root = b->gameObject();
    Body(w, root, b, 0);
    EndActionSpec fan;
    fan.eKind = EndActionKind::SECTOR;
    fan.fColLife = 2;
    fan.fDotTime = 0.5f;
    fan.fRadius = 4;
    fan.fAngle = 40;
    fan.fEffectLife = 0.2f;
    b->_scrBulletAction = BuildEndAction(w, root->transform(), fan);
    // Out in any case once its fan is done, should its owner not put it out.
    root->AddComponent<qm::Bullet_Disable_Timer>()->_fDisableTime = 2.5f;
    return root;
}

GameObject* BuildLaserGroup(World& w, Transform* parent) {
    World::BuildScope scope(w);
    auto* b = Root<qm::Bullet_Slime_Laser_Giant_341>(w, parent, EnemyBulletTemplateName(kBulletLaserGroup),
                                                     kBulletLaserGroup, 0);
    // The group holds its fan for a while, then goes back to its pool: beams 0.3 s after the
    // start, for 2 s.
    b->gameObject()->AddComponent<qm::Bullet_Disable_Timer>()->_fDisableTime = 3.5f;
    for (float yaw : {-30.0f, 0.0f, 30.0f}) {
        qm::Bullet_Enemy_Parent* child = Laser(w, b->transform(), "Laser", kLaserGroupBeamNo, 0.3f, 2);
        child->transform()->SetLocalEulerAngles({0, yaw, 0});
        b->_listChild.emplace_back(child);
    }
    return b->gameObject();
}

GameObject* BuildLaserRing(World& w, Transform* parent) {
    World::BuildScope scope(w);
    auto* b = Root<qm::Bullet_Slime_Laser_Giant_1020>(w, parent, EnemyBulletTemplateName(kBulletLaserRing),
                                                      kBulletLaserRing, 0);
    GameObject* root = b->gameObject();
    auto* arc = root->AddComponent<qm::Bullet_Move_HighAngle>();
    arc->_eMoveType = qm::EnemyProjectileMove::HIGH_ANGLE;
    b->_scrBulletMove = arc;
    b->_bulletData._fBulletSpeed = 1.5f;
    Body(w, root, b, 0);
    auto* spin = root->AddComponent<qm::Bullet_Rotation>();
    spin->_fRotationSpeed = 15;  // a beam passes a spot every 4 s: room to step across it
    spin->_bUseEnable = false;  // the ring resets and holds it itself until it fires
    b->_rotation = spin;
    b->_bulletPref = kLaserRingBeam;
    b->_iFireCount = 6;
    b->_fDelay = 1;
    // The ring stands for a while, then goes back to its pool with its lasers: gone before the
    // giant's next cycle raises another (about 8.5 s), so one ring turns in the room at a time.
    root->AddComponent<qm::Bullet_Disable_Timer>()->_fDisableTime = 8;
    return root;
}

GameObject* BuildLaserRingBeam(World& w, Transform* parent) {
    World::BuildScope scope(w);
    // The ring's delay is its warning; the beam comes on when the ring fires and stays until the
    // ring darkens or drops it.
    return Laser(w, parent, kLaserRingBeam, kLaserRingBeamNo, 0, -1)->gameObject();
}

GameObject* BuildOrbTwin(World& w, Transform* parent) {
    World::BuildScope scope(w);
    auto* b =
        Root<qm::Bullet_Slime_Orb_Giant_1420>(w, parent, EnemyBulletTemplateName(kBulletOrbTwin), kBulletOrbTwin, 0.2f);
    Body(w, b->gameObject(), b, 0);
    for (float x : {-0.8f, 0.8f}) {
        GameObject* muzzle = w.CreateObject("Muzzle", b->transform());
        muzzle->transform()->SetLocalPosition({x, 0.5f, 0});
        b->_transFire.push_back(muzzle->transform());
    }
    b->_bulletPref = kOrbTwinShot;
    b->_fFireDelay = 0.5f;
    b->_fDurtionTime = 3;
    return b->gameObject();
}

GameObject* BuildOrbTrapRing(World& w, Transform* parent) {
    World::BuildScope scope(w);
    auto* b = Root<qm::Bullet_Slime_Orb_Giant_1422>(w, parent, EnemyBulletTemplateName(kBulletOrbTrapRing),
                                                    kBulletOrbTrapRing, 0.5f);
    Body(w, b->gameObject(), b, 0);
    b->_bulletPref = kOrbTrapShot;
    b->_iFireCount = 8;
    b->_fFireDistance = 4;
    b->_fCreateDelay = 0.1f;
    b->_fFireStartDelay = 0.5f;
    b->_fFireDelay = 0.08f;
    return b->gameObject();
}

GameObject* BuildOrbPlain(World& w, Transform* parent) {
    World::BuildScope scope(w);
    auto* b =
        Root<qm::Bullet_Slime_Orb_Giant_1424>(w, parent, EnemyBulletTemplateName(kBulletOrbPlain), kBulletOrbPlain, 0.2f);
    GameObject* move = w.CreateObject("Move", b->transform());
    b->_scrBulletMove = move->AddComponent<qm::Bullet_Move_Straight>();
    b->_bulletData._fBulletSpeed = 7;
    b->_bulletData._fDisableDis = 16;
    Body(w, move, b, 0.5f);
    return b->gameObject();
}

GameObject* BuildBouncingBomb(World& w, Transform* parent) {
    World::BuildScope scope(w);
    auto* b = Root<qm::Bullet_Slime_Bomb_Giant_851>(w, parent, EnemyBulletTemplateName(kBulletBouncingBomb),
                                                    kBulletBouncingBomb, 0.3f);
    GameObject* root = b->gameObject();
    auto* arc = root->AddComponent<qm::Bullet_Move_HighAngle>();
    arc->_eMoveType = qm::EnemyProjectileMove::HIGH_ANGLE;
    b->_scrBulletMove = arc;
    b->_bulletData._fBulletSpeed = 2;
    Body(w, root, b, 0.8f);
    // The explosion's own object: its scale grows with every landing.
    b->_scrBulletAction = w.CreateObject("Blast", b->transform())->AddComponent<qm::Bullet_Action>();
    b->_goEffects.emplace_back(Landing(w, b->transform(), kBombLanding, 0.6f));
    b->_iJumpCount = 2;
    b->_fJumpDistance = 3;
    b->_fBombRangeCoe = 0.5f;
    return root;
}

GameObject* BuildRingEmitter(World& w, Transform* parent) {
    World::BuildScope scope(w);
    auto* b = Root<qm::Bullet_Slime_Cactus_Giant_592>(w, parent, EnemyBulletTemplateName(kBulletRingEmitter),
                                                      kBulletRingEmitter, 0);
    Body(w, b->gameObject(), b, 0);
    b->_bulletPref = kRingNeedle;
    b->_iBulletCount = 8;
    b->_iFireCount = 3;
    b->_fRotationAngle = 15;
    b->_fFireDelay = 0.6f;
    return b->gameObject();
}

GameObject* BuildRocketSalvo(World& w, Transform* parent) {
    World::BuildScope scope(w);
    auto* b = Root<qm::Bullet_Slime_Rocket_Giant_1041>(w, parent, EnemyBulletTemplateName(kBulletRocketSalvo),
                                                       kBulletRocketSalvo, 0.5f);
    b->_vec2TargetRandomDis = {2, 5};
    b->_fFireDis = 1.2f;
    for (int i = 0; i < 4; ++i) {
        EnemyBulletSpec rocket = Straight(10411, 2, 0, 0.6f);
        rocket.eMove = BulletMoveKind::ARC;
        rocket.eWarning = BulletWarningKind::GROUND;
        rocket.fWarningTime = 1.2f;
        GameObject* child = BuildEnemyBullet(w, b->transform(), rocket);
        child->SetActive(false);
        b->_listChild.emplace_back(child->GetComponent<qm::Bullet_Enemy_Parent>());
    }
    return b->gameObject();
}

struct Entry {
    SpecialProjectile row;
    std::function<GameObject*(World&, Transform*)> build;
};

// g++ 12 warns that the strings of this initializer list may be used uninitialized when it is
// destroyed (a known false positive of its optimiser); the table stays one readable list.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries = [] {
        const auto child = [](const std::string& name, float seconds) {
            return [name, seconds](World& w, Transform* parent) { return Timed(w, parent, name, seconds); };
        };
        const auto shot = [](int no, const std::string& name, float speed, float range) {
            return [no, name, speed, range](World& w, Transform* parent) {
                GameObject* go = BuildEnemyBullet(w, parent, Straight(no, speed, range));
                go->SetName(name);
                return go;
            };
        };
        const auto name = [](int no) { return EnemyBulletTemplateName(no); };
        return std::vector<Entry>{
            {{kBulletBrick, name(kBulletBrick), "brick row"}, BuildBrick},
            {{kBulletTotem, name(kBulletTotem), "totem shot"}, BuildTotem},
            {{kBulletOrb, name(kBulletOrb), "circling orb"}, BuildOrb},
            {{kBulletBarricade, name(kBulletBarricade), "barricade"}, BuildBarricade},
            {{kBulletTrampoline, name(kBulletTrampoline), "trampoline trail"}, BuildTrampoline},
            {{0, kTrailSegment, "trail segment", false}, child(kTrailSegment, 1.5f)},
            {{kBulletLaser, name(kBulletLaser), "laser"}, BuildLaserShot},
            {{kBulletFlame, name(kBulletFlame), "held flame"}, BuildFlame},
            {{kBulletLaserGroup, name(kBulletLaserGroup), "laser group"}, BuildLaserGroup},
            {{kBulletRingEmitter, name(kBulletRingEmitter), "ring emitter"}, BuildRingEmitter},
            {{kRingNeedleNo, kRingNeedle, "ring emitter needle"}, shot(kRingNeedleNo, kRingNeedle, 6, 10)},
            {{kBulletBouncingBomb, name(kBulletBouncingBomb), "bouncing bomb"}, BuildBouncingBomb},
            {{0, kBombLanding, "bomb landing effect", false},
             [](World& w, Transform* parent) { return Landing(w, parent, kBombLanding, 0.6f); }},
            {{kBulletLaserRing, name(kBulletLaserRing), "laser ring"}, BuildLaserRing},
            {{kLaserRingBeamNo, kLaserRingBeam, "laser ring beam"}, BuildLaserRingBeam},
            {{kBulletRocketSalvo, name(kBulletRocketSalvo), "rocket salvo"}, BuildRocketSalvo},
            {{kBulletOrbTwin, name(kBulletOrbTwin), "twin orb emitter"}, BuildOrbTwin},
            {{kOrbTwinShotNo, kOrbTwinShot, "twin orb shot"}, shot(kOrbTwinShotNo, kOrbTwinShot, 6, 14)},
            {{kBulletOrbTrapRing, name(kBulletOrbTrapRing), "orb trap ring"}, BuildOrbTrapRing},
            {{kOrbTrapShotNo, kOrbTrapShot, "orb trap shot"}, shot(kOrbTrapShotNo, kOrbTrapShot, 6, 6)},
            {{kBulletOrbPlain, name(kBulletOrbPlain), "plain orb shot"}, BuildOrbPlain},
        };
    }();
    return entries;
}
#pragma GCC diagnostic pop

}  // namespace

const std::vector<SpecialProjectile>& SpecialProjectiles() {
    static const std::vector<SpecialProjectile> rows = [] {
        std::vector<SpecialProjectile> v;
        for (const Entry& e : Entries()) v.push_back(e.row);
        return v;
    }();
    return rows;
}

std::vector<int> RegisterSpecialProjectiles(World& world) {
    std::vector<int> numbers;
    for (const Entry& e : Entries()) {
        world.RegisterTemplate(e.row.strTemplate, e.build);
        if (e.row.iBulletNo != 0) numbers.push_back(e.row.iBulletNo);
    }
    return numbers;
}

void AddSpecialProjectiles(World& world, qm::BulletDataManager& registry) {
    for (const SpecialProjectile& p : SpecialProjectiles())
        if (p.bRegistry && world.HasTemplate(p.strTemplate))
            registry._listEnemyBullet.push_back({p.iBulletNo, p.strTemplate});
}

}  // namespace content::enemies
