/*
 * Hands out battle visuals and drops by template name and holds the behaviour of the effect
 * components. Hit, spawn and similar effects, ground warnings and drops come from the shared pool;
 * status effects and sectors come from lists kept here, where an inactive object counts as free.
 * Pooled effects requested with a position arrive switched on and placed, while list objects
 * arrive switched off for the caller to place and activate. The components then follow their
 * target each frame until they are switched off, which for a list object makes it available again.
 */
#include "battle/EffectManager.hpp"

#include "battle/DropItem.hpp"
#include "battle/Effect.hpp"
#include "battle/Player.hpp"
#include "battle/PlayerManager.hpp"
#include "enemy_projectiles/WarningRange.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/Poolable.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"

namespace qm {

// Empties the lists without destroying or disabling the objects in them; later requests build up
// new ones.
void EffectManager::Init() {
    for (List* list : {&_listBurn, &_listFrozen, &_listIntoxication, &_listStun, &_listSlimeInvincible,
                       &_listSlimeAtkUp, &_listSector})
        list->clear();
}

// An empty name means that no effect is configured and gives null. The object is returned as the
// pool delivers it, neither placed nor activated here.
platform::GameObject* EffectManager::FindUnusedEffect(std::string_view templateName) {
    if (templateName.empty()) return nullptr;
    return Poolable::TryGetPoolable(templateName);
}

platform::GameObject* EffectManager::FindUnusedEffect(std::string_view templateName, const platform::Vector3& pos) {
    platform::GameObject* go = FindUnusedEffect(templateName);
    if (!go) return nullptr;
    go->SetActive(true);
    go->transform()->SetPosition(pos);
    return go;
}

platform::GameObject* EffectManager::FindUnusedEffect(std::string_view templateName, const platform::Vector3& pos,
                                                      platform::Transform* lookTarget) {
    platform::GameObject* go = FindUnusedEffect(templateName, pos);
    // Turned only after it was placed, since the rotation depends on the effect's own position.
    if (go && lookTarget) go->transform()->LookAt(lookTarget->position());
    return go;
}

platform::GameObject* EffectManager::FindUnusedEffect(std::string_view templateName, const platform::Vector3& pos,
                                                      const platform::Vector3& lookDir) {
    platform::GameObject* go = FindUnusedEffect(templateName, pos);
    // A zero vector has no direction to look along, so the effect then keeps the rotation it had.
    if (go && !(lookDir == platform::Vector3(0, 0, 0)))
        go->transform()->SetRotation(platform::math::LookRotation(lookDir));
    return go;
}

platform::GameObject* EffectManager::FindUnusedHitEffect(const platform::Vector3& pos, const platform::Vector3& dir) {
    return FindUnusedEffect(_goHitEffectNormal, pos, dir);
}
platform::GameObject* EffectManager::FindUnusedCriticalEffect(const platform::Vector3& pos,
                                                              const platform::Vector3& dir) {
    return FindUnusedEffect(_goCritical, pos, dir);
}
// Takes no direction, unlike the normal and critical hit effects, so a reused object keeps its
// earlier rotation.
platform::GameObject* EffectManager::FindUnusedSkillHitEffect(const platform::Vector3& pos) {
    return FindUnusedEffect(_goSkillHitEffectNormal, pos);
}
platform::GameObject* EffectManager::FindUnusedPlayerProjectileColisionWall(const platform::Vector3& pos) {
    return FindUnusedEffect(_goPlayerProjectileColisionWall, pos);
}
platform::GameObject* EffectManager::FindUnusedSpawnEffect(const platform::Vector3& pos) {
    return FindUnusedEffect(_goSpawn, pos);
}
platform::GameObject* EffectManager::FindUnusedBulletDisableEffect(const platform::Vector3& pos) {
    return FindUnusedEffect(_goEnemyBulletDisableEffect, pos);
}
// A pooled ground warning, handed over neither configured nor switched on: the caller sets it up.
WarningRange* EffectManager::FindUnusedWarningMonsterEffect() {
    if (_scrWarningMonster.empty()) return nullptr;
    WarningRange* w = Poolable::TryGetPoolable<WarningRange>(_scrWarningMonster);
    if (w) w->gameObject()->SetActive(false);
    return w;
}

// Each status number has its own list and template; a number outside 0 to 5 gives null. The caller
// has to activate the result, because an object left inactive still counts as free and the next
// request for that number returns it again.
platform::GameObject* EffectManager::FindUnusedStateEffect(int iType) {
    switch (iType) {
        case 0: return FindUnusedInList(_listBurn, _goBurn);
        case 1: return FindUnusedInList(_listFrozen, _goFrozen);
        case 2: return FindUnusedInList(_listIntoxication, _goIntoxication);
        case 3: return FindUnusedInList(_listStun, _goStun);
        case 4: return FindUnusedInList(_listSlimeInvincible, _goSlimeInvincible);
        case 5: return FindUnusedInList(_listSlimeAtkUp, _goSlimeAtkUp);
        default: return nullptr;
    }
}

platform::GameObject* EffectManager::FindUnusedSector() { return FindUnusedInList(_listSector, _scrSector); }

platform::GameObject* EffectManager::FindUnusedInList(List& list, const std::string& templateName) {
    // References to destroyed objects are passed over. The test looks at the object's own switch,
    // so one hidden merely by an inactive parent is still in use.
    for (const auto& ref : list)
        if (platform::GameObject* go = ref.get(); go && !go->activeSelf()) return go;
    if (templateName.empty()) return nullptr;
    platform::GameObject* go = world().Instantiate(templateName);
    if (!go) return nullptr;
    // A new object is switched off to match the reused ones, so callers treat both alike. The list
    // grows only when its objects are all busy: with two active, a third request creates the
    // third.
    go->SetActive(false);
    list.emplace_back(go);
    return go;
}

// The drop comes back without type, amount or target; SetDropItem has to follow before it moves.
qm::DropItem* EffectManager::FindUnusedDrop(const std::string& templateName) {
    if (templateName.empty()) return nullptr;
    return Poolable::TryGetPoolable<qm::DropItem>(templateName);
}
qm::DropItem* EffectManager::FindUnusedDropGold() { return FindUnusedDrop(_scrDropGold); }
qm::DropItem* EffectManager::FindUnusedDropHP() { return FindUnusedDrop(_scrDropHp); }
qm::DropItem* EffectManager::FindUnusedDropEquip() { return FindUnusedDrop(_scrDropEquip); }
qm::DropItem* EffectManager::FindUnusedDropMaterial() { return FindUnusedDrop(_scrDropMaterial); }

// ---- Effect_State and Effect_Acquire_Relic

Effect_State::Effect_State() { RegisterMethod("DisableObj", &Effect_State::DisableObj); }

void Effect_State::SetTarget(platform::Transform* target) {
    // Placed at once, so the effect doesn't show at its previous spot until the next Update. With
    // a null target it stays where it is and follows nothing.
    if (target) transform()->SetPosition(target->position());
    Effect::SetTarget(target);
}

void Effect_State::Update() {
    // If the target has been destroyed, the effect stays at the last position it reached.
    if (platform::GameObject* t = _transTarget.get()) transform()->SetPosition(t->transform()->position());
}

void Effect_State::DisableAnim() {
    // An effect that isn't visible has nothing to fade out, so no delayed call is queued for it.
    if (!gameObject()->activeInHierarchy()) return;
    if (platform::Animator* anim = _anim.get()) anim->Play("disable");
    // The name must match the one registered in the constructor. Until the call comes, the object
    // stays active and Update keeps it on its target.
    Invoke("DisableObj", kDisableTime);
}

// Being inactive is what FindUnusedInList looks for, so this also frees the effect for its next
// use.
void Effect_State::DisableObj() { gameObject()->SetActive(false); }

void Effect_Acquire_Relic::Play(platform::Transform* target) {
    // Switched off here and on again below, so a call during a running effect enables it afresh
    // instead of changing nothing.
    gameObject()->SetActive(false);
    // Saved before Update starts to move the effect, so ReturnOriPos can put it back.
    _vec3OriPos = transform()->position();
    _transTarget = target ? target->gameObject() : nullptr;
    gameObject()->SetActive(true);
}

void Effect_Acquire_Relic::ReturnOriPos() {
    // The target is dropped first; otherwise the next Update would pull the effect away from its
    // restored position.
    _transTarget.reset();
    transform()->SetPosition(_vec3OriPos);
}

void Effect_Acquire_Relic::Update() {
    if (platform::GameObject* t = _transTarget.get()) transform()->SetPosition(t->transform()->position());
}

// ---- Effect_Player_Fire and Effect_Revive

void Effect_Player_Fire::Init(platform::Transform* parent) {
    transform()->SetParent(parent, false);
    // A local position, so the flash keeps this offset from its parent as the parent moves and
    // turns.
    transform()->SetLocalPosition({0, 0, 0.543f});
    gameObject()->SetActive(false);
}

void Effect_Player_Fire::EnableEffect(bool bFlash1, bool bFlash2) {
    // Off and on again, so a shot fired while the last flash is still active triggers a new one.
    gameObject()->SetActive(false);
    gameObject()->SetActive(true);
    // Both side flashes are set on every shot, which also turns off one left on by an earlier
    // shot.
    if (platform::GameObject* side = _goSubEffect_1.get()) side->SetActive(bFlash1);
    if (platform::GameObject* side = _goSubEffect_2.get()) side->SetActive(bFlash2);
}

void Effect_Revive::OnEnable() {
    const PlayerManager* players = PlayerManager::_this.get();
    // Without a player there is nothing to follow, so the routine isn't started.
    if (!players || !players->GetPlayer()) return;
    if (CoroutineManager* scheduler = CoroutineManager::_this.get())
        scheduler->StartUpdateCoroutine(IEShow(platform::Ref<Effect_Revive>(this)), gameObject());
}

platform::Routine Effect_Revive::IEShow(platform::Ref<Effect_Revive> self) {
    float timer = GameDataDefine::_gSkillInvincibleTime;
    if (Effect_Revive* e = self.get(); e && e->_goEffect) e->_goEffect->SetActive(true);
    while (timer > 0) {
        // Yields before counting, so the frame in which the effect appears isn't charged to its
        // time. A duration of 0 or less skips the loop and switches the effect off at once.
        co_yield nullptr;
        Effect_Revive* e = self.get();
        if (!e) co_return;
        timer -= platform::Time::deltaTime();
        const PlayerManager* players = PlayerManager::_this.get();
        // The player is looked up anew each frame. While there is none, the effect stays in place
        // and its time still runs out.
        if (const Player* p = players ? players->GetPlayer() : nullptr) e->transform()->SetPosition(p->transform()->position());
    }
    if (Effect_Revive* e = self.get(); e && e->_goEffect) e->_goEffect->SetActive(false);
}

}  // namespace qm
