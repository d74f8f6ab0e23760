/*
 * Builds the object trees of fifteen relic kinds and of two helper objects that relics refer to by
 * name: the chain's hit effect and the boots' fire patch. Each builder creates a root with its
 * relic component, adds children, colliders and effects, and stores them in the component's
 * fields. One table ties kind, template name and builder together. Registration and the manager's
 * list both walk that table, so a kind added there reaches both. The world must have the templates
 * registered before a name from the list can be instantiated.
 */
#include "content/abilities/RelicStrikeTemplates.hpp"

#include <array>
#include <string>

#include "abilities/Relic_Adventurer.hpp"
#include "abilities/Relic_ArcGenerator.hpp"
#include "abilities/Relic_Berserker.hpp"
#include "abilities/Relic_Blast.hpp"
#include "abilities/Relic_BuffStation.hpp"
#include "abilities/Relic_CardShuffle.hpp"
#include "abilities/Relic_ChainLightning.hpp"
#include "abilities/Relic_Chakram.hpp"
#include "abilities/Relic_ChakramChild.hpp"
#include "abilities/Relic_DefenceField.hpp"
#include "abilities/Relic_DispersionSword.hpp"
#include "abilities/Relic_Energy_Bolt.hpp"
#include "abilities/Relic_Fire_Walk.hpp"
#include "abilities/Relic_Fire_Walk_Child.hpp"
#include "abilities/Relic_FrozenDagger.hpp"
#include "abilities/Relic_Judgement.hpp"
#include "abilities/Relic_Laser.hpp"
#include "content/abilities/RelicLayer.hpp"
#include "foundation/ui/AnimationFunction.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/LineRenderer.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/UiFactory.hpp"

namespace content::abilities {

namespace {

using platform::GameObject;
using platform::Transform;
using platform::Vector3;
using platform::World;
using T = qm::RelicTemper;

// Each of these names is used both as the template's key and as the name of the root object it
// builds. Relics that spawn helpers hold the key, not a pointer, so a changed value stays
// consistent only while every use goes through the constant.
constexpr const char* kBlast = "Relic_Blast";
constexpr const char* kChain = "Relic_ChainLightning";
constexpr const char* kChainHit = "Relic_ChainLightning_Hit";
constexpr const char* kBolt = "Relic_EnergyBolt";
constexpr const char* kChakram = "Relic_Chakram";
constexpr const char* kSword = "Relic_DispersionSword";
constexpr const char* kArc = "Relic_ArcGenerator";
constexpr const char* kBoots = "Relic_FlameBoots";
constexpr const char* kPatch = "Relic_FlameBoots_Patch";
constexpr const char* kShield = "Relic_DefenceField";
constexpr const char* kStation = "Relic_BuffStation";
constexpr const char* kAdventurer = "Relic_Adventurer";
constexpr const char* kBerserker = "Relic_Berserker";
constexpr const char* kCard = "Relic_CardShuffle";
constexpr const char* kLaser = "Relic_Laser";
constexpr const char* kJudgement = "Relic_Judgement";
constexpr const char* kDagger = "Relic_FrozenDagger";

// The laser's reach matches its search radius; the chakram's blades fan out by these angles.
constexpr float kLaserLength = 8;
// One blade is built per entry, turned about the vertical axis; the middle one keeps the root's
// own facing.
constexpr std::array<float, 3> kBladeAngles = {-25, 0, 25};

GameObject* Child(World& w, const char* name, Transform* parent, bool active = true) {
    GameObject* go = w.CreateObject(name, parent);
    go->SetActive(active);
    return go;
}

// A particle effect that plays once each time its object is shown; `hide` hides the object
// when the effect ends (so a pooled object frees itself).
platform::ParticleSystem* OneShot(GameObject* go, float duration, float lifetime, bool hide) {
    // Emission lasts for the duration and the last particle outlives it by its lifetime. The
    // blast's 0.5 and 0.3 therefore keep it visible for up to about 0.8 s before the stop action
    // can hide it.
    auto* p = go->AddComponent<platform::ParticleSystem>();
    p->loop = false;
    p->SetDuration(duration);
    p->startLifetime = lifetime;
    if (hide) p->stopAction = platform::ParticleSystemStopAction::Disable;
    return p;
}

// A trigger volume on a body of its own, so its contacts are its own.
platform::SphereCollider* SphereTrigger(GameObject* go, float radius) {
    // The trigger is enabled when it is returned. Builders whose relic must not hit at once switch
    // it off themselves, as the buff station and the judgement do.
    auto* col = go->AddComponent<platform::SphereCollider>();
    col->SetIsTrigger(true);
    col->SetRadius(radius);
    go->AddComponent<platform::Rigidbody>();
    return col;
}

// The kind stamped here has to equal the kind that kEntries lists for the same builder; nothing
// compares the two.
template <typename R>
R* Root(World& w, Transform* parent, const char* name, T kind) {
    GameObject* go = w.CreateObject(name, parent);
    auto* r = go->AddComponent<R>();
    r->_eTemper = kind;
    return r;
}

// Controllers are given without their folder: "Relic_Judgement" becomes
// "Animation/Relic_Judgement".
platform::Animator* Animated(GameObject* go, const char* controller) {
    auto* anim = go->AddComponent<platform::Animator>();
    anim->SetController(std::string("Animation/") + controller);
    return anim;
}

// The particle system sits on the root itself, so its stop action hides the whole relic and not
// just a child.
GameObject* BuildBlast(World& w, Transform* parent) {
    World::BuildScope scope(w);
    auto* r = Root<qm::Relic_Blast>(w, parent, kBlast, T::BLAST);
    OneShot(r->gameObject(), 0.5f, 0.3f, true);
    return r->gameObject();
}

// A plain effect without a relic component. It does not hide itself when it ends, unlike the
// blast.
GameObject* BuildChainHit(World& w, Transform* parent) {
    World::BuildScope scope(w);
    GameObject* go = w.CreateObject(kChainHit, parent);
    OneShot(go, 0.3f, 0.3f, false);
    return go;
}

// Both lines start with no points, so nothing is drawn until positions are set. Their order in the
// list is fixed by the loop: Bolt first, then Glow.
GameObject* BuildChain(World& w, Transform* parent) {
    World::BuildScope scope(w);
    auto* r = Root<qm::Relic_ChainLightning>(w, parent, kChain, T::CHAIN_LIGHTNING);
    for (const char* name : {"Bolt", "Glow"}) {
        auto* line = Child(w, name, r->transform())->AddComponent<platform::LineRenderer>();
        line->SetPositionCount(0);
        r->_lineRenderer.emplace_back(line);
    }
    r->_goHitEffect = kChainHit;
    return r->gameObject();
}

// The trigger is live from the start and the model is visible, while the impact effect waits
// hidden beside it. The impact is a separate child so that it can be shown with the model switched
// off.
GameObject* BuildBolt(World& w, Transform* parent) {
    World::BuildScope scope(w);
    auto* r = Root<qm::Relic_Energy_Bolt>(w, parent, kBolt, T::ENERGY_BOLT);
    SphereTrigger(r->gameObject(), 0.5f);
    r->_goModel = Child(w, "Model", r->transform());
    GameObject* impact = Child(w, "Impact", r->transform(), false);
    OneShot(impact, 0.5f, 0.5f, false);
    r->_goEffect = impact;
    return r->gameObject();
}

// The blades start inactive at the root's position and differ only in yaw, so they spread as they
// move forward. Each has its own trigger, body and component, which keeps one blade's contacts
// apart from another's. A trail is a child of its blade and appears and vanishes with it.
GameObject* BuildChakram(World& w, Transform* parent) {
    World::BuildScope scope(w);
    auto* r = Root<qm::Relic_Chakram>(w, parent, kChakram, T::CHAKRAM);
    for (float angle : kBladeAngles) {
        GameObject* go = Child(w, "Blade", r->transform(), false);
        go->transform()->SetLocalRotation(platform::math::Euler(0, angle, 0));
        auto* blade = go->AddComponent<qm::Relic_ChakramChild>();
        blade->_eTemper = T::CHAKRAM;
        blade->_col = SphereTrigger(go, 0.6f);
        blade->_goFireEffect = Child(w, "Trail", go->transform());
        blade->_goFireEffect->AddComponent<platform::ParticleSystem>();
        r->_listChild.emplace_back(blade);
    }
    return r->gameObject();
}

// The box covers the area in front of the root: depth 1.75 ± 1.75 gives 0 to 3.5 forward, and the
// width of 4 gives 2 to each side. It starts disabled, so the sword touches nothing until the
// collider is switched on. The relay gets its animator here but no action.
GameObject* BuildSword(World& w, Transform* parent) {
    World::BuildScope scope(w);
    auto* r = Root<qm::Relic_DispersionSword>(w, parent, kSword, T::DISPERSION_SWORD);
    GameObject* go = r->gameObject();
    auto* col = go->AddComponent<platform::BoxCollider>();
    col->SetIsTrigger(true);
    col->SetCenter({0, 0, 1.75f});
    col->SetSize({4, 2, 3.5f});
    col->SetEnabled(false);
    go->AddComponent<platform::Rigidbody>();
    r->_col = col;
    r->_animFunc = go->AddComponent<qm::AnimationFunction>();
    r->_animFunc->_animator = Animated(go, "Relic_DispersionSword");
    return go;
}

// The trigger stays enabled, and the aura keeps the particle system's default settings instead of
// being made a one-shot.
GameObject* BuildArc(World& w, Transform* parent) {
    World::BuildScope scope(w);
    auto* r = Root<qm::Relic_ArcGenerator>(w, parent, kArc, T::ARC_GENERATOR);
    SphereTrigger(r->gameObject(), 1.0f);
    r->_goModel = Child(w, "Aura", r->transform());
    r->_goModel->AddComponent<platform::ParticleSystem>();
    return r->gameObject();
}

// The patch carries the boots' kind, since it has no entry of its own in the table. Its flames sit
// on a child and do not hide the patch when they end.
GameObject* BuildPatch(World& w, Transform* parent) {
    World::BuildScope scope(w);
    auto* r = Root<qm::Relic_Fire_Walk_Child>(w, parent, kPatch, T::FLAME_BOOTS);
    r->_col = SphereTrigger(r->gameObject(), 0.5f);
    r->_particle = OneShot(Child(w, "Flames", r->transform()), 1.0f, 0.2f, false);
    return r->gameObject();
}

// The boots have no collider or look of their own; they only hold the key of the patch template.
GameObject* BuildBoots(World& w, Transform* parent) {
    World::BuildScope scope(w);
    auto* r = Root<qm::Relic_Fire_Walk>(w, parent, kBoots, T::FLAME_BOOTS);
    r->_relicFire = kPatch;
    return r->gameObject();
}

GameObject* BuildShield(World& w, Transform* parent) {
    World::BuildScope scope(w);
    auto* r = Root<qm::Relic_DefenceField>(w, parent, kShield, T::DEFENCE_FIELD);
    r->_goEffect = Child(w, "Bubble", r->transform(), false);
    return r->gameObject();
}

// The trigger is on the root, while the beacon with its animator is a hidden child. Switching the
// beacon on or off therefore leaves the root and its trigger object in place.
GameObject* BuildStation(World& w, Transform* parent) {
    World::BuildScope scope(w);
    auto* r = Root<qm::Relic_BuffStation>(w, parent, kStation, T::BUFF_STATION);
    auto* col = SphereTrigger(r->gameObject(), 1.5f);
    col->SetEnabled(false);
    r->_col = col;
    // The beacon's landing clip switches the trigger on through its relay.
    GameObject* model = Child(w, "Beacon", r->transform(), false);
    auto* relay = model->AddComponent<qm::AnimationFunction>();
    relay->_animator = Animated(model, "Relic_BuffStation");
    // The action keeps a Ref and tests it on each call, so a clip event that arrives without a
    // live station does nothing.
    platform::Ref<qm::Relic_BuffStation> station(r);
    relay->SetAction({[station] {
        if (station) station->EnableCol();
    }});
    r->_goModel = model;
    // Index 0 is attack, 1 is attack speed and whatever follows takes the last name, so a longer
    // array would need names added here. The icons hang under the beacon and cannot be seen while
    // it is hidden.
    for (size_t i = 0; i < r->_goBuffIcons.size(); ++i)
        r->_goBuffIcons[i] = Child(w, i == 0 ? "Icon_Atk" : i == 1 ? "Icon_Atks" : "Icon_DR", model->transform(), false);
    return r->gameObject();
}

GameObject* BuildAdventurer(World& w, Transform* parent) {
    World::BuildScope scope(w);
    return Root<qm::Relic_Adventurer>(w, parent, kAdventurer, T::ADVENTURER)->gameObject();
}

GameObject* BuildBerserker(World& w, Transform* parent) {
    World::BuildScope scope(w);
    auto* r = Root<qm::Relic_Berserker>(w, parent, kBerserker, T::BERSERKER);
    r->_goEffect = Child(w, "Rage", r->transform(), false);
    return r->gameObject();
}

// The background is created before the picture, so the picture is drawn over it. A 1.0 square
// centred on a 1.2 by 1.6 card leaves a border of 0.1 at the sides and 0.3 above and below.
GameObject* BuildCard(World& w, Transform* parent) {
    World::BuildScope scope(w);
    auto* r = Root<qm::Relic_CardShuffle>(w, parent, kCard, T::CARD_SHUFFLE);
    // A card in the world over the player, on a canvas of its own.
    GameObject* board = platform::UiFactory::CreateObject(w, "CardCanvas", r->transform(), {{0, 0}, {1.2f, 1.6f}});
    board->transform()->SetLocalPosition({0, 2.5f, 0});
    auto* canvas = board->AddComponent<platform::Canvas>();
    canvas->renderMode = platform::RenderMode::WorldSpace;
    canvas->SetScreenSize(1.2f, 1.6f);
    r->_imgCardBg = platform::UiFactory::CreateImage(w, "CardBg", board->transform(), {{0, 0}, {1.2f, 1.6f}});
    r->_imgCard = platform::UiFactory::CreateImage(w, "Card", board->transform(), {{0, 0}, {1.0f, 1.0f}});
    return r->gameObject();
}

GameObject* BuildLaser(World& w, Transform* parent) {
    World::BuildScope scope(w);
    auto* r = Root<qm::Relic_Laser>(w, parent, kLaser, T::LASER);
    GameObject* go = r->gameObject();
    // The hook lays the beam looking from the enemy back to the player: it reaches backwards.
    auto* col = go->AddComponent<platform::BoxCollider>();
    col->SetIsTrigger(true);
    // A centre of -4 and a depth of 8 cover -8 to 0 along the beam, so the near face lies at the
    // root. Both values derive from kLaserLength and must keep doing so, or the box slides off the
    // beam.
    col->SetCenter({0, 0.5f, -kLaserLength / 2});
    col->SetSize({1.0f, 2.0f, kLaserLength});
    col->SetEnabled(false);
    go->AddComponent<platform::Rigidbody>();
    r->_col = col;
    // When the effect ends it hides the root, and the collider goes inactive with it.
    OneShot(go, 0.3f, 0.2f, true);
    return go;
}

GameObject* BuildJudgement(World& w, Transform* parent) {
    World::BuildScope scope(w);
    auto* r = Root<qm::Relic_Judgement>(w, parent, kJudgement, T::JUDGEMENT);
    GameObject* go = r->gameObject();
    auto* col = SphereTrigger(go, 1.5f);
    col->SetEnabled(false);
    r->_col = col;
    r->_transEffect = Child(w, "Strike", r->transform());
    r->_animFunc = go->AddComponent<qm::AnimationFunction>();
    r->_animFunc->_animator = Animated(go, "Relic_Judgement");
    return go;
}

// The animator runs without a relay and no field points to it, so the component has to find it on
// its own object.
GameObject* BuildDagger(World& w, Transform* parent) {
    World::BuildScope scope(w);
    auto* r = Root<qm::Relic_FrozenDagger>(w, parent, kDagger, T::FROZEN_DAGGER);
    Animated(r->gameObject(), "Relic_FrozenDagger");
    return r->gameObject();
}

// The builder is a plain function pointer, which lets the table be constexpr; a capturing lambda
// would not fit.
struct Entry {
    T kind;
    const char* name;
    GameObject* (*build)(World&, Transform*);
};

// The order here is also the order of the manager's list. The hit effect and the patch are left
// out because they are not kinds the manager should offer.
constexpr Entry kEntries[] = {
    {T::BLAST, kBlast, BuildBlast},
    {T::CHAIN_LIGHTNING, kChain, BuildChain},
    {T::ENERGY_BOLT, kBolt, BuildBolt},
    {T::CHAKRAM, kChakram, BuildChakram},
    {T::DISPERSION_SWORD, kSword, BuildSword},
    {T::ARC_GENERATOR, kArc, BuildArc},
    {T::FLAME_BOOTS, kBoots, BuildBoots},
    {T::DEFENCE_FIELD, kShield, BuildShield},
    {T::BUFF_STATION, kStation, BuildStation},
    {T::ADVENTURER, kAdventurer, BuildAdventurer},
    {T::BERSERKER, kBerserker, BuildBerserker},
    {T::CARD_SHUFFLE, kCard, BuildCard},
    {T::LASER, kLaser, BuildLaser},
    {T::JUDGEMENT, kJudgement, BuildJudgement},
    {T::FROZEN_DAGGER, kDagger, BuildDagger},
};

}  // namespace

// The wrapper runs after the builder, when the whole tree exists, and also visits inactive
// children. For the chakram it moves the three blade objects, which hold colliders, and leaves the
// root and trails on their own layer.
void RegisterRelicStrikeTemplates(World& world) {
    for (const Entry& e : kEntries) world.RegisterTemplate(e.name, OnRelicLayer(e.build));
    world.RegisterTemplate(kChainHit, OnRelicLayer(BuildChainHit));
    world.RegisterTemplate(kPatch, OnRelicLayer(BuildPatch));
}

std::vector<qm::RelicPref> RelicStrikePrefs() {
    std::vector<qm::RelicPref> out;
    for (const Entry& e : kEntries) out.push_back({e.kind, e.name});
    return out;
}

}  // namespace content::abilities
