/*
 * Builds three fixture enemies in code, registers a template for each, and lays the flat floor
 * they stand on. The prototype takes the most work: its builder adds the engine, gives it a
 * pattern component holding state entries and a script, then wires agent, animator, renderer,
 * muzzle, sounds and two trigger colliders into the engine's fields by hand. The other two are put
 * together inside the registration, one through the shared enemy builder and one as a bare root
 * with two children. State entries refer to sounds and projectiles by list position, so those
 * lists and the index constants have to change together.
 */
#include "content/devtools/OldEnemyTemplates.hpp"

#include <string>

#include "content/enemies/EnemyTemplates.hpp"
#include "devtools/EnemyFSM.hpp"
#include "devtools/EnemyStatus.hpp"
#include "devtools/Enemy_Slime_Pattern_Gather1.hpp"
#include "enemies/EnemyBody.hpp"
#include "enemies/Enemy_TargetColision.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioClipLibrary.hpp"
#include "platform/core/World.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/nav/NavMeshGeometry.hpp"
#include "platform/nav/NavMeshWorld.hpp"
#include "platform/physics/Layers.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Renderer.hpp"

namespace content::devtools {

namespace {

using P = qm::EnemyPattern;
using T = qm::EnemyPatternType;

// A negative index, for a name without a layer, leaves the object on the layer it has.
void SetLayer(platform::World& w, platform::GameObject* go, const char* layer) {
    const int index = w.Get<platform::Layers>().NameToLayer(layer);
    if (index >= 0) go->SetLayer(index);
}

// Sounds and bullets are positions in the enemy's _listSound and _listBullet, not sound or
// projectile numbers.
qm::EnemyStateData Entry(P kind, T type, std::vector<int> sounds = {}, std::vector<int> bullets = {}) {
    qm::EnemyStateData e;
    e._enemyPattern = kind;
    e._ePatternType = type;
    e._listFxSoundIndex = std::move(sounds);
    e._listBulletIndex = std::move(bullets);
    return e;
}

// A step has no type, sounds or bullets of its own; those stand only in the state entry of the
// same kind.
qm::EnemyPatternData2 Step(P kind, std::vector<float> values = {}) {
    qm::EnemyPatternData2 s;
    s._enemyPattern = kind;
    s._listValue = std::move(values);
    return s;
}

}  // namespace

// The {0} of ATK03 is position 0 of _listBullet, where the builder puts kPrototypeBullet, so the
// entry means projectile 3.
std::vector<qm::EnemyStateData> PrototypeStateEntries() {
    return {Entry(P::IDLE, T::NONE),
            Entry(P::PATROL, T::STRAIGHT, {kSoundBurrow, kSoundPopup}),
            Entry(P::ATK01, T::DASH, {kSoundJump}),
            Entry(P::ATK02, T::JUMP, {kSoundJump, kSoundLanding}),
            Entry(P::ATK03, T::FIRE, {kSoundShot}, {0}),
            Entry(P::MOVE, T::RANDOM_MOVE)};
}

// Each kind used here has its entry in PrototypeStateEntries; a new step needs one there too.
std::vector<qm::EnemyPatternData2> PrototypeScript() {
    return {Step(P::IDLE), Step(P::PATROL, {3}), Step(P::ATK01), Step(P::ATK02), Step(P::ATK03), Step(P::MOVE)};
}

platform::GameObject* BuildPrototypeEnemy(platform::World& w, platform::Transform* parent) {
    platform::World::BuildScope scope(w);
    platform::GameObject* root = w.CreateObject(kPrototypeFixture, parent);
    root->SetTag("Enemy");
    auto* enemy = root->AddComponent<qm::Enemy_Slime_Pattern_Gather1>();
    enemy->_iEnemyNo = kPrototypeEnemyNo;

    auto* pattern = root->AddComponent<qm::EnemyPatternTest>();
    pattern->_listEnemyStateData = PrototypeStateEntries();
    pattern->_listEnemyPatternData = PrototypeScript();
    enemy->_enemyPattern = pattern;

    auto* navi = root->AddComponent<platform::NavMeshAgent>();
    navi->SetRadius(0.5f);
    // The agent leaves this builder disabled, and no later step here turns it on.
    navi->SetEnabled(false);
    enemy->_navi = navi;
    auto* anim = root->AddComponent<platform::Animator>();
    anim->SetController("Animation/Enemy_Prototype");
    enemy->_anim = anim;
    auto* renderer = root->AddComponent<platform::SkinnedMeshRenderer>();
    renderer->SetSharedMaterial(std::make_shared<platform::Material>("Standard", "Slime"));
    enemy->_renderer = renderer;

    platform::GameObject* fire = w.CreateObject("Fire", root->transform());
    fire->transform()->SetLocalPosition({0, 1, 0.8f});
    enemy->_listTransBulletFire = {fire->transform()};
    enemy->_listBullet = {kPrototypeBullet};
    auto& clips = w.Get<platform::AudioClipLibrary>();
    // The order has to match the kSound constants: kSoundJump is 0 and kSoundShot is 5, the sixth
    // name. A clip put in the middle would shift the indices after it.
    for (const char* name : {"fx_slime_jump", "fx_slime_green_death", "fx_slime_landing", "fx_slime_sand_burrow",
                             "fx_slime_sand_popup", "fx_slime_shoot"})
        enemy->_listSound.push_back(clips.Load(std::string("Sound/") + name));

    // The hit sphere (radius 0.75, raised by 1) and the smaller body sphere (0.6, at the root's
    // origin) sit on separate children because each needs its own layer. Each relay holds its
    // collider, and the engine holds both relays.
    platform::GameObject* hit = w.CreateObject("HitCol", root->transform());
    hit->transform()->SetLocalPosition({0, 1, 0});
    SetLayer(w, hit, "EnemyTarget");
    auto* hitCol = hit->AddComponent<platform::SphereCollider>();
    hitCol->SetIsTrigger(true);
    hitCol->SetRadius(0.75f);
    auto* hitRelay = hit->AddComponent<qm::Enemy_TargetColision>();
    hitRelay->_col = hitCol;
    enemy->_scrEnemyTargetColision = hitRelay;

    platform::GameObject* bodyGo = w.CreateObject("BodyCol", root->transform());
    SetLayer(w, bodyGo, "Enemy");
    auto* bodyCol = bodyGo->AddComponent<platform::SphereCollider>();
    bodyCol->SetIsTrigger(true);
    bodyCol->SetRadius(0.6f);
    auto* bodyRelay = bodyGo->AddComponent<qm::EnemyBody>();
    bodyRelay->_col = bodyCol;
    enemy->_scrEnemyBody = bodyRelay;
    return root;
}

void BuildFixtureStage(platform::World& world) {
    // Half the side length: the floor runs from -30 to 30 on both axes.
    constexpr float kHalf = 30;
    platform::NavMeshGeometry floor;
    floor.AddFloor(-kHalf, -kHalf, kHalf, kHalf);
    world.Get<platform::NavMeshWorld>().Build(floor);
}

void RegisterOldEnemyTemplates(platform::World& world) {
    world.RegisterTemplate(kStateListFixture, [](platform::World& w, platform::Transform* parent) {
        enemies::DummySpec body;
        body.iEnemyNo = kPrototypeEnemyNo;
        // The shared builder calls the factory to get the engine component, so this template
        // supplies only the number, the controller and the type.
        platform::GameObject* go = enemies::BuildEnemy(
            w, parent, body, "Animation/Enemy_Dummy",
            [](platform::GameObject* root) -> qm::Enemy* { return root->AddComponent<qm::EnemyFSM>(); });
        // Set after the build because the fixture's name is not among the builder's arguments.
        go->SetName(kStateListFixture);
        return go;
    });
    world.RegisterTemplate(kPrototypeFixture, BuildPrototypeEnemy);
    world.RegisterTemplate(kObjectFixture, [](platform::World& w, platform::Transform* parent) {
        platform::World::BuildScope scope(w);
        platform::GameObject* root = w.CreateObject(kObjectFixture, parent);
        auto* object = root->AddComponent<qm::Enemy_Object>();
        platform::GameObject* model = w.CreateObject("Model", root->transform());
        platform::GameObject* effect = w.CreateObject("DeadEffect", root->transform());
        effect->SetActive(false);
        object->_goModel = model;
        object->_goDeadEffect = effect;
        object->_fDestroyDelayTime = 0.5f;
        return root;
    });
}

}  // namespace content::devtools
