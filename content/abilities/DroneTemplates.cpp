/*
 * Builds one object for each of five drone kinds and registers the projectiles that three of them
 * fire. BuildDrone makes the part they share, a root with a model and a muzzle, and AddDrones then
 * fits each kind's weapon. Revolver, mine and sniper drones hold only the name of a shot template,
 * so those templates are registered first. The flame and the beam are instead permanent children
 * of their drone's muzzle. At the end all five are deactivated and appended to the manager's list.
 */
#include "content/abilities/DroneTemplates.hpp"

#include <string>

#include "abilities/DroneKinds.hpp"
#include "battle/PlayerManager.hpp"
#include "platform/anim/Animator.hpp"
#include "content/abilities/TemplateParts.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Layers.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/ParticleSystem.hpp"

namespace content::abilities {

namespace {

using platform::GameObject;
using platform::Transform;
using platform::Vector3;
using platform::World;

// Each name serves as template key, object name and the reference a drone stores, so all three
// uses must go through the same constant.
constexpr const char* kMine = "Drone_Projectile_Mine";
constexpr const char* kRevolver = "Drone_Projectile_Revolver";
constexpr const char* kSniper = "Drone_Projectile_Sniper";


// A mine has two trigger spheres: a 0.8 one on the root and a 2.5 one on the Blast child for the
// explosion.
GameObject* BuildMine(World& w, Transform* p) {
    GameObject* root = w.CreateObject(kMine, p);
    auto* mine = root->AddComponent<qm::Drone_Projectile_Mine>();
    mine->_fAutoDisableTime = 5;
    mine->_col = Trigger<platform::SphereCollider>(root);
    // `_col` is held as a more general type, so the cast relies on the line above having stored a
    // SphereCollider.
    static_cast<platform::SphereCollider*>(mine->_col.get())->SetRadius(0.8f);
    mine->_goShape = Look(w, "Mine", root->transform(), true);
    GameObject* blastObject = Child(w, "Blast", root->transform(), {0, 0, 0}, false);
    auto* blast = blastObject->AddComponent<qm::Drone_Projectile_Mine_Child>();
    blast->_sound = "fx_drone_atk_mine_boom";
    auto* area = Trigger<platform::SphereCollider>(blastObject);
    area->SetRadius(2.5f);
    // The blast area starts disabled, so a mine lying in wait has no wide trigger until something
    // enables it.
    area->SetEnabled(false);
    blast->_col = area;
    Look(w, "Explosion", blastObject->transform(), true);
    mine->_mineChild = blast;
    return root;
}

// The shot kinds differ only in component type and name; collider and look are common, so a change
// here reaches both.
template <typename Shot>
GameObject* BuildShot(World& w, Transform* p, const char* name) {
    GameObject* root = w.CreateObject(name, p);
    root->AddComponent<Shot>();
    Trigger<platform::SphereCollider>(root)->SetRadius(0.3f);
    Look(w, "Shot", root->transform(), true);
    return root;
}

// The drone's object: the body that flies (`_model`) with its muzzle.
template <typename Kind>
Kind* BuildDrone(World& w, const char* name, qm::Equip_Drone kind, float loopTime) {
    GameObject* root = w.CreateObject(name);
    auto* drone = root->AddComponent<Kind>();
    drone->_eDrone = kind;
    drone->_fFireLoopTime = loopTime;
    GameObject* model = Child(w, "Model", root->transform());
    Look(w, "Body", model->transform(), true);
    drone->_model = model;
    drone->_anim = model->AddComponent<platform::Animator>();
    // The muzzle hangs under the model, not the root, so it follows the body's own movement. It
    // sits 0.3 below and 0.4 ahead of the model's origin.
    drone->_transFire = Child(w, "Muzzle", model->transform(), {0, -0.3f, 0.4f});
    return drone;
}

void RegisterShots(World& w) {
    w.RegisterTemplate(kMine, BuildMine);
    // The lambda supplies the name argument, since a template builder takes only a world and a
    // parent.
    w.RegisterTemplate(kRevolver, [](World& world, Transform* p) {
        return BuildShot<qm::Drone_Projectile_Revolver>(world, p, kRevolver);
    });
    w.RegisterTemplate(kSniper, [](World& world, Transform* p) {
        return BuildShot<qm::Drone_Projectile_Sniper>(world, p, kSniper);
    });
}

}  // namespace

// Each call builds and appends five new drones; only the shot templates are shared between calls.
void AddDrones(World& world, qm::PlayerManager& manager) {
    // The mine's name stands for all three shots, which holds as long as RegisterShots registers
    // them together.
    if (!world.HasTemplate(kMine)) RegisterShots(world);
    using K = qm::Equip_Drone;

    auto* revolve = BuildDrone<qm::Drone_Revolve>(world, "Drone_Revolve", K::REVOLVE, 0.5f);
    revolve->_revolve = kRevolver;
    revolve->_iFireCount = 4;
    revolve->_fFireDelay = 0.12f;

    auto* mine = BuildDrone<qm::Drone_Mine>(world, "Drone_Mine", K::MINE, 0.5f);
    mine->_mine = kMine;

    // The flame: a box reaching the flame drone's attack range from the muzzle.
    auto* fire = BuildDrone<qm::Drone_Fire>(world, "Drone_Fire", K::FIRE, 1.5f);
    GameObject* flame = Child(world, "Flame", qm::TransformOf(fire->_transFire), {0, 0, 0}, false);
    auto* flameDamage = flame->AddComponent<qm::Drone_Projectile_Fire>();
    flameDamage->_fInterval = 0.2f;
    auto* flameArea = Trigger<platform::BoxCollider>(flame);
    flameArea->SetSize({1.5f, 8, 3.5f});
    // Half of 3.5 is 1.75, so the box runs from 0 to 3.5 ahead of the muzzle. Vertically it covers
    // -2 plus or minus 4, from -6 to 2. Size and centre must change together.
    flameArea->SetCenter({0, -2, 1.75f});
    flameDamage->_col = flameArea;
    Look(world, "Fire", flame->transform(), true);
    fire->_fire = flameDamage;

    // The beam: a stick along the muzzle's forward whose length follows a ray to the walls.
    auto* laser = BuildDrone<qm::Drone_Laser>(world, "Drone_Laser", K::LASER, 1.0f);
    Transform* muzzle = qm::TransformOf(laser->_transFire);
    GameObject* beam = Child(world, "Beam", muzzle, {0, 0, 0}, false);
    // The collider is 1 long and centred at 0.5, so it covers 0 to 1 locally and 0 to 12 after
    // scaling. Changing the z scale alone therefore moves the far end and keeps the near end at
    // the muzzle.
    beam->transform()->SetLocalScale({1, 1, 12});
    auto* beamDamage = beam->AddComponent<qm::Drone_Projectile_Laser>();
    beamDamage->_transLaserRotation = laser->_transFire;
    auto* beamArea = Trigger<platform::BoxCollider>(beam);
    beamArea->SetSize({0.8f, 8, 1});
    beamArea->SetCenter({0, -2, 0.5f});
    beamDamage->_transLaserStick = beam;
    beamDamage->_transLaserEnd = Look(world, "End", beam->transform(), true);
    beamDamage->_layer = platform::LayerMask::GetMask({"Wall"});
    laser->_laser = beamDamage;

    auto* sniper = BuildDrone<qm::Drone_Sniper>(world, "Drone_Sniper", K::SNIPER, 0.5f);
    sniper->_bullet = kSniper;

    // The casts give the list one element type, as the five pointers have different types. The
    // order here is the order in the manager's list.
    for (qm::Drone* d :
         {static_cast<qm::Drone*>(revolve), static_cast<qm::Drone*>(mine), static_cast<qm::Drone*>(fire),
          static_cast<qm::Drone*>(laser), static_cast<qm::Drone*>(sniper)}) {
        d->gameObject()->SetActive(false);
        manager._listDrone.emplace_back(d);
    }
}

}  // namespace content::abilities
