/*
 * Gives a projectile template the actions it plays where it ends. AddEndActions reads the specs
 * for a projectile number from a fixed table, refuses those that cannot run, builds each of the
 * others as an inactive child of the moving body and hands them to the projectile. On the way it
 * raises the projectile's stay so that it outlasts its longest action. The checks, the builder and
 * the life sums each switch on the kind, so a new kind needs a case in all three. The colliders
 * rely on a layer whose collisions DefineEndActionLayer sets up.
 */
#include "content/enemies/EndActionTemplates.hpp"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "content/enemies/ElementGiantKinds.hpp"
#include "enemy_projectiles/Bullet_Action_Bomb.hpp"
#include "enemy_projectiles/Bullet_Action_Bomb_Totem.hpp"
#include "enemy_projectiles/Bullet_Action_Ground.hpp"
#include "enemy_projectiles/Bullet_Action_Laser.hpp"
#include "enemy_projectiles/Bullet_Action_Sector.hpp"
#include "enemy_projectiles/Bullet_Action_Spread.hpp"
#include "enemy_projectiles/Bullet_Action_Summons.hpp"
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"
#include "enemy_projectiles/Bullet_Move.hpp"
#include "enemy_projectiles/Bullet_Warning.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Layers.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/Projector.hpp"

namespace content::enemies {

using platform::GameObject;
using platform::Vector3;
using K = EndActionKind;

namespace {

// A bare number, not looked up by name: it must stay equal to the layer of the player's colliders,
// or DefineEndActionLayer cuts the blasts off from them.
constexpr int kPlayerLayer = 12;

platform::SphereCollider* Sphere(GameObject* go, float radius) {
    auto* c = go->AddComponent<platform::SphereCollider>();
    c->SetIsTrigger(true);
    c->SetRadius(radius);
    return c;
}

const char* KindName(K k) {
    switch (k) {
        case K::BLAST: return "Blast";
        case K::DEBUFF_ZONE: return "DebuffZone";
        case K::BEAM: return "Beam";
        case K::GROUND: return "Ground";
        case K::SECTOR: return "Sector";
        case K::SPREAD: return "Spread";
        case K::SUMMONS: return "Summons";
    }
    return "Action";
}

}  // namespace

// Gives the first reason that applies. Counts and numbers default to 0 and both spread angles to
// 0, so a spread or summons spec that leaves them unset is refused here.
std::string ValidateEndAction(const EndActionSpec& s) {
    switch (s.eKind) {
        case K::BLAST:
        case K::DEBUFF_ZONE:
            if (s.fRadius <= 0) return "radius must be above 0";
            break;
        case K::GROUND:
            if (s.fRadius <= 0) return "radius must be above 0";
            if (s.fColLife <= 0) return "live time must be above 0";
            break;
        case K::SECTOR:
            if (s.fRadius <= 0 || s.fAngle <= 0 || s.fAngle > 360) return "reach and opening must be in range";
            // With a watch time of 0 the sector tests once, so the time between hits matters only
            // above 0.
            if (s.fColLife > 0 && s.fDotTime <= 0) return "time between hits must be above 0";
            break;
        case K::SPREAD:
            if (s.iCount <= 0 || s.iBulletNo <= 0) return "spread needs a projectile number and a count";
            if (s.fEndAngle <= s.fStartAngle) return "spread span must be above 0";
            break;
        case K::SUMMONS:
            if (s.iCount <= 0 || s.iEnemyNo <= 0) return "summons need an enemy number and a count";
            break;
        case K::BEAM:
            if (s.fColLife < 0 && s.fColLife != -1) return "beam time must be 0 or more, or -1";
            break;
    }
    return {};
}

// Of the 32 layers, all but the player's are set to be ignored, the blast layer itself included,
// so two blasts never meet.
void DefineEndActionLayer(platform::World& world) {
    world.Get<platform::Layers>().Define(kEnemyBlastLayer, "EnemyBlast");
    auto& physics = world.Get<platform::PhysicsWorld>();
    for (int layer = 0; layer < 32; ++layer)
        if (layer != kPlayerLayer) physics.IgnoreLayerCollision(kEnemyBlastLayer, layer);
}

// Counts seconds from the projectile's end; -1 means no timed end. Each sum uses only what
// BuildEndAction passes on: a sector or summons is given no delay, so fDelay is left out of
// theirs.
float EndActionLife(const EndActionSpec& s) {
    switch (s.eKind) {
        case K::BLAST: return std::max(s.fDelay, 0.0f) + std::max(s.fColLife, s.fEffectLife);
        // The delay counts twice here: 0.5 with a live time of 2 and an effect of 2.2 gives 1 +
        // 2.2 = 3.2.
        case K::DEBUFF_ZONE: return 2 * std::max(s.fDelay, 0.0f) + std::max(s.fColLife, s.fEffectLife);
        case K::BEAM: return s.fColLife < 0 ? -1 : s.fDelay + std::max(s.fColLife, s.fEffectLife);
        // The effect time is added to the live time rather than overlapping it as a blast's does:
        // 0.3 + 1.5 + 0.4 = 2.2.
        case K::GROUND: return std::max(s.fDelay, 0.0f) + s.fColLife + s.fEffectLife;
        case K::SECTOR: return s.fColLife + s.fEffectLife;
        case K::SPREAD: return 0;
        case K::SUMMONS: return s.fEffectLife;
    }
    return 0;
}

// Checks nothing itself, so a spec should pass ValidateEndAction first. The build scope lives
// until the return, so creating the object, wiring its fields and switching it off all happen
// inside it. A kind without a case yields null.
qm::Bullet_Action* BuildEndAction(platform::World& w, platform::Transform* body, const EndActionSpec& s) {
    platform::World::BuildScope scope(w);
    GameObject* go = w.CreateObject(KindName(s.eKind), body);
    qm::Bullet_Action* action = nullptr;
    switch (s.eKind) {
        case K::BLAST: {
            auto* a = go->AddComponent<qm::Bullet_Action_Bomb>();
            go->SetLayer(kEnemyBlastLayer);
            a->_colBomb = {Sphere(go, 1)};
            a->_bOnce = s.bOnce;
            a->_fBombDelay = s.fDelay;
            a->_fColLifeTime = s.fColLife;
            a->_fBombEffectLifeTime = s.fEffectLife;
            // The sphere has radius 1 and the real size travels as this scale, so fRadius is
            // applied in one place.
            a->_fBombScale = s.fRadius;
            a->_eType = qm::EnemyProjectileType::BOMB_RANGE;
            action = a;
            break;
        }
        case K::DEBUFF_ZONE: {
            auto* a = go->AddComponent<qm::Bullet_Action_Bomb_Totem>();
            go->SetLayer(kEnemyBlastLayer);
            auto* c = Sphere(go, 1);
            // Starts off, like the ground patch's sphere; the blast's stays enabled and is held
            // back only by its inactive object.
            c->SetEnabled(false);
            a->_colBomb = {c};
            a->_fBombDelay = s.fDelay;
            a->_fColLifeTime = s.fColLife;
            a->_fBombEffectLifeTime = s.fEffectLife;
            a->_fBombScale = s.fRadius;
            action = a;
            break;
        }
        case K::BEAM: {
            auto* a = go->AddComponent<qm::Bullet_Action_Laser>();
            go->SetLayer(kEnemyBlastLayer);  // it hurts the player and meets nothing else
            auto* c = go->AddComponent<platform::BoxCollider>();
            c->SetIsTrigger(true);
            // Stretched along z to the hit; as tall as a body about the ray, which runs at the
            // height of the muzzle it is cast from.
            c->SetCenter({0, 0, 0.5f});
            // Centre 0.5 and length 1 make the box span z 0 to 1, so a stretch of 8 covers 0 to 8
            // and the near end stays at the muzzle. It spans y -1 to 1.
            c->SetSize({0.6f, 2, 1});
            a->_colBomb = c;
            a->_goStartObj = w.CreateObject("BeamStart", go->transform());
            a->_goEndObj = w.CreateObject("BeamEnd", go->transform());
            const int wall = platform::LayerMask::NameToLayer("Wall");
            // A mask holds one bit per layer, so layer 9 becomes 1 << 9 = 512. The name is looked
            // up while building: "Wall" must be defined by then, or layer 9 is used.
            a->_listLayer = {1 << (wall >= 0 ? wall : 9)};
            a->_fBombDelay = s.fDelay;
            a->_fColLifeTime = s.fColLife;
            a->_fBombEffectLifeTime = s.fEffectLife;
            action = a;
            break;
        }
        case K::GROUND: {
            auto* a = go->AddComponent<qm::Bullet_Action_Ground>();
            go->SetLayer(kEnemyBlastLayer);  // it ticks the player and meets nothing else
            a->_colGround = Sphere(go, s.fRadius);
            a->_colGround->SetEnabled(false);
            GameObject* decal = w.CreateObject("Decal", go->transform());
            auto* projector = decal->AddComponent<platform::Projector>();
            projector->orthographic = true;
            // The same fRadius as the trigger sphere above; change both together, or the painted
            // patch no longer matches the area that hurts.
            projector->orthographicSize = s.fRadius;
            a->_projector = projector;
            a->_goDisableObj = w.CreateObject("Burning", go->transform());
            GameObject* embers = w.CreateObject("Embers", go->transform());
            embers->SetActive(false);
            a->_goDisableEffect = embers;
            a->_fBombDelay = s.fDelay;
            a->_fColLifeTime = s.fColLife;
            a->_fBombEffectLifeTime = s.fEffectLife;
            a->_fDotCoe = s.fDotCoe;
            action = a;
            break;
        }
        case K::SECTOR: {
            auto* a = go->AddComponent<qm::Bullet_Action_Sector>();
            // Gets no collider and no blast layer: reach and opening are handed over as plain
            // numbers.
            a->_fAngle = s.fAngle;
            a->_fRadius = s.fRadius;
            a->_fColLifeTime = s.fColLife;
            a->_fDotDamageTime = s.fDotTime;
            a->_fEffectLifeTime = s.fEffectLife;
            action = a;
            break;
        }
        case K::SPREAD: {
            auto* a = go->AddComponent<qm::Bullet_Action_Spread>();
            a->_bAsix0 = false;
            a->_iBulletNo = s.iBulletNo;
            a->_iSpreadCount = s.iCount;
            a->_fStartAngle = s.fStartAngle;
            a->_fEndAngle = s.fEndAngle;
            action = a;
            break;
        }
        case K::SUMMONS: {
            auto* a = go->AddComponent<qm::Bullet_Action_Summons>();
            a->_iSummonsNo = s.iEnemyNo;
            a->_iSummonsCount = s.iCount;
            a->_iLimitCount = s.iLimit;
            a->_fBombEffectLifeTime = s.fEffectLife;
            a->_eType = qm::EnemyProjectileType::SUMMON;
            action = a;
            break;
        }
    }
    go->SetActive(false);
    return action;
}

// The table is built on the first call and lives as long as the program, as does the shared empty
// list for unknown numbers, so callers may keep the reference.
const std::vector<EndActionSpec>& EndActionsOf(int bulletNo) {
    static const std::map<int, std::vector<EndActionSpec>> table = [] {
        std::map<int, std::vector<EndActionSpec>> t;
        // The lobbed shot bursts where it lands and leaves a short burning patch.
        EndActionSpec blast;
        blast.fColLife = 0.1f;
        blast.fEffectLife = 0.5f;
        blast.fRadius = 1.5f;
        EndActionSpec burn;
        burn.eKind = K::GROUND;
        // Blast and patch both count from the projectile's end: the blast's 0.1 s hit window is
        // over before the patch starts at 0.3. The patch lasts 2.2 s in all, so projectile 2 stays
        // at least 2.3.
        burn.fDelay = 0.3f;
        burn.fColLife = 1.5f;
        burn.fEffectLife = 0.4f;
        burn.fRadius = 1.2f;
        burn.fDotCoe = 0.5f;
        t[2] = {blast, burn};
        // The homing shot splits into three straight shots at the end of its range.
        EndActionSpec split;
        split.eKind = K::SPREAD;
        split.iBulletNo = 1;
        split.iCount = 3;
        split.fStartAngle = -30;
        split.fEndAngle = 60;
        t[3] = {split};
        // The slowing shot leaves a slowing zone where its flight ends.
        EndActionSpec zone;
        zone.eKind = K::DEBUFF_ZONE;
        zone.fColLife = 2;
        zone.fEffectLife = 2.2f;
        zone.fRadius = 1.5f;
        t[7] = {zone};
        // The queen's summoning shot brings out one mini where it lands, while she has fewer
        // than three.
        EndActionSpec mini;
        mini.eKind = K::SUMMONS;
        mini.iEnemyNo = kSummonMiniEnemyNo;
        mini.iCount = 1;
        mini.iLimit = 3;
        mini.fEffectLife = 0.5f;
        t[kSummonMiniNo] = {mini};
        return t;
    }();
    static const std::vector<EndActionSpec> none;
    const auto it = table.find(bulletNo);
    return it == table.end() ? none : it->second;
}

// Leaves the template untouched when the number has no end actions, the root is null or it carries
// no projectile component. Call it once per template: actions already present are kept, so a
// second call would add the same ones again.
void AddEndActions(platform::World& w, GameObject* root, int bulletNo) {
    const auto& specs = EndActionsOf(bulletNo);
    auto* bullet = root ? root->GetComponent<qm::Bullet_Enemy_Parent>() : nullptr;
    if (specs.empty() || !bullet) return;
    // The actions ride on the moving body, so the areas open where the flight ends.
    platform::Transform* body = bullet->_scrBulletMove ? bullet->_scrBulletMove->transform() : root->transform();
    std::vector<platform::Ref<qm::Bullet_Action>> actions;
    if (auto* a = bullet->_scrBulletAction.get()) actions.emplace_back(a);
    // The template's own actions go first, so the new ones follow them in the list.
    for (auto& r : bullet->_listBulletAction) actions.push_back(r);
    float life = bullet->_fObjDisableTime;
    for (const EndActionSpec& s : specs) {
        if (std::string why = ValidateEndAction(s); !why.empty()) {
            platform::LogError("end action of projectile {} refused: {}", bulletNo, why);
            // A refused spec costs only itself: the others are still built, and its life does not
            // count.
            continue;
        }
        actions.emplace_back(BuildEndAction(w, body, s));
        const float l = EndActionLife(s);
        // -1 sticks: once the template or one action has no timed end, later actions cannot bring
        // a time back. Otherwise the longest wins, with 0.1 s to spare: a stay of 0.2 and a life
        // of 2.2 give 2.3.
        if (life != -1) life = l < 0 ? -1 : std::max(life, l + 0.1f);
    }
    bullet->_fObjDisableTime = life;
    // A moving projectile plays its end actions where it lands. Its warning's own finish would
    // play them a second time once the projectile outlives it (hiding a warning keeps its finish),
    // so the marker waits to be hidden by the action instead of finishing on a clock.
    auto* move = bullet->_scrBulletMove.get();
    // A TARGETING projectile, or one with no move, keeps its warning's duration.
    if (auto* warning = bullet->_scrWarning.get();
        warning && move && move->MoveType() != qm::EnemyProjectileMove::TARGETING)
        warning->_fDurationTime = 0;
    // One action goes into the single field, any other number into the list, and the unused field
    // is emptied so that no action sits in both. If none was there and all were refused, both end
    // up empty.
    if (actions.size() == 1) {
        bullet->_scrBulletAction = actions.front();
        bullet->_listBulletAction.clear();
    } else {
        bullet->_scrBulletAction.reset();
        bullet->_listBulletAction = std::move(actions);
    }
}

}  // namespace content::enemies
