/*
 * Resolves battle contacts: player bullets and relics on enemies, enemy attacks on the player, and
 * picked-up drops. Enemy-side hits look up the enemy by its collider, filter out protected states,
 * compute damage, take HP and then report to texts, effects, relic hooks and the damage meter.
 * Player-side hits pass one gate for death, stage clear, invincibility and dodge, then share one
 * routine that applies retaliation, debuffs and damage. Init fills the references and texts these
 * paths read, so it has to run before the player-side rules can act. HP is changed through UseHp,
 * with negative amounts for damage and positive ones for healing.
 */
#include "battle/CollisionManager.hpp"

#include <fmt/format.h>

#include "abilities/Relic.hpp"
#include "abilities/RelicManager.hpp"
#include "abilities/SkillManager.hpp"
#include "battle/Bullet_Player_Parent.hpp"
#include "battle/DPSManager.hpp"
#include "battle/EffectManager.hpp"
#include "battle/EpicOptionManager.hpp"
#include "battle/Player.hpp"
#include "battle/PlayerManager.hpp"
#include "battle/SpecialState.hpp"
#include "battle/StageManager.hpp"
#include "battle/TextEffectManager.hpp"
#include "battle_ui/TutorialManager.hpp"
#include "enemies/Enemy.hpp"
#include "enemies/EnemyBody.hpp"
#include "enemies/EnemyManager.hpp"
#include "enemies/EnemyMelee.hpp"
#include "enemies/Enemy_TargetColision.hpp"
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/localization/LocalizingManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Saturate.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/GameInfoManager.hpp"

namespace qm {

namespace {

// Compared with the tutorial manager's current type. While it matches, bullet and relic damage to
// enemies becomes 0, but the hit still shows its number; the head shot kill and reflected damage
// do not consult it.
constexpr int32_t kSkillFireTutorial = 21;

// Uses the enemy's own targeting transform where it has one and falls back to its root position,
// so effects still have a place to appear.
platform::Vector3 TargetPoint(const Enemy* e) {
    platform::Transform* t = e->GetTargetingTrans();
    return t ? t->position() : e->transform()->position();
}

}  // namespace

void CollisionManager::Init() {
    if (LocalizingManager* loc = LocalizingManager::_this.get()) {
        // The key order fixes what each index means below: values[0] is shown for an invincible
        // player, values[1] for a dodged or ignored hit, values[2] for a head shot. Reordering the
        // keys swaps those texts.
        const std::vector<std::string> texts = loc->GetLocalizingValues({"local0022", "local0103", "local0109"});
        for (size_t i = 0; i < values.size() && i < texts.size(); ++i) values[i] = texts[i];
    }
    // A function, player, special state or meter that is already set is kept, so a caller may
    // supply its own before Init. Only the enemy manager is taken afresh on each call.
    if (!_funcIsRelic)
        _funcIsRelic = [](RelicTemper t) { return RelicManager::_this && RelicManager::_this->IsRelic(t); };
    if (!_player && PlayerManager::_this) _player = PlayerManager::_this->GetPlayer();
    _enemyManager = EnemyManager::_this.get();
    if (!_scrSpecialState) _scrSpecialState = world().FindObjectOfType<SpecialState>(true);
    if (!_scrDPSManager) _scrDPSManager = world().FindObjectOfType<DPSManager>(true);
    if (DPSManager* meter = _scrDPSManager.get()) meter->Close();
}

// Draws between two weights, p and 1 - p, and succeeds on index 0; p = 0.25 gives weights 0.25 and
// 0.75. A chance of zero or less fails without drawing at all.
bool CollisionManager::Roll(float p) const {
    if (p <= 0) return false;
    return FunctionManager::Choose({p, 1 - p}) == 0;
}

bool CollisionManager::IsSkillFireTutorial() const {
    const TutorialManager* t = TutorialManager::_this.get();
    return t && static_cast<int32_t>(t->_eTutorialType) == kSkillFireTutorial;
}

// The invincible and dodge texts: plain texts in the miss colour, never the status pool.
void CollisionManager::ShowText(const platform::Vector3& pos, const std::string& text) {
    if (TextEffectManager* te = TextEffectManager::_this.get())
        te->SetFloatingText(pos, text, GameDataDefine::_gColorMiss, false);
}

void CollisionManager::ShowDamage(const platform::Vector3& pos, int32_t iDmg, const platform::Color& color,
                                  bool bScaleUp) {
    if (TextEffectManager* te = TextEffectManager::_this.get()) te->SetFloatingTextDmg(pos, iDmg, color, bScaleUp);
}

// bWasAlive must be read before UseHp. A kill is counted only when the enemy was alive before the
// hit and is dead now, so this call has to come after the HP change.
void CollisionManager::NoteEnemyHit(Enemy* enemy, int32_t iDamage, bool bWasAlive) {
    ++_iEnemyHits;
    if (bWasAlive && enemy->IsDead()) {
        ++_iEnemyKills;
        battle::Trace(world(), fmt::format("damage: enemy {} killed ({} hits, {} kills)", enemy->_iEnemyNo,
                                           _iEnemyHits, _iEnemyKills));
    }
    (void)iDamage;
}

// Finds the enemy that owns a collider, first through the relay on the same object and then by
// scanning the enemies in use. With bEnabledOnly, an enemy that is not targeting is passed over.
// Null means no collider, no manager or no match.
Enemy* CollisionManager::FindEnemy(platform::Collider* col, bool bEnabledOnly) const {
    if (!col) return nullptr;
    const EnemyManager* em = _enemyManager ? _enemyManager.get() : EnemyManager::_this.get();
    if (!em) return nullptr;
    auto match = [col](const Enemy* e) {
        const Enemy_TargetColision* t = e ? e->_scrEnemyTargetColision.get() : nullptr;
        return t && t->GetCollider() == col;
    };
    // The hit relay beside the collider names its enemy: that one is checked, not the crowd.
    for (const auto& c : col->gameObject()->components()) {
        const auto* relay = dynamic_cast<const Enemy_TargetColision*>(c.get());
        if (!relay || !c->alive() || relay->GetCollider() != col) continue;
        Enemy* e = relay->GetEnemy();
        // The relay's word is not enough: the enemy must still point back to this relay, meet the
        // targeting filter and be in use. Otherwise a relay left on an enemy that is out of use
        // could still take hits.
        if (e && e->_scrEnemyTargetColision.get() == relay && (!bEnabledOnly || e->IsTargeting()) && em->IsInUse(e))
            return e;
        // Once the relay for this collider has failed its checks, the other components are not
        // tried and the list scan decides.
        break;
    }
    // A collider without its relay beside it: the list, in its order.
    for (const auto& r : em->GetEnemyList_InUse())
        if (Enemy* e = r.get(); e && (!bEnabledOnly || e->IsTargeting()) && match(e)) return e;
    return nullptr;
}

// [SECTION] the player's side on enemies

void CollisionManager::CollisionPlayerBulletToEnemy(Bullet_Player_Parent* bullet, platform::Collider* col,
                                                    bool bPenetrate) {
    if (!bullet) return;
    Enemy* enemy = FindEnemy(col, true);
    bool blocked = false;
    if (!enemy) {
        // An enemy that is not targeting may still be a STONE one, which has to stop bullets. The
        // second lookup drops the targeting filter for that case alone; other non-targeting
        // enemies let the bullet pass.
        Enemy* any = FindEnemy(col, false);
        if (!any || !any->IsSpecialState(EnemySpecialState::STONE)) return;
        blocked = true;
        enemy = any;
    } else if (enemy->IsDead()) {
        return;
    } else if (enemy->IsSpecialState(EnemySpecialState::STONE) || enemy->IsSpecialState(EnemySpecialState::INVINCIBLE)) {
        blocked = true;
    }
    if (blocked) {
        // A blocked hit deals nothing. Here bPenetrate switches the bullet off, so it does not
        // carry on through the blocking enemy.
        if (bPenetrate) bullet->gameObject()->SetActive(false);
        return;
    }

    const bool wasAlive = !enemy->IsDead();
    float a = static_cast<float>(bullet->GetPlayerBulletAtk());
    bool firstBonus = false;
    const EpicOptionManager* epic = EpicOptionManager::_this.get();
    const platform::Vector3 forward = bullet->transform()->forward();
    // FirstHit is false until the enemy has taken a hit and is set to true further down, so the
    // head shot roll and the first-damage bonus apply only to an enemy not yet marked.
    if (!enemy->FirstHit) {
        const RelicManager* relics = RelicManager::_this.get();
        if (enemy->_iLocator == 0 && IsRelic(RelicTemper::HEAD_SHOT) && relics &&
            Roll(relics->_normalStat._fHeadShotChance)) {
            if (TextEffectManager* te = TextEffectManager::_this.get())
                te->SetFloatingText(enemy->GetFloatingTextPos(), values[2], true, true, false);
            SetHitEffect(TargetPoint(enemy), forward, true, false);
            SetSkillGage(true, 1, bullet);
            // Takes the full HP from the enemy's data rather than a computed damage, or its
            // current HP when it has no data. The skill gauge is credited before this, with ratio
            // 1 and as a critical.
            enemy->UseHp(-(enemy->_clEnemyData ? enemy->_clEnemyData->HP : enemy->_iHp));
            NoteEnemyHit(enemy, 0, wasAlive);
            return;
        }
        if (epic && epic->FirstDamage() > 0) {
            // The bonus is a fraction on top of the attack: FirstDamage 0.5 turns 100 into 150. It
            // also makes the number scale up.
            a = (1 + epic->FirstDamage()) * a;
            firstBonus = true;
        }
    }
    Player* player = _player.get();
    bool cri = player && Roll(player->GetCriChance());
    if (cri) a = a * player->GetCriDmg();
    const float R = RelicManager::_this ? RelicManager::_this->GetEnemyDamage(enemy) : 0.0f;
    const float E = cri && epic ? epic->CriticalDmg() : 0.0f;
    // Relic and epic bonuses add to each other, while critical damage has already multiplied the
    // attack. With attack 100, critical damage 2, R 0.25 and E 0.25, the result is 200 * 1.5 =
    // 300, or 150 under HALF_DAMAGE. The cast then drops the fraction.
    const float m = (1 + R) + E;
    a = enemy->IsSpecialState(EnemySpecialState::HALF_DAMAGE) ? (a * m) * 0.5f : a * m;
    int32_t damage = static_cast<int32_t>(a);
    // Clearing cri as well as the damage makes the rest of the hit run as a normal one: no
    // critical text, effect, gauge factor or relic hook.
    if (IsSkillFireTutorial()) {
        damage = 0;
        cri = false;
    }
    const bool scaleUp = firstBonus || bullet->_eBullet == Equip_WeaponBullet::SMG2;
    const bool poison = enemy->IsSpecialState(EnemySpecialState::POISON);
    // Poison changes the look only. A critical on a poisoned enemy loses the scale-up, while a
    // normal hit keeps it and takes the poison colour.
    if (cri) {
        if (TextEffectManager* te = TextEffectManager::_this.get())
            te->SetFloatingTextDmg(enemy->GetFloatingTextPos(), damage, true, false, !poison && scaleUp);
    } else if (!poison) {
        ShowDamage(enemy->GetFloatingTextPos(), damage, GameDataDefine::_gColorNormal, scaleUp);
    } else {
        ShowDamage(enemy->GetFloatingTextPos(), damage, GameDataDefine::_gColorPoison, scaleUp);
    }

    SetHitEffect(TargetPoint(enemy), forward, cri, false);
    // Share of the damage the enemy could still absorb, so overkill earns less gauge: 30 HP
    // against 120 damage gives 0.25. It must be read before UseHp lowers the HP. Zero damage on a
    // living enemy takes the 1.0 branch and avoids dividing by zero.
    const float ratio =
        enemy->_iHp < damage ? static_cast<float>(enemy->_iHp) / static_cast<float>(damage) : 1.0f;
    SetSkillGage(cri, ratio, bullet);
    enemy->FirstHit = true;
    enemy->UseHp(-damage);
    if (const auto data = bullet->GetPlayerBulletData()) enemy->KnockBack(forward, data->_fReactionDistance, true);
    // Has to follow UseHp, because it chooses between the death hook and the hit hook by whether
    // the enemy is dead now.
    CollisionRelicCheck(bullet, enemy);
    if (cri && RelicManager::_this) RelicManager::_this->WhenCiritical();
    // One list for every hit, not one made per hit.
    static const std::vector<std::string> kSlimeImpact{"fx_slime_impact_01", "fx_slime_impact_02", "fx_slime_impact_03"};
    if (AudioManager* audio = AudioManager::_this.get())
        audio->PlaySFX3DRandom(bullet->transform()->position(), false, {}, kSlimeImpact);
    if (DPSManager* meter = _scrDPSManager.get()) meter->AddDamage(static_cast<float>(damage));
    NoteEnemyHit(enemy, damage, wasAlive);
}

// Applies a fixed amount to whatever enemy owns the collider. Unlike a bullet hit it rolls no
// critical, adds no bonuses, fills no gauge, runs no relic hooks and leaves FirstHit as it was.
void CollisionManager::DamageToEnemy(int32_t iDamage, platform::Collider* col, bool bEffect) {
    Enemy* enemy = FindEnemy(col, true);
    if (!enemy || enemy->IsDead() || enemy->IsSpecialState(EnemySpecialState::STONE) ||
        enemy->IsSpecialState(EnemySpecialState::INVINCIBLE))
        return;
    const int32_t damage = IsSkillFireTutorial() ? 0 : iDamage;
    const bool wasAlive = !enemy->IsDead();
    enemy->UseHp(-damage);
    ShowDamage(enemy->GetFloatingTextPos(), damage, GameDataDefine::_gColorNormal, false);
    // The direction is only a filler: with bSkill set, SetHitEffect uses the position alone.
    if (bEffect) SetHitEffect(TargetPoint(enemy), platform::math::kForward, false, true);
    if (DPSManager* meter = _scrDPSManager.get()) meter->AddDamageRelic(static_cast<float>(damage));
    NoteEnemyHit(enemy, damage, wasAlive);
}

// Adds to the player's skill gauge an amount inverse to attack speed, so faster weapons earn less
// per hit. Speeds 1.5 and 0.5 with rates 0.1 and 0.15 give s = 2 * 1.25 = 2.5; with no talent,
// critical or relic, that is a gain of 0.4, and a ratio of 0.25 cuts it to 0.1.
void CollisionManager::SetSkillGage(bool bCri, float fValanceRatio, Bullet_Player_Parent* bullet) {
    if (!bullet || bullet->_bAddBullet) return;
    // Bullets sharing a community are credited together: once its collision flag is set, further
    // hits from that group return here. Bullets marked _bAddBullet have already been turned away
    // and do not touch the community.
    if (bullet->_community) {
        if (bullet->_community->_bCollisionCheck) return;
        bullet->_community->Collision();
    }
    PlayerManager* pm = PlayerManager::_this.get();
    if (!pm) return;
    // Stays 1 when nothing is equipped, so the gain starts from 1 instead of the method stopping
    // at the zero-speed check.
    float s = 1;
    // The two sums of GetEquipedItemTotalStat this needs, in its order, without its record.
    if (const auto& items = pm->GetEquipedItemDataList(); !items.empty()) {
        float speed = 0, speedRate = 0;
        for (const EquipmentDataPtr& e : items) {
            speed += e->At_Speed;
            speedRate += e->At_Speed_Rate;
        }
        s = speed * (1 + speedRate);
    }
    s = s * (1 + pm->GetTalentValueSum(5));
    // The critical coefficient scales s, not the gain, so a coefficient of 2 halves what a
    // critical hit earns.
    if (bCri)
        if (const GameDataManager* gd = GameDataManager::_this.get()) s = s * gd->GetCoeDataValue(1);
    if (s <= 0) return;  // no attack speed: no finite gain
    float g = 1 / s;
    if (IsRelic(RelicTemper::BATTERY) && RelicManager::_this)
        g = g * (1 + RelicManager::_this->_normalStat._fSkillCoolTimeRate);
    g = g * fValanceRatio;
    if (SkillManager* skill = pm->_scrPlayerSkill.get()) skill->UseGage(g);
}

// One effect per hit, with skill taking precedence over critical.
void CollisionManager::SetHitEffect(const platform::Vector3& pos, const platform::Vector3& dir, bool bCri,
                                    bool bSkill) {
    EffectManager* effects = EffectManager::_this.get();
    if (!effects) return;
    if (bSkill)
        effects->FindUnusedSkillHitEffect(pos);
    else if (bCri)
        effects->FindUnusedCriticalEffect(pos, dir);
    else
        effects->FindUnusedHitEffect(pos, dir);
}

// Call it after the HP change. A killing bullet runs only the death hook, a surviving enemy only
// the hit hook, which also receives the special state so that relics can apply one.
void CollisionManager::CollisionRelicCheck(Bullet_Player_Parent* bullet, Enemy* enemy) {
    RelicManager* relics = RelicManager::_this.get();
    if (!relics || !enemy) return;
    if (enemy->IsDead())
        relics->WhenEnemyDead(enemy);
    else
        relics->WhenEnemyHit(enemy, bullet, _scrSpecialState.get());
}

// Does nothing for a null or living enemy, so callers can pass the target after a hit without
// checking whether it died.
void CollisionManager::EnemyDeadRelicCheckSkillOrDrone(Enemy* enemy) {
    if (enemy && enemy->IsDead() && RelicManager::_this) RelicManager::_this->WhenEnemyDeadSkillOrDrone(enemy);
}

// Collects the enabled enemies whose target sphere meets the given sphere; those without a target
// collision are left out. The result is a separate list, so callers can deal damage while walking
// it, but the pointers do not own the enemies.
std::vector<Enemy*> CollisionManager::CollisionCircleToEnemyList(const platform::Vector3& center,
                                                                 float fRadius) const {
    std::vector<Enemy*> out;
    const EnemyManager* em = _enemyManager ? _enemyManager.get() : EnemyManager::_this.get();
    if (!em) return out;
    for (Enemy* e : em->GetEnemyList_Enable()) {
        const Enemy_TargetColision* t = e->_scrEnemyTargetColision.get();
        if (t && FunctionManager::ColCheck_Sphere_Sphere(center, t->transform()->position(), fRadius,
                                                         t->GetTargetColliderRadius()))
            out.push_back(e);
    }
    return out;
}

void CollisionManager::CollisionRelicToEnemy(Relic* relic, platform::Collider* col, bool bEffect) {
    DamageToEnemy(relic, FindEnemy(col, true), bEffect);
}

// Like the collider version, but the damage comes from the relic and the relic hit hook runs. The
// collider overloads end up here, where a null relic or enemy is dropped.
void CollisionManager::DamageToEnemy(Relic* relic, Enemy* enemy, bool bEffect) {
    if (!relic || !enemy || enemy->IsDead() || enemy->IsSpecialState(EnemySpecialState::STONE) ||
        enemy->IsSpecialState(EnemySpecialState::INVINCIBLE))
        return;
    const int32_t damage = IsSkillFireTutorial() ? 0 : relic->GetAt();
    const bool wasAlive = !enemy->IsDead();
    enemy->UseHp(-damage);
    // Placed after UseHp so that an enemy this hit has killed is seen as dead and gets no hit
    // hook.
    CollisionRelicCheck(relic, enemy);
    ShowDamage(enemy->GetFloatingTextPos(), damage, GameDataDefine::_gColorNormal, false);
    if (bEffect) SetHitEffect(TargetPoint(enemy), platform::math::kForward, false, true);
    if (DPSManager* meter = _scrDPSManager.get()) meter->AddDamageRelic(static_cast<float>(damage));
    NoteEnemyHit(enemy, damage, wasAlive);
}

// Each enemy found goes back through the collider lookup, so the targeting and in-use checks apply
// here too, on top of the overlap test.
void CollisionManager::CollisionSphereRelicToEnemy(Relic* relic, const platform::Vector3& center, float fRadius) {
    for (Enemy* e : CollisionCircleToEnemyList(center, fRadius))
        if (e->_scrEnemyTargetColision) CollisionRelicToEnemy(relic, e->_scrEnemyTargetColision->GetCollider(), true);
}

void CollisionManager::CollisionRelicCheck(Relic* relic, Enemy* enemy) {
    // A relic kill runs no relic hook.
    if (enemy && !enemy->IsDead() && RelicManager::_this)
        RelicManager::_this->WhenEnemyHit(enemy, relic, _scrSpecialState.get());
}

// [SECTION] enemies on the player

bool CollisionManager::IsDodge() const {
    const Player* p = _player.get();
    if (!p || p->GetDodChance() <= 0) return false;
    return Roll(p->GetDodChance());
}

// Rolls the epic option that lets a hit be ignored. Body and projectile hits have separate
// options; Group::NONE, used by tick damage, has none and is not ignored.
bool CollisionManager::IgnoreRoll(Group eGroup) {
    const EpicOptionManager* epic = EpicOptionManager::_this.get();
    if (!epic) return false;
    if (eGroup == Group::BODY) return epic->IsCollisionIgnore_Body();
    if (eGroup == Group::PROJECTILE) return epic->IsCollisionIgnore_Projectile();
    return false;
}

// Decides whether a hit may count, and must pass before PlayerHitCounted. A missing or dead player
// and a cleared stage refuse silently, while invincibility and dodge also show a text. Each call
// may roll the dodge, so call it once per hit.
bool CollisionManager::PlayerHitGate(bool bIgnoreRoll, Group eGroup) {
    Player* p = _player.get();
    if (!p || p->_bDead) return false;
    if (const StageManager* sm = StageManager::_this.get(); sm && sm->IsStageClear()) return false;
    const platform::Vector3 at = p->_transTargeting ? p->_transTargeting->transform()->position() : p->transform()->position();
    if (p->_bInvincible) {
        ShowText(at, values[0]);
        return false;
    }
    // The ignore option is rolled only if the dodge failed. Callers pass bIgnoreRoll as false when
    // they roll it themselves later or when the hit has no such option.
    if (IsDodge() || (bIgnoreRoll && IgnoreRoll(eGroup))) {
        ShowText(at, values[1]);
        return false;
    }
    return true;
}

// Carries out a hit that passed the gate and uses the player without a null check, relying on the
// gate for that. Retaliation on the attacker comes first, then debuffs, then damage.
void CollisionManager::PlayerHitCounted(const PlayerHit& hit) {
    Player* p = _player.get();
    const EpicOptionManager* epic = EpicOptionManager::_this.get();
    // Tick damage and hits without an attacker cause no stun and no reflection.
    if (!hit.bTick && epic && hit.attacker) {
        const bool body = hit.eGroup == Group::BODY;
        const float stun = body ? epic->CollisionStunTime_Body() : epic->CollisionStunTime_Projectile();
        const float reflect = body ? epic->DamageReflection_Body() : epic->DamageReflection_Projectile();
        Enemy* e = hit.attacker;
        if (stun > 0 && !e->IsHide())
            if (SpecialState* ss = _scrSpecialState.get()) ss->ApplySpecialState(EnemySpecialState::STUN, e, {stun});
        if (reflect > 0 && !e->IsDead() && !e->IsSpecialState(EnemySpecialState::INVINCIBLE)) {
            // Reflection is based on the player's attack, not on the damage received: 0.25 with
            // attack 200 returns 50.
            const int32_t r = platform::SaturateInt(static_cast<double>(reflect * static_cast<float>(p->GetAttack())));
            // Reflected damage counts as the enemy's first hit, so a later bullet gets neither the
            // first-damage bonus nor the head shot roll.
            e->FirstHit = true;
            e->UseHp(-r);
            if (hit.bShowReflected) ShowDamage(TargetPoint(e), r, GameDataDefine::_gColorNormal, false);
        }
    }
    // Enemy lists arrive in two forms. Plain values are first turned into shared objects, while
    // bullet lists already hold shared pointers and only need a null check.
    if (hit.listDebuffs)
        for (size_t i = 0; i < hit.listDebuffs->size(); ++i) p->Debuffs(SharedDebuff(*hit.listDebuffs, i));
    if (hit.listSharedDebuffs)
        for (const auto& d : *hit.listSharedDebuffs)
            if (d) p->Debuffs(d);
    const float P = hit.fDamage;
    const float DR = p->GetDRRate();
    float F = 0;
    if (RelicManager* relics = RelicManager::_this.get())
        F = hit.bBulletFactor ? relics->GetDamage_Bullet() : relics->GetDamage_Body();
    // The reduction rate comes off first and the relic factor is applied to what remains: 80
    // damage with DR 0.25 leaves 60, and F 0.5 raises that to 90.
    const int32_t damage = platform::SaturateInt(static_cast<double>((P - DR * P) * (1 + F)));
    p->UseHp(-damage);
    p->Invincible(false, GameDataDefine::_gNormalInvincibleTime);
    ++_iPlayerHits;
    // Read after UseHp, which may have killed the player. The relic hit hook is for a hit the
    // player survived.
    if (p->_bDead)
        p->Dead();
    else
        CollisionRelicCheck_PlayerHit();
    WhenPlayerHitted();
    const platform::Vector3 at = p->_transTargeting ? p->_transTargeting->transform()->position() : p->transform()->position();
    ShowDamage(at, damage, GameDataDefine::_gColorNormal, false);
    if (p->_playerNormalData)
        if (AudioManager* audio = AudioManager::_this.get()) audio->PlaySFX(p->_playerNormalData->Damage_Sound);
}

void CollisionManager::CollisionEnemyBulletToPlayer(Bullet_Enemy_Parent* bullet) {
    if (!bullet) return;
    // Counted before the gate, so this total includes dodged and refused contacts, while
    // _iPlayerHits counts only hits that went through.
    ++_iBulletHits;
    if (!PlayerHitGate(true, Group::PROJECTILE)) return;
    PlayerHitCounted({Group::PROJECTILE, bullet->GetEnemyData(), nullptr, static_cast<float>(bullet->GetProjectileDmg()),
                      true, true, false, &bullet->GetDebuffList()});
}

// Same damage path as the normal bullet hit, but it hands over no debuff list and leaves
// _iBulletHits alone.
void CollisionManager::CollisionEnemyBulletNoDebuffToPlayer(Bullet_Enemy_Parent* bullet) {
    if (!bullet || !PlayerHitGate(true, Group::PROJECTILE)) return;
    PlayerHitCounted({Group::PROJECTILE, bullet->GetEnemyData(), nullptr,
                      static_cast<float>(bullet->GetProjectileDmg()), true, true, false});
}

void CollisionManager::CollisionEnemyBodyToPlayer(EnemyBody* body) {
    ++_iBodyHits;
    if (!body || !PlayerHitGate(true, Group::BODY)) return;
    PlayerHitCounted({Group::BODY, body->GetEnemyData(), &body->GetDebuffList(), static_cast<float>(body->GetAttack()),
                      false, true, false});
}

void CollisionManager::CollisionEnemyMeleeToPlayer(EnemyMelee* melee) {
    ++_iMeleeHits;
    if (!melee || !PlayerHitGate(true, Group::BODY)) return;
    PlayerHitCounted({Group::BODY, melee->GetEnemyData(), &melee->GetDebuffList(),
                      static_cast<float>(melee->GetAttack()), false, true, false});
}

void CollisionManager::CollisionEnemyToPlayer_Rect(EnemyBody* body, const platform::Vector3& vec3FirePos,
                                                   const platform::Vector3& vec3Dir, float fWidth, float fHeight) {
    Player* p = _player.get();
    if (!body || !p) return;
    // The rectangle is tested around a point fHeight along the direction from the firing position:
    // firing from z = 0 along +z with fHeight 3 puts it at z = 3. The test precedes the gate, so a
    // miss rolls no dodge and shows no text.
    if (!FunctionManager::ColCheck_Rect_Circle(vec3FirePos + vec3Dir * fHeight, vec3Dir, fWidth, fHeight,
                                               p->GetMyTransform()->position(), p->GetColliderRadius()))
        return;
    if (!PlayerHitGate(true, Group::BODY)) return;
    PlayerHitCounted({Group::BODY, body->GetEnemyData(), &body->GetDebuffList(), static_cast<float>(body->GetAttack()),
                      false, false, false});
}

void CollisionManager::CollisionEnemyToPlayer_Sector_Melee(Enemy* enemy, const std::vector<Debuffs>* listDebuffs,
                                                           float fDamage, platform::Transform* origin,
                                                           const platform::Vector3& vec3Dir, float fRadius,
                                                           float fAngle) {
    Player* p = _player.get();
    // Also guards the lines below: the gate refuses a null player, so p can be used afterwards.
    if (!PlayerHitGate(false, Group::BODY)) return;
    if (!FunctionManager::SectorColCheck(p->GetMyTransform()->position(), p->GetColliderRadius(), origin, vec3Dir,
                                         fRadius, fAngle))
        return;
    // Held back until the player is known to be inside the sector, so the ignore text does not
    // appear for an attack that missed.
    if (IgnoreRoll(Group::BODY)) {
        ShowText(p->_transTargeting ? p->_transTargeting->transform()->position() : p->transform()->position(), values[1]);
        return;
    }
    PlayerHitCounted({Group::BODY, enemy, listDebuffs, fDamage, false, false, false});
}

void CollisionManager::CollisionEnemyToPlayer_Sector_Projectile(Enemy* enemy, const std::vector<Debuffs>* listDebuffs,
                                                                float fDamage, platform::Transform* origin,
                                                                const platform::Vector3& vec3Dir, float fRadius,
                                                                float fAngle) {
    Player* p = _player.get();
    if (!PlayerHitGate(false, Group::PROJECTILE)) return;
    if (!FunctionManager::SectorColCheck(p->GetMyTransform()->position(), p->GetColliderRadius(), origin, vec3Dir,
                                         fRadius, fAngle))
        return;
    if (IgnoreRoll(Group::PROJECTILE)) {
        ShowText(p->_transTargeting ? p->_transTargeting->transform()->position() : p->transform()->position(), values[1]);
        return;
    }
    PlayerHitCounted({Group::PROJECTILE, enemy, listDebuffs, fDamage, true, false, false});
}

// Damage over time from a bullet's area, as a share of its damage: 40 with fDotCoe 0.25 gives 10
// per call. With no group and no attacker it can still be dodged, but not ignored or reflected.
void CollisionManager::CollisionTickColToPlayer(Bullet_Enemy_Parent* bullet, float fDotCoe) {
    if (!bullet || !PlayerHitGate(false, Group::NONE)) return;
    PlayerHitCounted({Group::NONE, nullptr, nullptr, static_cast<float>(bullet->GetProjectileDmg()) * fDotCoe, false,
                      false, true, &bullet->GetDebuffList()});
}

void CollisionManager::CollisionTickMeleeColToPlayer(EnemyBody* body, float fDotCoe) {
    if (!body || !PlayerHitGate(false, Group::NONE)) return;
    PlayerHitCounted({Group::NONE, nullptr, &body->GetDebuffList(), static_cast<float>(body->GetAttack()) * fDotCoe,
                      false, false, true});
}

// Applies or lifts a bullet's debuffs without damage. It does not use the hit gate, so neither
// invincibility nor dodge keeps them off.
void CollisionManager::CollisionEnemyDebuffNoDmgToPlayer(Bullet_Enemy_Parent* bullet, bool bRemove) {
    Player* p = _player.get();
    if (!bullet || !p) return;
    // Removal comes before the death and stage-clear checks so that debuffs can still be lifted in
    // those states; only adding is blocked by them.
    if (bRemove) {
        for (const auto& d : bullet->GetDebuffList())
            if (d) p->RemoveDebuffs(d);
        return;
    }
    if (p->_bDead) return;
    if (const StageManager* sm = StageManager::_this.get(); sm && sm->IsStageClear()) return;
    for (const auto& d : bullet->GetDebuffList())
        if (d) p->Debuffs(d);
}

// Keeps one shared object per source list and index, so repeated hits from the same list give the
// player the same pointer instead of a new debuff each time. The values are copied in again on
// each call, and earlier holders of the pointer see the update.
std::shared_ptr<Debuffs> CollisionManager::SharedDebuff(const std::vector<Debuffs>& list, size_t index) {
    std::shared_ptr<Debuffs>& kept = _mapDebuffs[{static_cast<const void*>(&list), index}];
    if (!kept) kept = std::make_shared<Debuffs>();
    *kept = list[index];
    return kept;
}

bool CollisionManager::CollisionCircleToPlayer(const platform::Vector3& center, float fRadius) const {
    const Player* p = _player.get();
    if (!p) return false;
    platform::Vector3 c = center;
    const platform::Vector3 pos = p->GetMyTransform()->position();
    // Moves the centre to the player's height, making this a test on the ground plane: a centre 5
    // units above the player counts as if level with it.
    c.y = pos.y;
    return FunctionManager::ColCheck_Sphere_Sphere(c, pos, fRadius, p->GetColliderRadius());
}

// Applies a drop to a living player. Types 0, 2 and 5 change gold, HP or a material; 3 and 4 only
// play their sound here; other types show the pickup effect and nothing more.
void CollisionManager::CollisionItemToPlayer(int32_t iType, int32_t iAmount, const std::string& strItemNo) {
    // A drop can land before the damage rules' start-up took the player: ask its manager then.
    Player* p = _player.get();
    if (!p && PlayerManager::_this) p = PlayerManager::_this->GetPlayer();
    if (!p || p->_bDead) return;
    p->EnableAcquireItemEffect(true);
    GameInfoManager* info = GameInfoManager::_this.get();
    const char* sound = nullptr;
    switch (iType) {
        case 0:
            if (info) info->SetInfo_Gold(static_cast<float>(iAmount));
            sound = "fx_coin";
            break;
        case 2: {
            const platform::Vector3 at =
                p->_transTargeting ? p->_transTargeting->transform()->position() : p->transform()->position();
            ShowDamage(at, iAmount, GameDataDefine::_gColorHeal, false);
            // A positive amount heals, the opposite sign to the damage calls.
            p->UseHp(iAmount);
            sound = "fx_heart";
            break;
        }
        case 3:
            sound = "fx_equipment";
            break;
        case 4:
            sound = "fx_material";
            break;
        case 5:
            if (info) info->SetInfo_Material(strItemNo, iAmount);
            sound = "fx_reward";
            break;
        default:
            break;
    }
    if (sound)
        if (AudioManager* audio = AudioManager::_this.get()) audio->PlaySFX(sound);
}

void CollisionManager::CollisionRelicCheck_PlayerHit() {
    if (RelicManager* relics = RelicManager::_this.get()) relics->WhenPlayerHit();
}

void CollisionManager::WhenPlayerHitted() {
    PlayerManager* pm = PlayerManager::_this.get();
    if (!pm) return;
    if (platform::GameObject* fx = pm->_effectHitted.get()) {
        // Switching it off first restarts the effect when it is still active from an earlier hit;
        // activating an already active object would change nothing.
        fx->SetActive(false);
        fx->SetActive(true);
    }
}

}  // namespace qm
