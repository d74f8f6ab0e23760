// The relic hooks: what owned relics do on game events, the effect object pool and the reuse gate.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "abilities/RelicBoost.hpp"
#include "abilities/RelicManager.hpp"
#include "abilities/Relic_Turret.hpp"
#include "abilities/SkillManager.hpp"
#include "battle/Bullet_Player_Parent.hpp"
#include "battle/BattleSeam.hpp"
#include "battle/CollisionManager.hpp"
#include "battle/Effect.hpp"
#include "battle/EffectManager.hpp"
#include "battle/TextEffectManager.hpp"
#include "battle/GameManager.hpp"
#include "battle/Player.hpp"
#include "battle/PlayerManager.hpp"
#include "battle/Player_Fire.hpp"
#include "battle/SpecialState.hpp"
#include "enemies/Enemy.hpp"
#include "enemies/EnemyManager.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/lookups/RelicDataManager.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/World.hpp"

namespace qm {

namespace {

using T = RelicTemper;

// Without an audio manager the sound is dropped and the calling proc carries on.
void Sound(const char* name) {
    if (AudioManager::_this) AudioManager::_this->PlaySFX(name);
}

// Moves a point to the height of the player's targeting transform. Two points passed through it
// share one y, so the direction between them is level. Without a targeting transform the point
// comes back unchanged.
platform::Vector3 AtHeight(const platform::Vector3& p, Player* player) {
    platform::Vector3 out = p;
    if (platform::Transform* t = player->GetTargetingTrans()) out.y = t->position().y;
    return out;
}

// A zero-length difference, such as a target standing exactly on the player, gives +Z, so there is
// no division by zero and the shot still has a direction.
platform::Vector3 Unit(const platform::Vector3& d) {
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return len > 0 ? d / len : platform::Vector3{0, 0, 1};
}

// The cast fails for a plain base-class Relic, so a turret object built without its template does
// not count as live.
bool IsLiveTurret(Relic* r) {
    auto* turret = dynamic_cast<Relic_Turret*>(r);
    return turret && !turret->IsDead();
}

// The list must not be empty: callers test that before they roll.
Enemy* PickOne(const std::vector<Enemy*>& list) {
    return list[static_cast<size_t>(platform::Random::Range(0, static_cast<int32_t>(list.size())))];
}

// With no collision manager the list is empty, which callers treat as having no target, so neither
// the roll nor the cooldown happens.
std::vector<Enemy*> AroundPlayer(Player* p, float fRadius) {
    if (!CollisionManager::_this) return {};
    return CollisionManager::_this->CollisionCircleToEnemyList(p->transform()->position(), fRadius);
}

// Returns a copy, and an empty list for a kind that has no values, so callers need no null check.
std::vector<float> Values(RelicManager& m, T t) {
    const std::vector<float>* r = m.GetRelicValueReturnDataList(t);
    return r ? *r : std::vector<float>{};
}

}  // namespace

// Index 0 of the two weights is the hit, so p is a fraction of 1: a chance of 0.25 is passed as
// {0.25, 0.75}.
bool RelicManager::Roll(float p) const {
    return FunctionManager::Choose({p, 1 - p}) == 0;
}

// Call this last, after the ownership, target and chance tests: a non-null result has already
// started the kind's cooldown. The object comes back inactive and is not reserved, so until
// something activates it the pool can hand out the same one again.
Relic* RelicManager::TakeProc(RelicTemper t) {
    Relic* r = FindRelicPrefClone(t);
    if (!r) return nullptr;
    // Pool objects are created without data, and the reuse time below is read from that data, so
    // the asset has to be attached first.
    if (!r->GetData()) r->ChangeData(Asset(t));
    const float reuse = r->GetData() ? r->GetData()->_fReuseTime : 0.0f;
    if (IsReuseRelic(t, reuse)) return nullptr;
    return r;
}

// Each owned kind rolls on its own, so one shot can set off several procs. A kind that misses its
// roll or is cooling down does not hold back the others.
void RelicManager::WhenPlayerFire() {
    Player* p = player();
    if (!p) return;
    const platform::Vector3 here = p->transform()->position();
    const float at = static_cast<float>(BaseAttack());
    // The cast drops the fraction: a factor of 0.35 on 55 attack is 19.25 and deals 19.
    auto dmg = [&](Relic* r, float x) { r->SetAttackDmg(static_cast<int32_t>(x)); };
    auto activate = [](Relic* r) { r->gameObject()->SetActive(true); };

    if (IsRelic(T::SELF_DESTRUCTION_ROBOT)) {
        const auto targets = AroundPlayer(p, R(T::SELF_DESTRUCTION_ROBOT, 2));
        // The roll comes before TakeProc, so a missed roll leaves the cooldown untouched.
        if (!targets.empty() && Roll(R(T::SELF_DESTRUCTION_ROBOT, 1))) {
            Enemy* target = PickOne(targets);
            if (Relic* r = TakeProc(T::SELF_DESTRUCTION_ROBOT)) {
                // The robot starts 3 units from the player on the line towards its target, not at
                // the target itself.
                r->transform()->SetPosition(here + Unit(target->transform()->position() - here) * 3.0f);
                activate(r);
                dmg(r, R(T::SELF_DESTRUCTION_ROBOT, 0) * at);
                r->FireRelic(target);
                Sound("fx_relic_robot");
            }
        }
    }
    // Common path for kinds that shoot in a straight line at a random target. It reads the chance
    // at index 1, so a kind used here must keep it there. bBack sends the shot directly away from
    // the chosen target, and a null sound keeps it silent.
    auto shootAt = [&](T kind, std::vector<Enemy*> targets, bool bBack, float fDamage, const char* sound) {
        if (targets.empty() || !Roll(R(kind, 1))) return;
        Enemy* target = PickOne(targets);
        Relic* r = TakeProc(kind);
        if (!r) return;
        activate(r);
        dmg(r, fDamage);
        // Start and target are both lifted to the targeting height, so the shot flies level
        // whatever the enemy's own height is.
        const platform::Vector3 from = AtHeight(here, p);
        const platform::Vector3 dir = Unit(AtHeight(target->transform()->position(), p) - from);
        r->FireRelic(from, bBack ? -dir : dir);
        if (sound) Sound(sound);
    };
    // Unlike the two kinds below, this one picks from the enabled enemies without a radius, and it
    // deals the base attack with no factor.
    if (IsRelic(T::FRAGMENT_BULLET) && EnemyManager::_this)
        shootAt(T::FRAGMENT_BULLET, EnemyManager::_this->GetEnemyList_Enable(), false, at, nullptr);
    // The search radius is at index 3 here but at index 2 for LASER, so the indexes cannot be
    // copied from one kind to another.
    if (IsRelic(T::ENERGY_BOLT))
        shootAt(T::ENERGY_BOLT, AroundPlayer(p, R(T::ENERGY_BOLT, 3)), false, R(T::ENERGY_BOLT, 0) * at,
                "fx_relic_energebolt");
    if (IsRelic(T::LASER))
        shootAt(T::LASER, AroundPlayer(p, R(T::LASER, 2)), true, R(T::LASER, 0) * at, "fx_relic_laser");
    if (IsRelic(T::HOMING_MISSILE) && Roll(R(T::HOMING_MISSILE, 1)))
        if (Relic* r = TakeProc(T::HOMING_MISSILE)) {
            dmg(r, R(T::HOMING_MISSILE, 0) * at);
            r->FireRelic(p);  // the missile shows itself once it finds an enemy
            Sound("fx_relic_missle");
        }
    // Describes kinds that need no enemy to fire and differ in the index of their chance and in
    // their sound. Their damage factor is at index 0.
    struct Simple {
        T kind;
        size_t chance;
        const char* sound;
    };
    // JUDGEMENT keeps its chance at index 3, the others at index 1.
    static constexpr Simple kSimple[] = {{T::JUDGEMENT, 3, "fx_relic_hammer"},
                                         {T::CHAKRAM, 1, "fx_relic_charkram"},
                                         {T::DISPERSION_SWORD, 1, "fx_relic_sword"},
                                         {T::SPRIAL_SAW, 1, "fx_relic_spiralsaw"}};
    for (const Simple& k : kSimple) {
        if (!IsRelic(k.kind) || !Roll(R(k.kind, k.chance))) continue;
        Relic* r = TakeProc(k.kind);
        if (!r) continue;
        activate(r);
        dmg(r, R(k.kind, 0) * at);
        platform::Transform* aim = p->GetTargetingTrans() ? p->GetTargetingTrans() : p->transform();
        // The overload of FireRelic depends on what the kind needs: the sword gets a direction,
        // the saw a start position, the others just the player.
        if (k.kind == T::DISPERSION_SWORD) r->FireRelic(p, aim->forward());
        else if (k.kind == T::SPRIAL_SAW) r->FireRelic(aim->position());
        else r->FireRelic(p);
        Sound(k.sound);
    }
}

// The status effects need a SpecialState to act on, while the VOID_SPHERE proc works without one.
void RelicManager::WhenEnemyHit(Enemy* enemy, Bullet_Player_Parent* bullet, SpecialState* special) {
    if (!enemy) return;
    if (special) {
        if (IsRelic(T::FIRE)) {
            const float attack = player() ? static_cast<float>(player()->GetAttack()) : 0.0f;
            special->ApplySpecialState(EnemySpecialState::FIRE, enemy,
                                       {R(T::FIRE, 0), R(T::FIRE, 1), R(T::FIRE, 2) * attack});
        }
        // Ice has to win a roll on each hit; fire and poison are applied on every hit while owned.
        if (IsRelic(T::ICE) && Roll(R(T::ICE, 1)))
            special->ApplySpecialState(EnemySpecialState::ICE, enemy, Values(*this, T::ICE));
        if (IsRelic(T::POISON)) special->ApplySpecialState(EnemySpecialState::POISON, enemy, Values(*this, T::POISON));
    }
    if (IsRelic(T::VOID_SPHERE) && Roll(R(T::VOID_SPHERE, 2)))
        if (Relic* r = TakeProc(T::VOID_SPHERE)) {
            r->gameObject()->SetActive(true);
            r->SetAttackDmg(static_cast<int32_t>(R(T::VOID_SPHERE, 0) * static_cast<float>(BaseAttack())));
            // The sphere opens where the bullet is, or at the enemy when the hit came without a
            // bullet.
            r->FireRelic(bullet ? bullet->transform()->position() : enemy->transform()->position());
        }
}

// Handles hits made by relic objects. The cooldown belongs to the kind, not to the object, so
// several objects of one kind share it.
void RelicManager::WhenEnemyHit(Enemy* enemy, Relic* relic, SpecialState* special) {
    if (!enemy || !relic) return;
    const T kind = relic->_eTemper;
    const float reuse = relic->GetData() ? relic->GetData()->_fReuseTime : 0.0f;
    // The gate is asked first, so a hit that gets past it starts the cooldown even when there is
    // no SpecialState to apply.
    if (IsReuseRelic(kind, reuse) || !special) return;
    switch (kind) {
        case T::FIRE_CIRCLE:
            special->ApplySpecialState(
                EnemySpecialState::FIRE, enemy,
                {R(kind, 0), R(kind, 1), R(kind, 2) * static_cast<float>(BaseAttack())});
            break;
        case T::ICE_CIRCLE:
            // The gate has already been passed here, so a missed roll still uses up the cooldown,
            // unlike the procs that roll before TakeProc.
            if (Roll(R(kind, 1))) special->ApplySpecialState(EnemySpecialState::ICE, enemy, Values(*this, kind));
            break;
        case T::POISON_CIRCLE: special->ApplySpecialState(EnemySpecialState::POISON, enemy, Values(*this, kind)); break;
        case T::FROZEN_DAGGER: special->ApplySpecialState(EnemySpecialState::ICE, enemy, {V(kind, 5)}); break;
        default: break;
    }
}

void RelicManager::KillHeal() {
    Player* p = player();
    if (!p) return;
    const float heal = GetRelicDecreasedHPRate() * _normalStat._fBloodsuckingRate *
                       static_cast<float>(p->GetHpMax()) * (1 + _normalStat._fHealHPRate);
    p->UseHp(static_cast<int32_t>(heal));
    // Every kill heals: the trace keeps the first of the battle.
    ShowPlayerHeal(static_cast<int32_t>(heal), true, tracedKillHeal_ ? nullptr : "the kill heal (first of the battle)");
    tracedKillHeal_ = true;
}

// Display and trace only: the caller changes the HP itself. A null `what` skips the trace line.
void RelicManager::ShowPlayerHeal(int32_t iHeal, bool bEffect, const char* what) {
    Player* p = player();
    if (!p) return;
    if (bEffect)
        if (EffectManager* effects = EffectManager::_this.get())
            if (Effect_Acquire_Relic* fx = effects->GetAcquireRelicEffect_Heal()) fx->Play(p->GetMyTransform());
    if (TextEffectManager* texts = TextEffectManager::_this.get())
        texts->SetFloatingTextDmg(p->GetTargetingTrans()->position(), iHeal, GameDataDefine::_gColorHeal, false);
    if (what)
        battle::Trace(world(), fmt::format("effect: {} of {} HP{}", what, iHeal, bEffect ? ", with the heal effect" : ""));
}

void RelicManager::WhenEnemyDead(Enemy* enemy) {
    if (!enemy) return;
    const float at = static_cast<float>(BaseAttack());
    if (IsRelic(T::BLAST) && Roll(R(T::BLAST, 0)))
        if (Relic* r = TakeProc(T::BLAST)) {
            r->gameObject()->SetActive(true);
            r->SetAttackDmg(static_cast<int32_t>(R(T::BLAST, 2) * at));
            r->FireRelic(enemy->transform()->position());
        }
    // Owning both kinds still gives one heal per kill.
    if (IsRelic(T::VAMPIRE) || IsRelic(T::HERMORRHAGE)) KillHeal();
    // The cap is tested before the step is added, so the last step may carry the sum past it: with
    // a step of 0.03 and a cap of 0.1 it goes 0.09, then 0.12, and stops there.
    if (IsRelic(T::VETERAN_KILLER) && _fVeteranKiller < V(T::VETERAN_KILLER, 1))
        _fVeteranKiller += V(T::VETERAN_KILLER, 0);
    if (IsRelic(T::VETERAN_SNIPER)) {
        if (_fVeteranSniper < V(T::VETERAN_SNIPER, 1)) _fVeteranSniper += V(T::VETERAN_SNIPER, 0);
        // The stack feeds GetRelicAtkRange, so the range is refreshed after the stack has changed.
        RefreshFireRange();
    }
    if (IsRelic(T::TURRET)) {
        // Stopped turrets stay in the pool, so the live ones are counted instead of the pool
        // entries.
        const auto live = std::count_if(_listRelicPrefClone.begin(), _listRelicPrefClone.end(), [](const auto& r) {
            return r && r->_eTemper == T::TURRET && IsLiveTurret(r.get());
        });
        // The limit is at index 5 and the chance at index 3. With a limit of 2, a new turret can
        // appear while 0 or 1 are live.
        if (static_cast<float>(live) < V(T::TURRET, 5) && Roll(V(T::TURRET, 3)))
            if (Relic* r = TakeProc(T::TURRET)) {
                r->gameObject()->SetActive(true);
                r->SetAttackDmg(static_cast<int32_t>(R(T::TURRET, 0) * at));
                const platform::Vector3 pos = enemy->transform()->position();
                r->FireRelic(GameManager::_this ? GameManager::_this->FindEnablePosition(pos) : pos);
                Sound("fx_relic_turret");
            }
    }
}

// Kills reported here give the heal alone: no blast, veteran step or turret.
void RelicManager::WhenEnemyDeadSkillOrDrone(Enemy* /*enemy*/) {
    if (IsRelic(T::VAMPIRE) || IsRelic(T::HERMORRHAGE)) KillHeal();
}

// There is no chance roll here: the critical hit is the trigger, and the reuse time alone limits
// how often it fires.
void RelicManager::WhenCiritical() {
    Player* p = player();
    if (!p || !IsRelic(T::CHAIN_LIGHTNING)) return;
    if (Relic* r = TakeProc(T::CHAIN_LIGHTNING)) {
        r->gameObject()->SetActive(true);
        r->SetAttackDmg(static_cast<int32_t>(R(T::CHAIN_LIGHTNING, 0) * static_cast<float>(BaseAttack())));
        r->FireRelic(p);
    }
}

// Taking a hit clears both veteran stacks, even when there is no player object. They are cleared
// before RefreshFireRange runs so that the range is rebuilt without the bonus.
void RelicManager::WhenPlayerHit() {
    Player* p = player();
    _fVeteranKiller = 0;
    _fVeteranSniper = 0;
    if (!p) return;
    if (IsRelic(T::STRETCHER)) p->Invincible(true, GameDataDefine::_gNormalInvincibleTime + _fStretcherTime);
    if (IsRelic(T::BERSERKER) && _berserker) _berserker->FireRelic(p);
    if (IsRelic(T::VETERAN_SNIPER)) RefreshFireRange();
    if (IsRelic(T::FROZEN_DAGGER) && Roll(V(T::FROZEN_DAGGER, 2)) && EnemyManager::_this) {
        const auto targets = EnemyManager::_this->GetEnemy_NearestListToTarget(
            p->GetTargetingTrans() ? p->GetTargetingTrans() : p->transform(),
            static_cast<int>(V(T::FROZEN_DAGGER, 4)), V(T::FROZEN_DAGGER, 3));
        // Leaving before the gate keeps the cooldown unspent when nobody is in reach. This return
        // ends the whole hook, so a new on-hit effect belongs above the dagger block.
        if (targets.empty()) return;
        // The gate is asked once for the whole volley. Taking each dagger through TakeProc would
        // let the first one start the cooldown and block the rest. The probe stays inactive, so
        // the loop picks it up as its first dagger.
        Relic* probe = FindRelicPrefClone(T::FROZEN_DAGGER);
        if (!probe) return;
        if (!probe->GetData()) probe->ChangeData(Asset(T::FROZEN_DAGGER));
        if (IsReuseRelic(T::FROZEN_DAGGER, probe->GetData() ? probe->GetData()->_fReuseTime : 0.0f)) return;
        for (Enemy* e : targets) {
            Relic* r = FindRelicPrefClone(T::FROZEN_DAGGER);
            if (!r->GetData()) r->ChangeData(Asset(T::FROZEN_DAGGER));
            r->SetAttackDmg(static_cast<int32_t>(R(T::FROZEN_DAGGER, 0) * static_cast<float>(BaseAttack())));
            r->FireRelic(e);
            // Activation must happen within each pass: the next FindRelicPrefClone would otherwise
            // return this same dagger for the next target.
            r->gameObject()->SetActive(true);
        }
        Sound("fx_relic_frozendagger");
    }
}

// Returns true when a relic revives the player. EXTRA_LIFE is tried before BLOOD_REVIVE, and the
// loop stops at the first that works, so one death spends one copy.
bool RelicManager::WhenPlayerDead() {
    _fVeteranKiller = 0;
    _fVeteranSniper = 0;
    if (IsRelic(T::VETERAN_SNIPER)) RefreshFireRange();
    for (T t : {T::EXTRA_LIFE, T::BLOOD_REVIVE}) {
        if (IsRelic(t) && !IsUsedRelic(t)) {
            RelicManage(t, true, false);
            UseRelic(t);
            return true;
        }
    }
    return false;
}

void RelicManager::WhenFireSKill() {
    Player* p = player();
    if (!p || !_relicBoost) return;
    // Slot 0 is attack speed and slot 1 move speed, matching the order of _listBuffEffect. A list
    // that is too short gives a null effect instead of an out-of-range read.
    auto effect = [&](size_t i) { return i < _listBuffEffect.size() ? _listBuffEffect[i].get() : nullptr; };
    if (IsRelic(T::MADNESS_MASK))
        _relicBoost->Boost(0, R(T::MADNESS_MASK, 0), V(T::MADNESS_MASK, 2), effect(0), p->transform());
    if (IsRelic(T::EMERGENCY_ESCAPE))
        _relicBoost->Boost(1, R(T::EMERGENCY_ESCAPE, 0), V(T::EMERGENCY_ESCAPE, 2), effect(1), p->transform());
}

namespace {
// Finds an object whether it is active or not and creates none, which suits stopping or replaying
// an existing one. FindRelicPrefClone skips active objects.
Relic* FirstOfKind(const std::vector<platform::Ref<Relic>>& pool, T t) {
    for (const auto& r : pool)
        if (r && r->_eTemper == t) return r.get();
    return nullptr;
}
}  // namespace

// Halts the lasting relic objects before the player leaves the room. EnterMap(false) is the
// counterpart that plays the orbs, the shield and the boots again.
void RelicManager::EnterPortal() {
    for (auto& orb : _listCircle)
        if (orb) orb->Stop();
    if (_shiled) _shiled->Stop();
    if (_flameBoots) _flameBoots->Stop();
    // Several turrets or chakrams can be out at once, so the whole pool is walked instead of
    // stopping the first match.
    for (auto& r : _listRelicPrefClone) {
        if (!r) continue;
        if (r->_eTemper == T::TURRET && IsRelic(T::TURRET) && IsLiveTurret(r.get())) r->Stop();
        if (r->_eTemper == T::CHAKRAM && IsRelic(T::CHAKRAM) && r->gameObject()->activeInHierarchy()) r->Stop();
    }
    if (IsRelic(T::TURTLE_SHELL))
        if (Relic* r = FirstOfKind(_listRelicPrefClone, T::TURTLE_SHELL)) r->Stop();
    if (IsRelic(T::BUFF_STATION))
        if (Relic* r = FirstOfKind(_listRelicPrefClone, T::BUFF_STATION)) r->Stop();
}

void RelicManager::EnterMap(bool bFirst) {
    if (bFirst) {
        // The resume of a run: the start list rebuilds the owned state copy by copy.
        if (RelicDataManager* data = RelicDataManager::_this.get()) {
            // The rows are held in a local copy, so the loop stays valid even if RelicManage
            // alters the list they came from.
            const std::vector<RelicData> rows = data->GetCurrentRelicData();
            for (const RelicData& row : rows) RelicManage(row.No, false, true);
        }
        // The first room ends here: nothing has been stopped by a portal yet, and the next-stage
        // effects, the card draw among them, do not run.
        return;
    }
    for (auto& orb : _listCircle)
        if (orb) orb->Play();
    if (_shiled) _shiled->Play();
    if (_flameBoots) _flameBoots->Play();
    WhenMoveNextStage();
}

void RelicManager::WhenMoveNextStage() {
    // The second test lets a relic still recorded from an earlier draw reach CardShuffleDraw after
    // CARD_SHUFFLE itself is no longer owned.
    if (IsRelic(T::CARD_SHUFFLE) || _eCardShuffleRelic != T::NO_RELIC) CardShuffleDraw();
    if (IsRelic(T::TURTLE_SHELL))
        if (Relic* r = FirstOfKind(_listRelicPrefClone, T::TURTLE_SHELL)) r->Play();
    if (IsRelic(T::BUFF_STATION))
        if (Relic* r = FindRelicPrefClone(T::BUFF_STATION)) {
            r->gameObject()->SetActive(true);
            r->FireRelic(player());
        }
    if (IsRelic(T::SKILL_BATTERY) && SkillManager::_this) SkillManager::_this->UseGage(SkillManager::_this->GetSkillCharge());
}

// ---- pool

const RelicPref* RelicManager::FindRelicPref(RelicTemper eTemper) const {
    // If a kind is listed twice the first entry wins. A null result is valid input for
    // CreateRelicClone.
    for (const RelicPref& p : _listRelicPref)
        if (p._eTemper == eTemper) return &p;
    return nullptr;
}

Relic* RelicManager::CreateRelicClone(RelicTemper eTemper, const RelicPref* pref) {
    platform::GameObject* go = nullptr;
    if (pref && world().HasTemplate(pref->_strTemplate)) go = world().Instantiate(pref->_strTemplate, transform());
    Relic* relic = go ? go->GetComponent<Relic>() : nullptr;
    // Covers two cases: a template object that lacks a Relic component gets one added, and with no
    // template object at all an empty one is created first.
    if (!relic) {
        if (!go) go = world().CreateObject("Relic", transform());
        relic = go->AddComponent<Relic>();
    }
    // Pool searches match on the kind and treat an inactive object as free, so both are set before
    // the object joins the list.
    relic->_eTemper = eTemper;
    go->SetActive(false);
    _listRelicPrefClone.emplace_back(relic);
    return relic;
}

void RelicManager::CreateRelicClones(int32_t iCount, RelicTemper eTemper) {
    for (int32_t i = 0; i < iCount; ++i) CreateRelicClone(eTemper, FindRelicPref(eTemper));
}

// Returns the first inactive object of the kind and grows the pool when all are busy, so callers
// get an object even for a kind that was not created in advance.
Relic* RelicManager::FindRelicPrefClone(RelicTemper eTemper) {
    for (auto& r : _listRelicPrefClone)
        if (r && r->_eTemper == eTemper && !r->gameObject()->activeInHierarchy()) return r.get();
    return CreateRelicClone(eTemper, FindRelicPref(eTemper));
}

// These two kinds live in fields of their own and may be null. Other kinds go to the pool, where
// the call can create a new object.
Relic* RelicManager::GetRelic(RelicTemper eTemper) {
    if (eTemper == T::BERSERKER) return _berserker.get();
    if (eTemper == T::DEFENCE_FIELD) return _shiled.get();
    return FindRelicPrefClone(eTemper);
}

// ---- reuse gate

bool RelicManager::IsReuseRelic(RelicTemper eTemper, float fTime) {
    // IEReuseTime uses the list without testing it, so it has to exist before the routine starts.
    if (!_listReuse) _listReuse.emplace();
    if (fTime > 0 && std::find(_listReuse->begin(), _listReuse->end(), eTemper) != _listReuse->end()) return true;
    // A false answer is not a plain query: it also starts the cooldown. Ask once per proc, and
    // only when the proc is about to happen. With fTime at 0 or below the kind is not held back.
    if (CoroutineManager::_this) CoroutineManager::_this->StartUpdateCoroutine(IEReuseTime(eTemper, fTime), gameObject());
    return false;
}

// Keeps the kind in the list until fTime has passed, counted in whole frames: 0.5 s at 0.2 s per
// frame takes three frames, as 0.4 is still short and 0.6 is enough.
platform::Routine RelicManager::IEReuseTime(RelicTemper eTemper, float fTime) {
    platform::Ref<RelicManager> self(this);
    _listReuse->push_back(eTemper);
    float elapsed = 0;
    while (elapsed < fTime) {
        elapsed += world().time().deltaTime;
        co_yield nullptr;
        // The manager may be destroyed while the routine is suspended, so this test must come
        // before any member is touched again.
        if (!self) co_return;
    }
    // The entry is searched for afresh because other kinds may have been added or removed during
    // the wait, which would spoil a saved position.
    auto it = std::find(_listReuse->begin(), _listReuse->end(), eTemper);
    if (it != _listReuse->end()) _listReuse->erase(it);
}

// ---- orbs

void RelicManager::UseCircle(RelicDataScriptableObject* data, Player* player, bool bEnable) {
    // Keeps one orb object per kind in _listCircle, then spaces out those that are active. A kind
    // already present is refreshed with the new data and fired again instead of getting a second
    // object.
    if (!data) return;
    const T kind = data->_eTemper;
    auto it = std::find_if(_listCircle.begin(), _listCircle.end(), [&](const auto& r) { return r && r->_eTemper == kind; });
    if (bEnable) {
        if (it != _listCircle.end()) {
            (*it)->ChangeData(data);
            (*it)->FireRelic(player);
        } else if (Relic* r = FindRelicPrefClone(kind)) {
            r->gameObject()->SetActive(true);
            r->ChangeData(data);
            r->FireRelic(player);
            _listCircle.emplace_back(r);
        }
    } else if (it != _listCircle.end()) {
        (*it)->gameObject()->SetActive(false);
        // This removes the orb from the circle alone; the object stays in the pool, inactive, and
        // can be reused.
        _listCircle.erase(it);
    }
    // Runs after removals as well as additions, so the remaining orbs close the gap.
    std::vector<Relic*> active;
    for (auto& r : _listCircle)
        if (r && r->gameObject()->activeInHierarchy()) active.push_back(r.get());
    if (active.empty()) return;
    // The first active orb keeps its current rotation and the others are set relative to it, so
    // the group does not jump back to a fixed angle.
    const platform::Quaternion base = active[0]->transform()->rotation();
    // The offsets are spread over half a turn: with three active orbs the step is 60, which puts
    // the second at 60 and the third at 120 degrees from the first about the Y axis.
    const float step = 180.0f / static_cast<float>(active.size());
    for (size_t k = 1; k < active.size(); ++k) {
        active[k]->transform()->SetRotation(base);
        active[k]->transform()->SetRotation(base * platform::math::Euler(0, step * static_cast<float>(k), 0));
    }
}

}  // namespace qm
