/*
 * Builds the relic objects that act on the battlefield, from bullets and missiles to orbs, a
 * turret and a robot. Each builder makes a root, adds the relic's component and, where that
 * component has fields for them, hands it the colliders, models and effects made alongside.
 * Entries ties a relic kind to a template name and a builder. AddRelicFieldTemplates walks that
 * table, registers what the world lacks, wrapped in OnRelicLayer, and appends one kind-and-name
 * pair per entry to the caller's list. Relics are thus found by name, and the names in table and
 * builders have to agree.
 */
#include "content/abilities/RelicFieldTemplates.hpp"

#include <functional>
#include <memory>
#include <string>

#include "abilities/Relic_Fragment_Bullet.hpp"
#include "abilities/Relic_Fragment_Bullet_Child.hpp"
#include "abilities/Relic_Homing_Missile.hpp"
#include "abilities/Relic_LaserFance.hpp"
#include "abilities/Relic_Orb.hpp"
#include "abilities/Relic_Self_Destruction_Robot.hpp"
#include "abilities/Relic_SpiralSaw.hpp"
#include "abilities/Relic_TurtleShell.hpp"
#include "abilities/Relic_Turret.hpp"
#include "abilities/Relic_VoidSphere.hpp"
#include "content/abilities/RelicLayer.hpp"
#include "foundation/ui/AnimationFunction.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/World.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/LineRenderer.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/Renderer.hpp"

namespace content::abilities {

namespace {

using platform::GameObject;
using platform::Transform;
using platform::World;
using T = qm::RelicTemper;

// The bullet stores this name, the fragment object carries it and the template is registered under
// it, so the three stay in step through one constant.
constexpr const char* kFragmentChild = "Relic_Fragment_Bullet_Child";
// The height of the player's targeting point, where the flying relics travel.
constexpr float kAimHeight = 1.0f;

// The offset is in the parent's space; the default puts the child at the parent's origin.
GameObject* Child(World& w, const char* name, GameObject* parent, const platform::Vector3& local = {0, 0, 0}) {
    GameObject* go = w.CreateObject(name, parent->transform());
    go->transform()->SetLocalPosition(local);
    return go;
}

GameObject* Model(World& w, GameObject* parent, const char* material, const platform::Vector3& local = {0, 0, 0}) {
    GameObject* go = Child(w, "Model", parent, local);
    // Every call makes its own Material, so a change to one model's material does not reach
    // another model built with the same name.
    go->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(std::make_shared<platform::Material>("Standard", material));
    return go;
}

// A particle effect, hidden until its object shows it.
GameObject* Effect(World& w, GameObject* parent, const char* name) {
    GameObject* go = Child(w, name, parent);
    go->AddComponent<platform::ParticleSystem>();
    go->SetActive(false);
    return go;
}

// Always a trigger: it reports overlaps and does not push bodies apart. The centre is an offset in
// the object's own space.
platform::SphereCollider* Sphere(GameObject* go, float radius, const platform::Vector3& center = {0, 0, 0}) {
    auto* col = go->AddComponent<platform::SphereCollider>();
    col->SetIsTrigger(true);
    col->SetRadius(radius);
    col->SetCenter(center);
    return col;
}

platform::Animator* Animate(GameObject* go, const char* controller) {
    auto* anim = go->AddComponent<platform::Animator>();
    anim->SetController(controller);
    return anim;
}

GameObject* BuildFragmentBullet(World& w, Transform* parent) {
    // The scope lasts until the builder returns, so it spans the creation of every object and the
    // setting of every field. The other builders here open theirs first for the same reach.
    World::BuildScope scope(w);
    GameObject* root = w.CreateObject("Relic_Fragment_Bullet", parent);
    auto* bullet = root->AddComponent<qm::Relic_Fragment_Bullet>();
    Sphere(root, 0.3f);
    bullet->_goModel = Model(w, root, "RelicFragmentBullet");
    // Only the name is stored, so the fragment template has to be registered before a bullet makes
    // its first fragment. AddRelicFieldTemplates registers it ahead of the table.
    bullet->_bulletChildPref = kFragmentChild;
    return root;
}

// The fragment's component gets no references; its model is just a child, and the collider is
// smaller than the bullet's, 0.2 against 0.3.
GameObject* BuildFragmentChild(World& w, Transform* parent) {
    World::BuildScope scope(w);
    GameObject* root = w.CreateObject(kFragmentChild, parent);
    root->AddComponent<qm::Relic_Fragment_Bullet_Child>();
    Sphere(root, 0.2f);
    Model(w, root, "RelicFragment");
    return root;
}

GameObject* BuildHomingMissile(World& w, Transform* parent) {
    World::BuildScope scope(w);
    GameObject* root = w.CreateObject("Relic_Homing_Missile", parent);
    auto* missile = root->AddComponent<qm::Relic_Homing_Missile>();
    Sphere(root, 0.3f);
    GameObject* trail = Child(w, "Trail", root);
    auto* line = trail->AddComponent<platform::LineRenderer>();
    // The trail is a single segment with two points. Their positions are not set here.
    line->SetPositionCount(2);
    missile->_goTrail = trail;
    missile->_goModel = Model(w, root, "RelicMissile");
    missile->_goEffect = Effect(w, root, "Explosion");
    return root;
}

// Nothing is handed to the component: collider and model only need to sit on or under the root.
GameObject* BuildSpiralSaw(World& w, Transform* parent) {
    World::BuildScope scope(w);
    GameObject* root = w.CreateObject("Relic_SpiralSaw", parent);
    root->AddComponent<qm::Relic_SpiralSaw>();
    Sphere(root, 0.7f);
    Model(w, root, "RelicSpiralSaw");
    return root;
}

GameObject* BuildLaserFence(World& w, Transform* parent) {
    World::BuildScope scope(w);
    GameObject* root = w.CreateObject("Relic_LaserFance", parent);
    auto* fence = root->AddComponent<qm::Relic_LaserFance>();
    auto* box = root->AddComponent<platform::BoxCollider>();
    box->SetIsTrigger(true);
    // The box reaches from -3 to 3 in x, the same ends as the beam drawn below, so change the two
    // together. In height it covers kAimHeight plus or minus 1, from 0 to 2.
    box->SetSize({6, 2, 0.6f});
    box->SetCenter({0, kAimHeight, 0});
    // Collider and model both start off, so a new fence neither touches nor shows anything until
    // it is switched on.
    box->SetEnabled(false);
    fence->_col = box;
    fence->_anim = Animate(root, "Animation/Relic_LaserFance");
    GameObject* model = Model(w, root, "RelicLaserFence");
    // The beam sits on the model object itself, so the one SetActive below hides mesh and line
    // together.
    auto* beam = model->AddComponent<platform::LineRenderer>();
    beam->SetPositions({{-3, kAimHeight, 0}, {3, kAimHeight, 0}});
    model->SetActive(false);
    fence->_goModel = model;
    fence->_goBoomEffect = Effect(w, root, "Burst");
    return root;
}

GameObject* BuildVoidSphere(World& w, Transform* parent) {
    World::BuildScope scope(w);
    GameObject* root = w.CreateObject("Relic_VoidSphere", parent);
    auto* sphere = root->AddComponent<qm::Relic_VoidSphere>();
    // Unlike the fence's box, this trigger is enabled from the start; the component gets it
    // through `_col`.
    sphere->_col = Sphere(root, 1.5f);
    sphere->_goModel = Model(w, root, "RelicVoidSphere");
    sphere->_goDisableEffect = Effect(w, root, "Collapse");
    return root;
}

// Three relic kinds share this builder, so name and material come from the caller. The root has no
// collider; the triggers sit on the orbs.
GameObject* BuildOrb(World& w, Transform* parent, const char* name, const char* material) {
    World::BuildScope scope(w);
    GameObject* root = w.CreateObject(name, parent);
    auto* orb = root->AddComponent<qm::Relic_Orb>();
    orb->_fOneRotationSeconds = 2;
    // The component's own `_orbChlid` size sets how many orbs are made. Only index 0 is named
    // Orb0, and every later one is Orb1, so a third orb would repeat a name.
    for (size_t i = 0; i < orb->_orbChlid.size(); ++i) {
        GameObject* one = Child(w, i == 0 ? "Orb0" : "Orb1", root);
        Sphere(one, 0.4f);
        one->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(
            std::make_shared<platform::Material>("Standard", material));
        // Added directly and not through Effect, so the orb's particles are not hidden at first.
        one->AddComponent<platform::ParticleSystem>();
        orb->_orbChlid[i] = one->AddComponent<qm::Relic_Orb_Child>();
    }
    return root;
}

GameObject* BuildTurtleShell(World& w, Transform* parent) {
    World::BuildScope scope(w);
    GameObject* root = w.CreateObject("Relic_TurtleShell", parent);
    auto* shell = root->AddComponent<qm::Relic_TurtleShell>();
    // Raised to kAimHeight, the sphere covers heights from -0.2 to 2.2 above the root.
    shell->_col = Sphere(root, 1.2f, {0, kAimHeight, 0});
    shell->_goModel = Model(w, root, "RelicTurtleShell");
    return root;
}

GameObject* BuildTurret(World& w, Transform* parent) {
    World::BuildScope scope(w);
    GameObject* root = w.CreateObject("Relic_Turret", parent);
    auto* turret = root->AddComponent<qm::Relic_Turret>();
    turret->_anim = Animate(root, "Animation/Relic_Turret");
    auto* relay = root->AddComponent<qm::AnimationFunction>();
    // The relay gets the animator stored in `_anim`, so Animate has to run before this line.
    relay->_animator = turret->_anim.get();
    turret->_animFunc = relay;
    GameObject* model = Model(w, root, "RelicTurret");
    turret->_goModel = model;
    // The head is a child of the model, so it moves and hides with it. The indicator below hangs
    // under the root and stays independent of the model.
    turret->_transHead = Child(w, "Head", model, {0, kAimHeight, 0});
    GameObject* indicator = Child(w, "Indicator", root, {0, 0.05f, 0});
    indicator->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(
        std::make_shared<platform::Material>("Standard", "RelicTurretRange"));
    turret->_goIndicator = indicator;
    turret->_goDeadEffect = Effect(w, root, "Break");
    return root;
}

GameObject* BuildRobot(World& w, Transform* parent) {
    World::BuildScope scope(w);
    GameObject* root = w.CreateObject("Relic_Self_Destruction_Robot", parent);
    auto* robot = root->AddComponent<qm::Relic_Self_Destruction_Robot>();
    // The robot is the one relic here without a collider; it carries a navigation agent instead.
    // Only radius, acceleration and turning are set, so its speed stays at the agent's own value
    // until something sets it.
    auto* nav = root->AddComponent<platform::NavMeshAgent>();
    nav->SetRadius(0.4f);
    nav->SetAcceleration(40);
    nav->SetAngularSpeed(720);
    robot->_nav = nav;
    robot->_goModel = Model(w, root, "RelicRobot");
    robot->_goEffect = Effect(w, root, "Explosion");
    robot->_goSpawnEffect = Effect(w, root, "Spawn");
    robot->_goFireEffect = Effect(w, root, "Attack");
    return root;
}

// `build` is a std::function because the table mixes plain functions with lambdas that fill in
// extra arguments.
struct Entry {
    T kind;
    const char* name;
    std::function<GameObject*(World&, Transform*)> build;
};

const std::vector<Entry>& Entries() {
    // Built once, on the first call, and shared afterwards. The order of entries is the order in
    // which the pairs reach the caller's list.
    static const std::vector<Entry> k = {
        {T::FRAGMENT_BULLET, "Relic_Fragment_Bullet", BuildFragmentBullet},
        {T::HOMING_MISSILE, "Relic_Homing_Missile", BuildHomingMissile},
        {T::SPRIAL_SAW, "Relic_SpiralSaw", BuildSpiralSaw},
        {T::LASER_FENCE, "Relic_LaserFance", BuildLaserFence},
        {T::VOID_SPHERE, "Relic_VoidSphere", BuildVoidSphere},
        {T::FIRE_CIRCLE, "Relic_Orb_Fire",
         [](World& w, Transform* p) { return BuildOrb(w, p, "Relic_Orb_Fire", "RelicOrbFire"); }},
        {T::ICE_CIRCLE, "Relic_Orb_Ice",
         [](World& w, Transform* p) { return BuildOrb(w, p, "Relic_Orb_Ice", "RelicOrbIce"); }},
        {T::POISON_CIRCLE, "Relic_Orb_Poison",
         [](World& w, Transform* p) { return BuildOrb(w, p, "Relic_Orb_Poison", "RelicOrbPoison"); }},
        {T::TURTLE_SHELL, "Relic_TurtleShell", BuildTurtleShell},
        {T::TURRET, "Relic_Turret", BuildTurret},
        {T::SELF_DESTRUCTION_ROBOT, "Relic_Self_Destruction_Robot", BuildRobot},
    };
    return k;
}

}  // namespace

void AddRelicFieldTemplates(World& world, std::vector<qm::RelicPref>& prefs) {
    // The fragment is registered apart from the table because it is no relic kind of its own and
    // must not appear in `prefs`.
    if (!world.HasTemplate(kFragmentChild)) world.RegisterTemplate(kFragmentChild, OnRelicLayer(BuildFragmentChild));
    for (const Entry& e : Entries()) {
        if (!world.HasTemplate(e.name)) world.RegisterTemplate(e.name, OnRelicLayer(e.build));
        // The pair is appended even when the template already existed, so a new manager in the
        // same world still gets all eleven. Passing the same list twice would enter each kind
        // twice.
        prefs.push_back({e.kind, e.name});
    }
}

}  // namespace content::abilities
