/*
 * Assembles enemy templates in code: one root object with its components, and child objects for
 * aiming, firing and contact. BuildEnemy does the work and leaves the kind of enemy to a callback,
 * while BuildDummyEnemy is that call with a fixed kind and controller. The enemy component is
 * created first, and each part is then stored in its fields as it is made, so a part that is built
 * but not stored is unknown to the enemy. BuildEffect makes the separate pooled effect objects.
 */
#include "content/enemies/EnemyTemplates.hpp"

#include <memory>
#include <string>

#include "enemies/EnemyBody.hpp"
#include "enemies/EnemyMelee.hpp"
#include "enemies/Enemy_DeadSpecial.hpp"
#include "enemies/Enemy_Dummy.hpp"
#include "enemies/Enemy_TargetColision.hpp"
#include "foundation/core/Poolable.hpp"
#include "foundation/core/SelfDestroyTimer.hpp"
#include "enemies/EnemyAnimation.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/World.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/physics/Layers.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Renderer.hpp"

namespace content::enemies {

namespace {

// A layer name that is not defined leaves the object on the layer it already has, without a
// message.
void SetLayer(platform::World& w, platform::GameObject* go, const char* layer) {
    const int index = w.Get<platform::Layers>().NameToLayer(layer);
    if (index >= 0) go->SetLayer(index);
}

}  // namespace

// With a life of 0 or less no timer is added, so the effect stays until other code returns it.
platform::GameObject* BuildEffect(platform::World& w, platform::Transform* parent, const char* name, float life) {
    platform::World::BuildScope scope(w);
    platform::GameObject* go = w.CreateObject(name, parent);
    go->AddComponent<qm::PoolableEffect>();
    if (life > 0) go->AddComponent<qm::SelfDestroyTimer>()->time = life;
    return go;
}

std::string EnemyTemplateName(int no) {
    return "Enemy_" + std::to_string(no);
}

platform::GameObject* BuildDummyEnemy(platform::World& w, platform::Transform* parent, const DummySpec& spec) {
    return BuildEnemy(w, parent, spec, "Animation/Enemy_Dummy",
                      [](platform::GameObject* root) -> qm::Enemy* { return root->AddComponent<qm::Enemy_Dummy>(); });
}

// `addKind` must return a component, since the result is used at once. It runs before the agent,
// animator, renderer and children exist, so it cannot look them up.
platform::GameObject* BuildEnemy(platform::World& w, platform::Transform* parent, const DummySpec& spec,
                                 const std::string& controller,
                                 const std::function<qm::Enemy*(platform::GameObject*)>& addKind) {
    platform::World::BuildScope scope(w);
    platform::GameObject* root = w.CreateObject(EnemyTemplateName(spec.iEnemyNo), parent);
    root->SetTag("Enemy");
    // Scales the children's offsets too: at fScale 2 the targeting point set at height 1 sits 2
    // above the root.
    root->transform()->SetLocalScale(platform::Vector3(spec.fScale));
    qm::Enemy* enemy = addKind(root);
    enemy->_iEnemyNo = spec.iEnemyNo;
    enemy->_myTransform = root->transform();

    auto* navi = root->AddComponent<platform::NavMeshAgent>();
    navi->SetRadius(0.5f);
    // Built switched off, so other code has to enable it before it can steer the enemy.
    navi->SetEnabled(false);
    enemy->_navi = navi;
    auto* anim = root->AddComponent<platform::Animator>();
    anim->SetController(controller);
    enemy->_anim = anim;
    // The pause and resume a clip may ask for by name (no clip of ours does).
    root->AddComponent<qm::EnemyAnimation>()->_animator = anim;
    auto* renderer = root->AddComponent<platform::SkinnedMeshRenderer>();
    // Made anew on each call, so a colour changed on one template's material does not reach
    // another template.
    auto body = std::make_shared<platform::Material>("Standard", "Slime");
    body->SetColor("_EmissionColor", platform::Color(0, 0, 0, 1));
    renderer->SetSharedMaterial(body);
    enemy->_renderer = renderer;

    platform::GameObject* targeting = w.CreateObject("Targeting", root->transform());
    targeting->transform()->SetLocalPosition({0, 1, 0});
    enemy->_transTargeting = targeting->transform();
    platform::GameObject* effectPos = w.CreateObject("EffectPos", root->transform());
    effectPos->transform()->SetLocalPosition({0, 1.5f, 0});
    enemy->_transSpecialStateEffectPos = effectPos->transform();
    platform::GameObject* fire = w.CreateObject("Fire", root->transform());
    fire->transform()->SetLocalPosition({0, 1, 0.8f});
    // The list and the single field share one transform, as does the death special below, so
    // moving "Fire" moves them all.
    enemy->_arrBulletFire = {fire->transform()};
    enemy->_transBulletFire = fire->transform();

    platform::GameObject* hit = w.CreateObject("HitCol", root->transform());
    // At the targeting point's height, which the player's projectiles fly at.
    hit->transform()->SetLocalPosition({0, 1, 0});
    hit->SetTag("Enemy");
    SetLayer(w, hit, "EnemyTarget");
    auto* hitCol = hit->AddComponent<platform::SphereCollider>();
    hitCol->SetIsTrigger(true);
    hitCol->SetRadius(spec.fHitRadius);
    auto* hitRelay = hit->AddComponent<qm::Enemy_TargetColision>();
    hitRelay->_col = hitCol;
    enemy->_scrEnemyTargetColision = hitRelay;

    platform::GameObject* bodyGo = w.CreateObject("BodyCol", root->transform());
    SetLayer(w, bodyGo, "Enemy");
    bodyGo->SetTag("Enemy");
    auto* bodyCol = bodyGo->AddComponent<platform::SphereCollider>();
    bodyCol->SetIsTrigger(true);
    // Fixed, unlike the hit sphere, whose radius comes from the spec.
    bodyCol->SetRadius(0.6f);
    auto* bodyRelay = bodyGo->AddComponent<qm::EnemyBody>();
    bodyRelay->_col = bodyCol;
    bodyRelay->_fTickDmgTime = spec.fBodyTickTime;
    enemy->_scrEnemyBody = bodyRelay;

    platform::GameObject* meleeGo = w.CreateObject("MeleeCol", root->transform());
    SetLayer(w, meleeGo, "Enemy");
    // With radius 0.5 the sphere reaches from 0.3 to 1.3 in front of the root and from 0 to 1 in
    // height, before scaling.
    meleeGo->transform()->SetLocalPosition({0, 0.5f, 0.8f});
    auto* meleeCol = meleeGo->AddComponent<platform::SphereCollider>();
    meleeCol->SetIsTrigger(true);
    meleeCol->SetRadius(0.5f);
    meleeCol->SetEnabled(false);
    auto* melee = meleeGo->AddComponent<qm::EnemyMelee>();
    melee->_col = meleeCol;
    // Wired the other way round from the hit and body relays: the melee part knows its enemy, but
    // the enemy gets no pointer to it here. Its object also stays untagged.
    melee->_enemyParent = enemy;

    // For NONE no component is added and _scrDeadSpecial is not set, so code that reads it must
    // expect it to be empty.
    if (spec.eDeadSpecial != qm::EnemyDeadSpecialType::NONE) {
        auto* special = root->AddComponent<qm::Enemy_DeadSpecial>();
        special->_type = spec.eDeadSpecial;
        special->_listValue = spec.listDeadSpecialValue;
        special->_transBulletFire = fire->transform();
        enemy->_scrDeadSpecial = special;
    }
    return root;
}

}  // namespace content::enemies
