/*
 * Builds the player's projectiles as named templates and sets up the managers that use them.
 * PlayerBulletTemplateName turns a weapon kind into a name, and both the registration and the
 * registry list go through it, so the two sides agree. The builders share BulletBody for anything
 * that has to touch an enemy and then add the component that gives the projectile its behaviour.
 * AddWeaponManagers registers the templates if needed, lists them by kind and passes the
 * status-effect starter to the collision rules, so the collision manager has to exist before it is
 * called.
 */
#include "content/battle/weapons/WeaponContent.hpp"

#include <fmt/format.h>

#include "battle/BulletDataManager.hpp"
#include "battle/BulletManager.hpp"
#include "battle/Bullet_Circle.hpp"
#include "battle/Bullet_Player.hpp"
#include "battle/Bullet_Player_Luncher.hpp"
#include "battle/CollisionManager.hpp"
#include "battle/SpecialState.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Layers.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"

namespace content::battle {

namespace {

using qm::Equip_WeaponBullet;
using platform::GameObject;
using platform::Transform;
using platform::World;

// Shared by everything BulletBody makes: straight bullets, pellets, the sniper shot, the launcher
// shell and the orbs. The launcher's blast starts with it too and is then widened.
constexpr float kBulletRadius = 0.15f;
constexpr int kShotgunPellets = 5;
constexpr float kShotgunAngle = 8;
constexpr float kSniperFalloff = 0.5f;

// A trigger sphere on its own body, so its contacts are its own.
GameObject* BulletBody(World& w, Transform* parent, const std::string& name) {
    GameObject* go = w.CreateObject(name, parent);
    auto* col = go->AddComponent<platform::SphereCollider>();
    col->SetIsTrigger(true);
    col->SetRadius(kBulletRadius);
    go->AddComponent<platform::Rigidbody>();
    // A negative result means that the project defines no such layer, and the object then keeps
    // the layer it was created with. The layer is set on this object alone, so children that need
    // it must come from BulletBody as well.
    if (const int layer = platform::LayerMask::NameToLayer("PlayerBullet"); layer >= 0) go->SetLayer(layer);
    return go;
}

// One builder serves all the straight kinds. The kind goes into both the template name and the
// bullet, so a spawned bullet still knows which weapon it belongs to.
GameObject* BuildStraight(World& w, Transform* parent, Equip_WeaponBullet kind) {
    World::BuildScope scope(w);
    GameObject* go = BulletBody(w, parent, PlayerBulletTemplateName(kind));
    go->AddComponent<qm::Bullet_Player>()->_eBullet = kind;
    return go;
}

// The root carries the group component but no collider or body. Only the pellets can touch
// something, each with its own contacts, so one pellet can hit while the others fly on.
GameObject* BuildShotgun(World& w, Transform* parent) {
    World::BuildScope scope(w);
    GameObject* go = w.CreateObject(PlayerBulletTemplateName(Equip_WeaponBullet::SHOTGUN), parent);
    auto* group = go->AddComponent<qm::Bullet_Player_Shotgun>();
    group->_eBullet = Equip_WeaponBullet::SHOTGUN;
    group->_fAngle = kShotgunAngle;
    for (int i = 0; i < kShotgunPellets; ++i) {
        GameObject* pellet = BulletBody(w, go->transform(), fmt::format("Pellet{}", i));
        auto* b = pellet->AddComponent<qm::Bullet_Player>();
        b->_eBullet = Equip_WeaponBullet::SHOTGUN;
        // Pellets are stored in creation order, Pellet0 to Pellet4. The group and its pellets
        // carry the same kind, so it has to be changed in both places.
        group->_listProjectile.emplace_back(b);
    }
    return go;
}

// Built like a straight bullet but with its own component, because it needs the damage factor of
// 0.5 on top of the kind.
GameObject* BuildSniper(World& w, Transform* parent) {
    World::BuildScope scope(w);
    GameObject* go = BulletBody(w, parent, PlayerBulletTemplateName(Equip_WeaponBullet::SNIPER));
    auto* b = go->AddComponent<qm::Bullet_Player_Sniper>();
    b->_eBullet = Equip_WeaponBullet::SNIPER;
    b->_fDmgDegreePercent = kSniperFalloff;
    return go;
}

// Far larger than the shell's 0.15: the shell has to touch something, while the blast covers the
// area around it.
constexpr float kBlastRadius = 2.5f;

// Makes two bodies in one template: the small shell that flies and, as its child, the wide blast.
// Both carry the launcher kind, and the shell holds the blast in _cannon so that it can set it
// off.
GameObject* BuildLauncher(World& w, Transform* parent) {
    World::BuildScope scope(w);
    GameObject* go = BulletBody(w, parent, PlayerBulletTemplateName(Equip_WeaponBullet::LUNCHER));
    auto* shell = go->AddComponent<qm::Bullet_Player_Luncher>();
    shell->_eBullet = Equip_WeaponBullet::LUNCHER;
    shell->_col = go->GetComponent<platform::SphereCollider>();
    // The visible shape is a separate child, so it can be hidden without switching off the shell
    // and the blast below it.
    shell->_goShape = w.CreateObject("Shape", go->transform());
    GameObject* blastGo = BulletBody(w, go->transform(), "Blast");
    // BulletBody has just given this collider the common radius of 0.15, so the wider one must be
    // set after that call.
    blastGo->GetComponent<platform::SphereCollider>()->SetRadius(kBlastRadius);
    auto* blast = blastGo->AddComponent<qm::Bullet_Cannon>();
    blast->_eBullet = Equip_WeaponBullet::LUNCHER;
    blast->_col = blastGo->GetComponent<platform::SphereCollider>();
    blast->_sound = "fx_weapon_rl_boom";
    // The blast waits inactive, otherwise its wide trigger would touch enemies while the shell is
    // still in flight.
    blastGo->SetActive(false);
    shell->_cannon = blast;
    return go;
}

// The circle follows its target; the orbs are the bodies that touch enemies.
GameObject* BuildCircle(World& w, Transform* parent) {
    World::BuildScope scope(w);
    GameObject* go = w.CreateObject(kCircleTemplateName, parent);
    auto* circle = go->AddComponent<qm::Bullet_Circle>();
    // The count is fixed at two, and each orb goes into the slot of its own index in _orb. More
    // orbs would need a larger array in Bullet_Circle as well.
    for (int i = 0; i < 2; ++i) {
        GameObject* orbGo = BulletBody(w, go->transform(), fmt::format("Orb{}", i));
        circle->_orb[i] = orbGo->AddComponent<qm::Bullet_Circle_Orb>();
    }
    return go;
}

// Read by both RegisterWeapons and AddWeaponManagers, so a straight kind added here gets its
// template and its registry entry together. The shotgun, sniper and launcher are written out
// separately in both functions.
constexpr Equip_WeaponBullet kStraightKinds[] = {Equip_WeaponBullet::AR, Equip_WeaponBullet::SMG,
                                                 Equip_WeaponBullet::SMG2, Equip_WeaponBullet::AR2};

}  // namespace

// The name is made from the enum's number, so a kind with the value 3 becomes PlayerBullet_3.
// Renumbering the enum changes the names, but callers that use this function stay in step; a name
// written out by hand would not.
std::string PlayerBulletTemplateName(Equip_WeaponBullet eBullet) {
    return fmt::format("PlayerBullet_{}", static_cast<int>(eBullet));
}

void RegisterWeapons(World& world) {
    // The kind is captured by value, because the builder runs long after this loop variable is
    // gone.
    for (Equip_WeaponBullet kind : kStraightKinds)
        world.RegisterTemplate(PlayerBulletTemplateName(kind),
                               [kind](World& w, Transform* p) { return BuildStraight(w, p, kind); });
    world.RegisterTemplate(PlayerBulletTemplateName(Equip_WeaponBullet::SHOTGUN), BuildShotgun);
    world.RegisterTemplate(PlayerBulletTemplateName(Equip_WeaponBullet::SNIPER), BuildSniper);
    world.RegisterTemplate(PlayerBulletTemplateName(Equip_WeaponBullet::LUNCHER), BuildLauncher);
    world.RegisterTemplate(kCircleTemplateName, BuildCircle);
}

void AddWeaponManagers(World& world) {
    // The AR template stands for the whole set, since RegisterWeapons registers all of them
    // together. Registering AR alone beforehand would make this skip the others.
    if (!world.HasTemplate(PlayerBulletTemplateName(Equip_WeaponBullet::AR))) RegisterWeapons(world);
    GameObject* go = world.CreateObject("BulletDataManager");
    auto* data = go->AddComponent<qm::BulletDataManager>();
    // Pairs each kind with its template name, the four straight kinds first and then the three
    // special ones, seven entries in all. The circle is left out because it has no kind to be
    // listed under.
    for (Equip_WeaponBullet kind : kStraightKinds) data->_listPlayerBullet2.push_back({kind, PlayerBulletTemplateName(kind)});
    for (Equip_WeaponBullet kind : {Equip_WeaponBullet::SHOTGUN, Equip_WeaponBullet::SNIPER, Equip_WeaponBullet::LUNCHER})
        data->_listPlayerBullet2.push_back({kind, PlayerBulletTemplateName(kind)});
    world.CreateObject("BulletManager")->AddComponent<qm::BulletManager>();
    auto* states = world.CreateObject("SpecialState")->AddComponent<qm::SpecialState>();
    // If no collision manager exists at this moment, the starter is created but not connected, and
    // nothing here connects it later.
    if (qm::CollisionManager* rules = qm::CollisionManager::_this.get()) rules->_scrSpecialState = states;
}

}  // namespace content::battle
