/*
 * Builds the ten character skills as templates, along with the sound wave, the orbital laser
 * effect and the two aim markers, and wires them to a skill manager. The builders only set up
 * data: aim shape and size, timings, enemy states, colliders and looks, which the skill components
 * use at run time. AddSkillManager is the way in. It registers the templates if needed, then
 * places one instance of each skill under an inactive holder and lists them in the manager in
 * table order.
 */
#include "content/abilities/SkillTemplates.hpp"

#include <functional>
#include <memory>
#include <string>

#include "abilities/SkillKinds.hpp"
#include "abilities/SkillManager.hpp"
#include "abilities/SkillRoutineKinds.hpp"
#include "abilities/Skill_Range.hpp"
#include "enemy_projectiles/Bullet_Action_Collision_Disable.hpp"
#include "foundation/ui/AnimationFunction.hpp"
#include "platform/anim/Animator.hpp"
#include "content/abilities/TemplateParts.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"

namespace content::abilities {

namespace {

using platform::GameObject;
using platform::Transform;
using platform::Vector3;
using platform::World;

// This one value names the wave's object, its registered template and the child that skill "6"
// spawns; all three must stay the same.
constexpr const char* kWave = "Skill_High_Octave_Child";
constexpr const char* kOrbitalLaser = "Effect_Skill_OrbitalLaser";

// The number gives the object its name and its template key: "7" becomes "Skill_7", which has to
// match the key used at registration. For a rectangle the size is width and length; for a circle
// the first value is the radius and the second stays 0.
template <typename T>
T* SkillObject(World& w, Transform* parent, const std::string& no, qm::SkillRangeType range,
               platform::Vector2 size) {
    GameObject* root = w.CreateObject("Skill_" + no, parent);
    T* skill = root->AddComponent<T>();
    skill->_strSkillNo = no;
    skill->_strTemplate = "Skill_" + no;
    skill->_eRangeType = range;
    skill->_vec2RangeLine = size;
    return skill;
}


using qm::SkillRangeType;
using State = qm::EnemySpecialState;

// "1": the beam along the aimed line, 14 long.
GameObject* BuildBeam(World& w, Transform* p) {
    auto* s = SkillObject<qm::Skill_Hyper_Beam>(w, p, "1", SkillRangeType::RECTANGLE, {2.5f, 14});
    // The box repeats the aim size by hand: 7 ± 7 along the line covers 0 to 14, with the same
    // width of 2.5. Changing the aim rectangle without the box would make the marker and the hits
    // disagree. It starts disabled so that placing the beam does not hit yet.
    auto* col = Trigger<platform::BoxCollider>(s->gameObject());
    col->SetSize({2.5f, 3, 14});
    col->SetCenter({0, 1, 7});
    col->SetEnabled(false);
    s->_col = col;
    Look(w, "Beam", s->transform(), true);
    return s->gameObject();
}

// "2": the shock grenade thrown at the aimed point; its blast stuns.
GameObject* BuildShockGrenade(World& w, Transform* p) {
    // All three looks start hidden, one for each stage of the throw, so the grenade shows nothing
    // until a stage is switched on. No trigger is attached here.
    auto* s = SkillObject<qm::Skill_ShockHandGrenade>(w, p, "2", SkillRangeType::CIRCLE, {4, 0});
    s->_fSkillHeight = 5;
    s->_fFlyingTime = 0.8f;
    s->_fBoomTime = 0.6f;
    s->_listEnemySpecialState = {{State::STUN, {1.5f}}};
    s->_goSpinObj = Look(w, "Spin", s->transform(), false);
    s->_goStopObj = Look(w, "Stop", s->transform(), false);
    s->_goEffect = Look(w, "Blast", s->transform(), false);
    return s->gameObject();
}

// "3": the orbital strike at the aimed point, its damage shared.
GameObject* BuildOrbitalLaser(World& w, Transform* p) {
    // The laser is a separate template held by key, so it must be registered before the skill
    // spawns it.
    auto* s = SkillObject<qm::Skill_Orbital_Laser>(w, p, "3", SkillRangeType::CIRCLE, {3.5f, 0});
    s->_laserPref = kOrbitalLaser;
    return s->gameObject();
}

// "4": the decoy where the camera looks; it lures for 5 s and explodes 0.8 s later.
GameObject* BuildDummy(World& w, Transform* p) {
    // The two decoy models stand in the same place and only the first is visible, so arming is a
    // swap of models. Both blast effects wait hidden.
    auto* s = SkillObject<qm::Skill_Dummy>(w, p, "4", SkillRangeType::CIRCLE, {5, 0});
    s->_fSkillDurationTime = 5;
    s->_fEffectTime = 0.8f;
    s->_goModel = Look(w, "Decoy", s->transform(), true);
    s->_goModel2 = Look(w, "DecoyArmed", s->transform(), false);
    s->_goEffect = Look(w, "Blast", s->transform(), false);
    s->_goEffect2 = Look(w, "BlastRing", s->transform(), false);
    return s->gameObject();
}

// "5": the blast at the aimed point that reaches every enemy of the room.
GameObject* BuildGrenade(World& w, Transform* p) {
    // The blast is visible as soon as the object is, and the animator is not stored in a field.
    auto* s = SkillObject<qm::Skill_Grenade>(w, p, "5", SkillRangeType::CIRCLE, {3, 0});
    auto* anim = s->gameObject()->AddComponent<platform::Animator>();
    anim->SetController("Animation/Skill_Grenade");
    Look(w, "Blast", s->transform(), true);
    return s->gameObject();
}

// "6": three snaking sound waves, 0.2 s apart.
GameObject* BuildSoundWaves(World& w, Transform* p) {
    // With three waves and a delay of 0.2, the last starts 0.4 s after the first.
    auto* s = SkillObject<qm::Skill_High_Octave>(w, p, "6", SkillRangeType::RECTANGLE, {2, 12});
    s->_fSkillSpeed = 8;
    s->_skillChild = kWave;
    s->_iSkillChildCount = 3;
    s->_fCreateDelay = 0.2f;
    return s->gameObject();
}

// All five note shapes start hidden, so a wave is invisible until one of them is turned on. Unlike
// the beam's, its trigger is enabled from the start.
GameObject* BuildWave(World& w, Transform* p) {
    GameObject* root = w.CreateObject(kWave, p);
    auto* wave = root->AddComponent<qm::Skill_High_Octave_Child>();
    wave->_strTemplate = kWave;
    Trigger<platform::SphereCollider>(root)->SetRadius(0.8f);
    static const char* const kShapes[] = {"Note1", "Note2", "Note3", "Note4", "Note5"};
    for (const char* shape : kShapes) wave->_arrShape.emplace_back(Look(w, shape, root->transform(), false));
    return root;
}

// "7": the single shot fired backward along the aimed line.
GameObject* BuildPowerShot(World& w, Transform* p) {
    auto* s = SkillObject<qm::Skill_PowerShot>(w, p, "7", SkillRangeType::RECTANGLE, {1.5f, 12});
    s->_fSkillSpeed = 20;
    s->_fSkillDurationTime = 0.5f;
    s->_listEnemySpecialState = {{State::KNOCKBACK, {3}}};
    auto* col = Trigger<platform::CapsuleCollider>(s->gameObject());
    // Direction 2 is the z axis, so the capsule lies along the flight path instead of standing
    // upright. Its height of 2 reaches 1 ahead of the centre and 1 behind it.
    col->SetDirection(2);
    col->SetHeight(2);
    s->_col = col;
    s->_goModel = Look(w, "Shot", s->transform(), false);
    s->_goEffect = Look(w, "Trail", s->transform(), false);
    return s->gameObject();
}

// "8": the dash, 8 units in 0.4 s, pushing what it touches.
GameObject* BuildDash(World& w, Transform* p) {
    // Covering 8 units in 0.4 s means a speed of 20 units per second; a change to the aim length
    // or the duration changes that pace.
    auto* s = SkillObject<qm::Skill_Charge>(w, p, "8", SkillRangeType::RECTANGLE, {2, 8});
    s->_fSkillDurationTime = 0.4f;
    s->_listEnemySpecialState = {{State::KNOCKBACK, {2}}};
    auto* col = Trigger<platform::CapsuleCollider>(s->gameObject());
    col->SetHeight(2);
    // An upright capsule 2 high, raised by 1, spans 0 to 2 above the root and so stands on the
    // floor.
    col->SetCenter({0, 1, 0});
    col->SetEnabled(false);
    s->_col = col;
    return s->gameObject();
}

// "9": the rail-gun turret placed at the aimed point: 10 s of life, a shot a second.
GameObject* BuildTurret(World& w, Transform* p) {
    // The radius of 9 appears again below as the shot's length and, halved, as its centre. All
    // three must change together, or the turret would search farther or nearer than it can hit.
    auto* s = SkillObject<qm::Skill_RailGunTurret>(w, p, "9", SkillRangeType::CIRCLE, {9, 0});
    s->_fSkillDurationTime = 10;
    s->_fRechargeTime = 1;
    GameObject* root = s->gameObject();
    auto* anim = root->AddComponent<platform::Animator>();
    anim->SetController("Animation/Skill_RailGunTurret");
    s->_anim = anim;
    auto* relay = root->AddComponent<qm::AnimationFunction>();
    relay->_animator = anim;
    s->_animFunc = relay;
    s->_goModel = Look(w, "Body", root->transform(), true);
    s->_goIndicator = Look(w, "SearchRange", root->transform(), true);
    s->_goDeadEffect = Look(w, "Dead", root->transform(), false);
    GameObject* head = Child(w, "Head", root->transform(), {0, 1.2f, 0});
    // The shot hangs under the head, so turning the head also aims the shot's box.
    s->_transHead = head;
    // The shot: a thin box along the head's forward, as long as the search radius.
    GameObject* shot = Child(w, "Shot", head->transform());
    auto* col = Trigger<platform::BoxCollider>(shot);
    col->SetSize({0.6f, 1.5f, 9});
    // 4.5 ± 4.5 puts the box from 0 to 9 ahead of the head. The collision component sits on this
    // same object, next to the collider whose contacts it deals with.
    col->SetCenter({0, 0, 4.5f});
    col->SetEnabled(false);
    s->_col = col;
    s->_collisionAction = shot->AddComponent<qm::Bullet_CollisionAction>();
    return root;
}

// "10": the guardian buff: faster moves and shots for 8 s in a gold look.
GameObject* BuildGuardian(World& w, Transform* p) {
    // Each build makes its own gold material, so two instances do not share one. The three looks
    // stand for the start, the running time and the end, and all begin hidden.
    auto* s = SkillObject<qm::Skill_Guardian>(w, p, "10", SkillRangeType::CIRCLE, {2, 0});
    s->_fDurationTime = 8;
    s->_fMoveSpeedRate = 0.3f;
    s->_fAttackSpeedRate = 0.3f;
    s->_matGold = std::make_shared<platform::Material>("Character", "Guardian_Gold");
    s->_goStartEffect = Look(w, "Start", s->transform(), false);
    s->_goUsingEffect = Look(w, "Using", s->transform(), false);
    s->_goEndEffect = Look(w, "End", s->transform(), false);
    return s->gameObject();
}

// Only the image field that matches the shape is set; the other stays empty, so a marker must be
// used for the shape it was built for. The root is hidden last, with its image left active, so
// showing the root is enough to show the marker.
GameObject* BuildMarker(World& w, const char* name, bool line) {
    GameObject* root = w.CreateObject(name);
    // The marker is drawn on the floor: a canvas in the world.
    root->AddComponent<platform::Canvas>()->renderMode = platform::RenderMode::WorldSpace;
    auto* range = root->AddComponent<qm::Skill_Range>();
    GameObject* image = Child(w, line ? "Line" : "Circle", root->transform());
    auto* img = image->AddComponent<platform::Image>();
    if (line)
        range->_imgLine = img;
    else
        range->_imgRange = img;
    root->SetActive(false);
    return root;
}

// The build step is a std::function because it is handed to the world as it stands. The number is
// text because it is only ever joined into names.
struct SkillTemplate {
    const char* no;
    std::function<GameObject*(World&, Transform*)> build;
};

// Position follows number: "1" is at index 0 and "10" at index 9. The manager's list takes this
// order.
const SkillTemplate kSkills[] = {
    {"1", BuildBeam},    {"2", BuildShockGrenade}, {"3", BuildOrbitalLaser}, {"4", BuildDummy},
    {"5", BuildGrenade}, {"6", BuildSoundWaves},   {"7", BuildPowerShot},    {"8", BuildDash},
    {"9", BuildTurret},  {"10", BuildGuardian},
};

// The laser effect has no builder of its own; the lambda supplies the name and the hidden state
// that Look needs.
void RegisterSkillTemplates(World& w) {
    for (const SkillTemplate& t : kSkills) w.RegisterTemplate(std::string("Skill_") + t.no, t.build);
    w.RegisterTemplate(kWave, BuildWave);
    w.RegisterTemplate(kOrbitalLaser,
                       [](World& world, Transform* p) { return Look(world, kOrbitalLaser, p, false); });
}

}  // namespace

// Skill_1 stands for the whole set, since the templates are registered together. A further call
// therefore skips registration but still makes a new manager, holder and pair of markers.
qm::SkillManager* AddSkillManager(World& world, Transform* parent) {
    if (!world.HasTemplate("Skill_1")) RegisterSkillTemplates(world);
    auto* manager = world.CreateObject("PlayerSkill", parent)->AddComponent<qm::SkillManager>();
    // The templates stay inactive: the controller reads their editor data and copies them.
    GameObject* holder = world.CreateObject("SkillTemplates");
    // This comes before the first instance is made, so no skill is ever active in the scene while
    // it is only a template.
    holder->SetActive(false);
    // A template that yields no object is skipped, which moves the later skills one index down.
    for (const SkillTemplate& t : kSkills)
        if (GameObject* go = world.Instantiate(std::string("Skill_") + t.no, holder->transform()))
            manager->_listSkillPref.emplace_back(go->GetComponent<qm::Skill>());
    manager->_skillRangeCircle =
        BuildMarker(world, "SkillRangeCircle", false)->GetComponent<qm::Skill_Range>();
    manager->_skillRangeLine = BuildMarker(world, "SkillRangeLine", true)->GetComponent<qm::Skill_Range>();
    return manager;
}

}  // namespace content::abilities
