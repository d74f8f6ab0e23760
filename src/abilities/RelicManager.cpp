/*
 * Keeps the relics the player owns and turns each gain or loss into stat changes, derived tuning
 * values and effect objects. Gains and losses go through RelicManage, which checks the limit or
 * the ownership, updates the owned lists and HUD icons, lets ApplyKind work from the new count,
 * and finally fits the player's HP to the new maximum. The getters then add up the stored stats,
 * the HP-dependent parts and the values of held effect objects. Awake has to fill the relic tables
 * first, since RelicManage refuses a kind without its row or tuning asset.
 */
#include "abilities/RelicManager.hpp"

#include <algorithm>
#include <cmath>

#include "abilities/Drone.hpp"
#include "abilities/RelicBoost.hpp"
#include "abilities/SkillManager.hpp"
#include "battle/CollisionManager.hpp"
#include "battle/GameManager.hpp"
#include "battle/Player.hpp"
#include "battle/PlayerManager.hpp"
#include "battle/Player_Fire.hpp"
#include "battle/SpecialState.hpp"
#include "battle_ui/UIManager.hpp"
#include "enemies/Enemy.hpp"
#include "enemies/EnemyManager.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/lookups/RelicDataManager.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"
#include "progress/GameDataManager.hpp"

namespace qm {

namespace {

using T = RelicTemper;

void Sound(const char* name) {
    if (AudioManager::_this) AudioManager::_this->PlaySFX(name);
}

// These three kinds are counted together in RelicManage, so the second shot relic of any of them
// is treated as a further copy.
bool IsShotKind(T t) { return t == T::FORWARD_SHOT || t == T::SIDE_SHOT || t == T::DIAGONAL_SHOT; }
// These kinds act at once and never enter the owned lists. Their count therefore stays 0, and a
// delete request for them ends at the ownership check.
bool IsOneTime(T t) { return t == T::HEAL || t == T::UNSTABLE_ELIXIR; }

// S: the equipped items' attack speed, which turns a per-shot chance into one that does not grow
// with the fire rate. No weapon (a test, a bare player) counts as 1 so no chance divides by 0.
// The veteran bonuses of the interrupted run, restored when it resumes.
float SavedVeteran(bool bKiller) {
    GameDataManager* gdm = GameDataManager::_this.get();
    const auto saved = gdm ? gdm->GetSaveLocalData_Battle() : nullptr;
    if (!saved) return 0;
    return bKiller ? saved->_fVeteranKiller : saved->_fVeteranSniper;
}

float AttackSpeedSum() {
    float s = 0;
    if (PlayerManager* pm = PlayerManager::_this.get())
        if (auto total = pm->GetEquipedItemTotalStat()) s = total->At_Speed;
    // ApplyKind divides chances by this: a chance of 0.3 at attack speed 1.5 becomes 0.2 per shot.
    return s > 0 ? s : 1;
}

// Measured on the ground plane to the edge of the enemy, not its centre. An offset of 3 and 4 with
// radius 1 gives 4; an overlap can give a negative distance.
float EnemyDistance(Player* player, Enemy* enemy) {
    const platform::Vector3 a = player->transform()->position();
    const platform::Vector3 b = enemy->transform()->position();
    float radius = 0;
    if (platform::Collider* c = enemy->GetTartgetCollider()) radius = c->desc().radius;
    return std::hypot(a.x - b.x, a.z - b.z) - radius;
}

}  // namespace

RelicManager::RelicManager() { _gEnemyProjectileSlowCoe = 1; }

void RelicManager::Awake() {
    _this = this;
    if (RelicDataManager* data = RelicDataManager::_this.get()) {
        // Both tables are filled only while empty, so lists set beforehand, or by an earlier
        // Awake, are kept.
        if (_listRelicDataClone.empty())
            for (const RelicData* row : data->GetRelicList(-1)) _listRelicDataClone.push_back(*row);
        if (_listRelicValueData.empty()) _listRelicValueData = data->_listRelicDataScriptableObj;
    }
    _relicBoost = gameObject()->AddComponent<RelicBoost>();
}

void RelicManager::OnDestroy() {
    // An instance that has already been replaced must not clear the reference or the slow factor
    // of its successor.
    if (_this.get() != this) return;
    _this.reset();
    _gEnemyProjectileSlowCoe = 1;  // the factor ends with the battle
}

void RelicManager::Init() {
    if (PlayerManager* pm = PlayerManager::_this.get()) _player = pm->GetPlayer();
}

// ---- acquiring and removing

void RelicManager::AcquireRelic(RelicTemper eTemper) {
    RelicManage(eTemper, false, false);
    Sound("fx_relic");
}

void RelicManager::AcquireRelic(const std::string& strNo) {
    RelicManage(strNo, false, false);
    Sound("fx_relic");
}

void RelicManager::AcquireRelicNoSound(RelicTemper eTemper) { RelicManage(eTemper, false, false); }

// Each copy passes the ownership limit on its own, so copies beyond it are simply not added. The
// sound plays once for the whole batch.
void RelicManager::AcquireRelicMulti(const std::string& strNo, int32_t iCount) {
    for (int32_t i = 0; i < iCount; ++i) RelicManage(strNo, false, false);
    Sound("fx_relic");
}

void RelicManager::AcquireRelicMulti(RelicTemper eTemper, int32_t iCount) {
    for (int32_t i = 0; i < iCount; ++i) RelicManage(eTemper, false, false);
    Sound("fx_relic");
}

void RelicManager::DeleteRelic(const std::string& strNo) { RelicManage(strNo, true, false); }
void RelicManager::DeleteRelic(RelicTemper eTemper) { RelicManage(eTemper, true, false); }

void RelicManager::DeleteRelicAll(const std::string& strNo) {
    // The number is taken from a copy before the loop, because RelicManage changes the owned
    // lists. The copy drawn by CARD_SHUFFLE is not counted: with 3 owned and 1 of them drawn, 2
    // are removed and the drawn one stays until the next redraw.
    const auto rows = GetAcquiredRelicDataList_ExceptCardSuffle();
    const auto count = std::count_if(rows.begin(), rows.end(), [&](const RelicData& r) { return r.No == strNo; });
    for (int64_t i = 0; i < count; ++i) RelicManage(strNo, true, false);
}

void RelicManager::DeleteRelicAll(RelicTemper eTemper) {
    const auto kinds = GetAcquiredTemperList_ExceptCardSuffle();
    const auto count = std::count(kinds.begin(), kinds.end(), eTemper);
    for (int64_t i = 0; i < count; ++i) RelicManage(eTemper, true, false);
}

void RelicManager::DeleteRelicAll() {
    // Goes from the newest copy back and reads the size afresh each turn, since removing
    // CARD_SHUFFLE can take its drawn copy along. Going through RelicManage undoes the effects as
    // well, which clearing the lists alone would not do.
    while (!_listAcquireRelicTemper.empty()) {
        const size_t before = _listAcquireRelicTemper.size();
        RelicManage(_listAcquireRelicTemper.back(), true, false);
        if (_listAcquireRelicTemper.size() >= before) break;  // a kind without its row cannot leave
    }
    _listAcquireRelicTemper.clear();
    _listAcquireRelicData.clear();
}

void RelicManager::RelicManage(const std::string& strNo, bool bDelete, bool bFirst) {
    if (strNo.empty()) return;
    const auto it = GameDataDefine::_dicRelic.find(strNo);
    // Numbers of retired relics map to no kind and never reach the owned state.
    if (it == GameDataDefine::_dicRelic.end() || it->second == T::NO_RELIC) return;
    RelicManage(it->second, bDelete, bFirst);
}

// The single place where a copy is gained or lost. The order matters: checks come first so a
// refused call changes nothing, rank-3 steps use the ownership before the change, and ApplyKind
// uses the count after it. CardShuffleDraw calls back into this method from within ApplyKind, so
// it must stay re-entrant.
void RelicManager::RelicManage(RelicTemper eTemper, bool bDelete, bool bFirst) {
    if (eTemper == T::NO_RELIC) return;
    RelicDataScriptableObject* asset = Asset(eTemper);
    auto rowIt = std::find_if(_listRelicDataClone.begin(), _listRelicDataClone.end(),
                              [&](const RelicData& r) { return r.Type_enum == eTemper; });
    if (!asset || rowIt == _listRelicDataClone.end()) {
        FunctionManager::Log("relic without its row or tuning asset");
        return;
    }
    const RelicData row = *rowIt;
    // Only the outermost call records the old maximum HP and rescales at its end. If a nested
    // shuffle call rescaled too, the same change of maximum would be applied to the HP twice.
    const bool outermost = manageDepth_ == 0;
    if (outermost) {
        manageOldMax_ = player() ? player()->GetHpMax() : 0;
        hpRescaled_ = false;
    }

    if (!bDelete) {
        // The limit of the row copied in Awake is a fallback; the current row of RelicDataManager
        // wins when there is one.
        int32_t limit = row.Own_Limit;
        if (RelicDataManager* data = RelicDataManager::_this.get())
            if (const RelicData* fresh = data->FindRelic(eTemper)) limit = fresh->Own_Limit;
        if (GetRelicCount(eTemper) >= limit) return;
    } else if (!IsRelic(eTemper)) {
        FunctionManager::Log("보유중인 렐릭이 없습니다.");
        return;
    }

    // Rank-3 bonuses, before the owned lists change: each owned bonus kind steps once per copy.
    if (row.Rank == 3)
        for (T bonus : {T::EXORICISM_SWORD, T::AMULET, T::HOLY_WATER, T::EVIL_EYE})
            if (IsRelic(bonus)) Rank3Step(bonus, (bDelete ? -1.0f : 1.0f) * V(bonus, 0));

    UIManager* ui = UIManager::_this.get();
    // The kind list, the row list and the count map describe the same copies and have to change
    // together. The HUD icon is added with the first copy, gets a new number while copies remain,
    // and is removed with the last.
    if (!IsOneTime(eTemper)) {
        if (!bDelete) {
            _listAcquireRelicTemper.push_back(eTemper);
            _listAcquireRelicData.push_back(row);
            if (auto k = _dicAcquireRelicTemper.find(eTemper); k != _dicAcquireRelicTemper.end()) {
                ++k->second;
                if (ui) ui->ChangeRelicIcon(row, k->second);
            } else {
                _dicAcquireRelicTemper[eTemper] = 1;
                if (ui) ui->AddRelicIcon(row);
            }
        } else {
            _listAcquireRelicTemper.erase(
                std::find(_listAcquireRelicTemper.begin(), _listAcquireRelicTemper.end(), eTemper));
            if (auto r = std::find(_listAcquireRelicData.begin(), _listAcquireRelicData.end(), row);
                r != _listAcquireRelicData.end())
                _listAcquireRelicData.erase(r);
            // The entry is used without a test for the end: the ownership check above passed, and
            // the map is kept in step with the kind list.
            auto k = _dicAcquireRelicTemper.find(eTemper);
            if (k->second >= 2) {
                --k->second;
                if (ui) ui->ChangeRelicIcon(row, k->second);
            } else {
                _dicAcquireRelicTemper.erase(k);
                if (ui) ui->RemoveRelicIcon(row);
            }
        }
    }

    // The count after the change, which ApplyKind uses to tell the first or last copy from the
    // others. Owning one FORWARD_SHOT and then gaining a SIDE_SHOT gives 2, so the second relic
    // gets the reduced step.
    int32_t n = GetRelicCount(eTemper);
    if (IsShotKind(eTemper))
        n = GetRelicCount(T::FORWARD_SHOT) + GetRelicCount(T::SIDE_SHOT) + GetRelicCount(T::DIAGONAL_SHOT);
    ++manageDepth_;
    ApplyKind(eTemper, bDelete, bFirst, n);
    --manageDepth_;
    // Runs after ApplyKind so that the removed bonus kind has made its own regular step first;
    // just the remainder is cleared here.
    Rank3Release();
    if (outermost && !hpRescaled_ && manageOldMax_ > 0) HpRescale(manageOldMax_);
}

// V reads the tuning values and R the results ApplyKind stored. An absent asset or a too short
// list gives 0 instead of reading past the end.
float RelicManager::V(RelicTemper t, size_t i) {
    const RelicDataScriptableObject* a = Asset(t);
    return a && i < a->_listRelicValue.size() ? a->_listRelicValue[i] : 0.0f;
}

float RelicManager::R(RelicTemper t, size_t i) {
    const RelicDataScriptableObject* a = Asset(t);
    return a && i < a->_listReturnValue.size() ? a->_listReturnValue[i] : 0.0f;
}

// Keeps the share of HP when the maximum changes: 60 of 100 becomes 90 of 150. The product is
// formed in 64 bits because HP times maximum can exceed 32 bits, and the division drops the
// fraction, so 55 of 100 becomes 82 of 150.
void RelicManager::HpRescale(int32_t iOldMax) {
    Player* p = player();
    if (!p) return;
    const int32_t newMax = p->GetHpMax();
    if (newMax == iOldMax || iOldMax <= 0) return;
    const int64_t hp = static_cast<int64_t>(p->GetCurrentHp()) * newMax / iOldMax;
    p->SetHp(static_cast<int32_t>(std::min<int64_t>(hp, newMax)));
}

void RelicManager::RefreshFireRange() {
    if (PlayerManager* pm = PlayerManager::_this.get())
        if (Player_Fire* fire = pm->GetPlayerFire()) fire->SetFireRange(false);
}

int32_t RelicManager::BaseAttack() const { return player() ? player()->GetRelicAttack() : 0; }

namespace {
// One table for both Rank3Step and Rank3Release, so that a bonus is taken from the same stat it
// was added to. Kinds without a rank-3 bonus give nullptr and are skipped.
float RelicNormalStat::*Rank3Field(RelicTemper t) {
    switch (t) {
        case RelicTemper::EXORICISM_SWORD: return &RelicNormalStat::_fAtkRate;
        case RelicTemper::AMULET: return &RelicNormalStat::_fCriDmg;
        case RelicTemper::HOLY_WATER: return &RelicNormalStat::_fAtksRate;
        case RelicTemper::EVIL_EYE: return &RelicNormalStat::_fFireRange;
        default: return nullptr;
    }
}
}  // namespace

void RelicManager::Rank3Step(RelicTemper eBonus, float amount) {
    float RelicNormalStat::*field = Rank3Field(eBonus);
    if (!field) return;
    float& value = _normalStat.*field;
    const float before = value;
    value += amount;
    if (eBonus == T::EVIL_EYE) {
        const float top = V(eBonus, 1);
        if (value > top) value = top;
        else if (value < 0) value = 0;
    }
    // Records what really reached the stat, not what was asked for. If EVIL_EYE stands at 0.9 with
    // a top of 1, a step of 0.3 adds just 0.1; recording 0.3 would make Rank3Release subtract too
    // much.
    rank3Applied_[eBonus] += value - before;
    if (eBonus == T::EVIL_EYE) RefreshFireRange();
}

// The bonus steps need not add back up to zero (copies of the bonus kind bought before and after
// rank-3 relics); whatever a kind has added goes with its last copy.
void RelicManager::Rank3Release() {
    for (auto& [kind, applied] : rank3Applied_) {
        if (applied == 0 || IsRelic(kind)) continue;
        // Example in units of V0, for a bonus kind that is not rank 3 itself: two copies bought
        // with one rank-3 relic owned add 2, and a second rank-3 relic adds 1. Removing both
        // copies takes 2 each and leaves -1, which is cancelled here.
        if (float RelicNormalStat::*field = Rank3Field(kind)) _normalStat.*field -= applied;
        applied = 0;
        if (kind == T::EVIL_EYE) RefreshFireRange();
    }
}

// n is the count after the change. Effects come in two styles: running stats are stepped up or
// down by s and need exactly one call per copy, while return values and the HP-dependent stats are
// computed anew from n. Do not mix the styles on one field, or a recomputation would wipe out the
// steps of another kind.
void RelicManager::ApplyKind(RelicTemper t, bool bDelete, bool bFirst, int32_t n) {
    RelicNormalStat& st = _normalStat;
    RelicDataScriptableObject* asset = Asset(t);
    const float s = bDelete ? -1.0f : 1.0f;
    auto v = [&](size_t i) { return V(t, i); };
    // F is the growth over copies: the first counts fully and each further one adds v(k), so 0.5
    // with three copies gives 2. G is the same but gives 0 when none is left, where F would give 1
    // - v(k).
    auto F = [&](size_t k) { return 1 + v(k) * static_cast<float>(n - 1); };
    auto G = [&](size_t k) { return n == 0 ? 0.0f : F(k); };
    // The first copy is worth a and each later one a * m. On a delete n is already lowered, so n
    // == 0 means the first copy is being undone. With a = 0.2 and m = 0.5, two gains add 0.2 and
    // 0.1, and two losses take 0.1 and then 0.2.
    auto firstExtra = [&](float& field, float a, float m) {
        const bool first = bDelete ? n == 0 : n == 1;
        field += s * (first ? a : a * m);
        return first;
    };
    // Readers address these values by position, as R does, so the order in each list below is part
    // of the contract. The asset is not null here, because RelicManage has checked it.
    auto ret = [&](std::vector<float> values) { asset->SetReturnValue(values); };
    auto onAtFirst = [&](float& field, float a) {  // FIRE, ICE, POISON: once, at the first copy
        if (!bDelete && n == 1) field += a;
        if (bDelete && n == 0) field -= a;
    };
    const float S = AttackSpeedSum();
    Player* p = player();

    switch (t) {
        case T::EXORICISM_SWORD:
        case T::AMULET:
        case T::HOLY_WATER:
        case T::EVIL_EYE: {
            // V0 for each rank-3 row owned after the change.
            const auto k = std::count_if(_listAcquireRelicData.begin(), _listAcquireRelicData.end(),
                                         [](const RelicData& r) { return r.Rank == 3; });
            Rank3Step(t, s * v(0) * static_cast<float>(k));
            break;
        }
        case T::ATK_BOOST: st._fAtkRate += s * v(0); break;
        case T::DR_BOOST: st._fDRRate += s * v(0); break;
        case T::ATKS_BOOST: st._fAtksRate += s * v(0); break;
        case T::CRITICAL_BOOST: st._fCriChance += s * v(0); break;
        case T::DODGE_BOOST: st._fDodChance += s * v(0); break;
        case T::HP_BOOST: st._fHPRate += s * v(0); break;
        case T::HEAL_BOOST: st._fHealHPRate += s * v(0); break;
        case T::HEAD_SHOT: st._fHeadShotChance += s * v(0); break;
        // Further copies raise just the first return value; the attack bonus stays that of one
        // copy. With v(1) = 0.4 and v(2) = 0.5 the third copy gives 0.8.
        case T::FIRE:
            ret({v(1) * F(2), v(4), v(3)});
            onAtFirst(st._fAtkRate, v(0));
            break;
        case T::ICE:
            ret({v(1) * F(2), v(3)});
            onAtFirst(st._fAtkRate, v(0));
            break;
        case T::POISON:
            ret({v(1) * F(2)});
            onAtFirst(st._fAtkRate, v(0));
            // Set rather than stepped, since POISON_CIRCLE writes the same field. Nothing resets
            // it: GetEnemyDamage reads it only while one of the two kinds is owned.
            st._fEnemyDamageRate_Poison = v(3);
            break;
        case T::FIRE_CIRCLE:
        case T::ICE_CIRCLE:
        case T::POISON_CIRCLE:
            if (n == 0) {
                UseCircle(asset, p, false);
                break;
            }
            if (t == T::FIRE_CIRCLE) ret({v(0) * F(1), v(5), v(4)});
            if (t == T::ICE_CIRCLE) ret({v(0) * F(1), v(4)});
            if (t == T::POISON_CIRCLE) {
                ret({v(0) * F(1)});
                st._fEnemyDamageRate_Poison = v(4);
            }
            // Later copies change just the return values. The test of bDelete matters because
            // going from two copies to one also gives n == 1, with the circle already on.
            if (n == 1 && !bDelete) UseCircle(asset, p, true);
            break;
        case T::HEAL:
            if (!bFirst && p) {
                const float talent = PlayerManager::_this ? PlayerManager::_this->GetTalentValueSum(1) : 0.0f;
                const float rate = 1 + p->GetHealRate() + st._fHealHPRate + talent;
                // The healing bonuses are added together before they multiply. With v(0) = 0.4,
                // 1000 maximum HP, bonuses of 0.25 in total and no reduction, the heal is 500.
                const auto heal =
                    static_cast<int32_t>(GetRelicDecreasedHPRate() * v(0) * static_cast<float>(p->GetHpMax()) * rate);
                p->UseHp(heal);
                ShowPlayerHeal(heal, false, "the heal relic");
            }
            break;
        case T::VAMPIRE: firstExtra(st._fBloodsuckingRate, v(0), v(1)); break;
        case T::FORWARD_SHOT:
        case T::SIDE_SHOT:
        case T::DIAGONAL_SHOT: {
            // firstExtra adds on a gain, so a penalty is collected here and then subtracted. On a
            // delete the collected value is negative, and the subtraction gives the attack back.
            float drop = 0;
            firstExtra(drop, v(0), v(1));
            st._fAtkRate -= drop;
            break;
        }
        // Computed from the count, so losing the last copy returns the factor to 1. With v(0) =
        // 0.2 and v(1) = 0.5, two copies give 0.7.
        case T::SLOW: _gEnemyProjectileSlowCoe = 1 - v(0) * G(1); break;
        // These hold the full strength; the getters multiply them by the player's GetHpRateReverse
        // at the time of reading, so no update is needed when HP changes.
        case T::AT_BY_HP: _normalStat_ByHp._fAtkRate = v(0) * G(1); break;
        case T::DR_BY_HP: _normalStat_ByHp._fDRRate = v(0) * G(1); break;
        case T::ATKS_BY_HP: _normalStat_ByHp._fAtksRate = v(0) * G(1); break;
        case T::CRITICAL_BY_HP: _normalStat_ByHp._fCriChance = v(0) * G(1); break;
        case T::DODGE_BY_HP: _normalStat_ByHp._fDodChance = v(0) * G(1); break;
        case T::BODYCHECK: firstExtra(st._fDamageRate_Body, v(0), v(1)); break;
        case T::BATTERY: firstExtra(st._fSkillCoolTimeRate, v(0), v(1)); break;
        case T::SKILL_BOOST: firstExtra(st._fSkillAtRate, v(0), v(1)); break;
        case T::BLAST: ret({v(0), v(1) * G(2), v(3)}); break;
        case T::DEFENCE_FIELD: {
            const float hp = p ? static_cast<float>(p->GetHpMaxNoRelic()) : 0.0f;
            ret({v(0) * hp * G(1), v(2)});
            if (n == 0) {
                if (_shiled) _shiled->gameObject()->SetActive(false);
                _shiled.reset();
            } else if (!_shiled) {
                // The shield is fired for the first copy only. While it is held, further copies
                // just change the return values; resetting the reference at the last copy lets a
                // new first copy fire it again.
                if (Relic* r = FindRelicPrefClone(t)) {
                    r->gameObject()->SetActive(true);
                    r->ChangeData(asset);
                    r->FireRelic(p, p ? p->transform() : nullptr);
                    _shiled = r;
                }
            }
            break;
        }
        case T::STRETCHER: _fStretcherTime = v(0) * G(1) * GameDataDefine::_gNormalInvincibleTime; break;
        case T::BERSERKER:
            if (n > 0) {
                ret({v(0), v(1) * F(2), v(3) * F(4)});
                if (!_berserker)
                    if (Relic* r = FindRelicPrefClone(t)) {
                        r->gameObject()->SetActive(true);
                        r->ChangeData(asset);
                        // Set up in the stopped state. Removing the last copy stops it again but
                        // keeps the reference, so the same object serves a later copy.
                        r->Stop();
                        _berserker = r;
                    }
            } else if (_berserker) {
                _berserker->Stop();
            }
            break;
        case T::SPRINT: firstExtra(st._fMoveSpeedRate, v(0), v(1)); break;
        case T::ARMOR_PIERCING: firstExtra(st._fEnemyDamageRate_Elite, v(0), v(1)); break;
        case T::EXP_POTION: firstExtra(st._fExpRate, v(0), v(1)); break;
        case T::ADVENTURER:
        case T::ARC_GENERATOR: {
            platform::Ref<Relic>& held = t == T::ADVENTURER ? _adventurer : _arc;
            if (t == T::ADVENTURER) ret({v(0), v(1) * F(2)});
            else ret({v(2) * F(3), v(0), v(1)});
            if (n == 0) {
                // The last copy takes its bonus with it at once.
                if (held) {
                    held->Stop();
                    held->gameObject()->SetActive(false);
                }
                // GetRelicAtRate adds the value of _adventurer as long as it is held, so hiding
                // the object is not enough to end the bonus.
                held.reset();
            } else if (!held) {
                if (Relic* r = FindRelicPrefClone(t)) {
                    r->gameObject()->SetActive(true);
                    r->ChangeData(asset);
                    r->FireRelic(p);
                    held = r;
                }
            }
            break;
        }
        case T::GREED: firstExtra(st._fGoldRate, v(0), v(1)); break;
        case T::HERMORRHAGE: {
            float drop = 0;
            firstExtra(drop, v(0), v(1));
            st._fHPRate -= drop;
            firstExtra(st._fBloodsuckingRate, v(2), v(3));
            break;
        }
        case T::GLASS_CANNON:
            firstExtra(st._fAtkRate, v(0), v(1));
            firstExtra(st._fDamageRate, v(2), v(3));
            break;
        case T::SLIME_SALVE: firstExtra(st._fDamageRate_Elite, v(0), v(1)); break;
        case T::POWER_BULLET: firstExtra(st._fEnemyDamageRate_First, v(0), v(1)); break;
        case T::DRONE_ATK_BOOST:
        case T::DRONE_QUICK_RELOAD:
        case T::TOOLBOX: {
            Drone* drone = PlayerManager::_this ? PlayerManager::_this->GetDrone() : nullptr;
            if (t == T::TOOLBOX) {
                float gain = 0;
                firstExtra(gain, v(0), v(1));
                // Stepped copy by copy, while droneAtkBoost_ is recomputed from its count. Two
                // separate sums keep one kind from overwriting the other; the drone receives their
                // total.
                toolboxBoost_ += gain;
                float drop = 0;
                firstExtra(drop, v(2), v(3));
                st._fAtkRate -= drop;
            }
            if (t == T::DRONE_ATK_BOOST) droneAtkBoost_ = v(0) * G(1);
            // Without a drone the values are kept and reach a drone set later.
            if (drone) {
                drone->_fAtkBoost = droneAtkBoost_ + toolboxBoost_;
                if (t == T::DRONE_QUICK_RELOAD) drone->_fQuickReload = v(0) * G(1);
            }
            break;
        }
        case T::SELF_DESTRUCTION_ROBOT: ret({v(5) * F(6), v(0) / S, v(1), v(2), v(3), v(4)}); break;
        case T::FRAGMENT_BULLET: ret({v(5), v(0) / S, v(1), v(6), v(2) * F(3), v(4)}); break;
        case T::ENERGY_BOLT: ret({v(4) * F(5), v(0) / S, v(2), v(1), v(3)}); break;
        case T::LASER:
        case T::HOMING_MISSILE: ret({v(2) * F(3), v(0) / S, v(1)}); break;
        case T::FLAME_BOOTS:
            if (bDelete) {
                // Only the last copy switches the boots off.
                if (n == 0 && _flameBoots) _flameBoots->gameObject()->SetActive(false);
                break;
            }
            ret({v(4), v(2) * F(3), v(0), v(1)});
            // The object is looked up once and fired again with every gained copy, which also
            // brings it back after it was hidden.
            if (!_flameBoots) _flameBoots = FindRelicPrefClone(t);
            if (_flameBoots) {
                _flameBoots->gameObject()->SetActive(true);
                _flameBoots->ChangeData(asset);
                _flameBoots->FireRelic(p);
            }
            break;
        // A normal gain leaves the accumulated bonus as it is, a bFirst call loads it from the
        // saved battle, and a delete clears all of it, whatever number of copies remains.
        case T::VETERAN_KILLER:
            if (bDelete) _fVeteranKiller = 0;
            else if (bFirst) _fVeteranKiller = SavedVeteran(true);
            break;
        case T::VETERAN_SNIPER:
            if (bDelete) _fVeteranSniper = 0;
            else if (bFirst) _fVeteranSniper = SavedVeteran(false);
            RefreshFireRange();
            break;
        case T::TELESCOPE:
        case T::MAGNIFIER:
            // GetEnemyDamage reads the first value as the damage bonus and the second as the
            // distance at which the bonus begins or ends. The ring shows that same distance.
            ret({v(1) * F(2), v(0)});
            if (PlayerManager* pm = PlayerManager::_this.get())
                if (Player_Fire* fire = pm->GetPlayerFire())
                    if (RangeIndicator* ring = fire->_scrRangeIndicator.get())
                        ring->SetRange_SplitRange(bDelete ? 0.0f : v(0));
            break;
        case T::CRITICAL_BULLET: firstExtra(st._fCriDmg, v(0), v(1)); break;
        // Called for a gain and a loss alike; CardShuffleDraw itself checks whether a shuffle is
        // still owned.
        case T::CARD_SHUFFLE: CardShuffleDraw(); break;
        case T::UNCONSCIOUSNESS:
            firstExtra(st._fAtkRate, v(0), v(1));
            firstExtra(st._fFireRandomAngle, v(2), v(3));
            break;
        case T::BLOOD_REVIVE: st._fHPRate -= s * v(0); break;
        case T::FAKE_IDOL:
            firstExtra(st._fHPRate, v(0), v(1));
            firstExtra(st._fDecreaseHealHPRate, v(2), v(3));
            break;
        case T::UNSTABLE_ELIXIR:
            // Subtracted without the sign s, because this one-time kind cannot be deleted and the
            // loss is permanent.
            st._fHPRate -= v(0);
            if (!bFirst && p) {
                // The HP is fitted to the lowered maximum first and then filled up. The flag below
                // stops the outer rescale: going from 1000 to 800, the full 800 would otherwise be
                // scaled once more to 640.
                HpRescale(manageOldMax_);
                p->UseHp(p->GetHpMax());
                hpRescaled_ = true;  // the player now stands at the new full HP
                ShowPlayerHeal(p->GetHpMax(), false, "the unstable elixir");
                if (Relic* r = FindRelicPrefClone(t)) {
                    r->transform()->SetPosition(p->transform()->position());
                    r->gameObject()->SetActive(true);
                }
            }
            break;
        case T::BURN_ONES_BOATS: {
            firstExtra(st._fCriDmg, v(0), v(1));
            float drop = 0;
            firstExtra(drop, v(2), v(3));
            st._fAtkRate -= drop;
            break;
        }
        // The second value grows by one whole step per further copy: with v(3) = 3, two copies
        // give 4.
        case T::CHAIN_LIGHTNING: ret({v(0) * F(2), v(3) + static_cast<float>(n - 1)}); break;
        case T::JUDGEMENT: ret({v(0) * F(1), 1.2f + v(4) * static_cast<float>(n - 1), v(2), v(3) / S}); break;
        case T::TURRET:
        case T::FROZEN_DAGGER:
        case T::MADNESS_MASK:
        case T::EMERGENCY_ESCAPE: ret({v(0) * F(1)}); break;
        case T::CHAKRAM:
        case T::DISPERSION_SWORD:
        case T::SPRIAL_SAW: ret({v(0) * F(1), v(2) / S}); break;
        case T::VOID_SPHERE: ret({v(0) * F(1), 1 + v(4) * static_cast<float>(n - 1), v(2) / S}); break;
        case T::TURTLE_SHELL:
        case T::BUFF_STATION:
        case T::LASER_FENCE: {
            if (t == T::TURTLE_SHELL) ret({v(0) * F(1)});
            if (t == T::BUFF_STATION) ret({v(1) * F(4), v(2) * F(4), v(3) * F(4)});
            // A snapshot of the attack at this change, with the fraction dropped. Only LASER_FENCE
            // takes it, and it must be set before the fence is fired.
            const int32_t damage = static_cast<int32_t>(v(0) * F(1) * static_cast<float>(BaseAttack()));
            Relic* first = nullptr;
            for (auto& r : _listRelicPrefClone)
                if (r && r->_eTemper == t) {
                    first = r.get();
                    break;
                }
            // Three cases: the last copy hides the object, the first copy fetches and fires it,
            // and any other change just refreshes its data. BUFF_STATION is also fired again on a
            // refresh.
            if (bDelete && n == 0) {
                if (first) {
                    if (t != T::LASER_FENCE) first->Stop();
                    first->gameObject()->SetActive(false);
                }
            } else if (!bDelete && n == 1) {
                if (Relic* r = FindRelicPrefClone(t)) {
                    if (t == T::LASER_FENCE) r->SetAttackDmg(damage);
                    r->ChangeData(asset);
                    r->gameObject()->SetActive(true);
                    if (t == T::LASER_FENCE) r->FireRelic(p ? p->transform() : nullptr);
                    else r->FireRelic(p);
                }
            } else if (first) {
                if (t == T::LASER_FENCE) first->SetAttackDmg(damage);
                first->ChangeData(asset);
                if (t == T::BUFF_STATION) first->FireRelic(p);
            }
            break;
        }
        case T::DREAMCATCHER:
            if (p) p->RemoveDebuffAll();
            break;
        default: break;  // kinds with no effect of their own, or read elsewhere
    }
}

// Takes back the copy of the previous draw and then, if a shuffle is still owned, gives one copy
// of a random kind from the candidates. The earlier copy goes before the limits are checked, so
// the same kind can be drawn again.
void RelicManager::CardShuffleDraw() {
    if (_eCardShuffleRelic != T::NO_RELIC) {
        const T old = _eCardShuffleRelic;
        const bool copy = cardShuffleCopy_;
        // Cleared before the nested delete. Otherwise the lists without the shuffle copy would
        // leave out a second copy once the drawn one is gone.
        _eCardShuffleRelic = T::NO_RELIC;
        cardShuffleCopy_ = false;
        if (copy) RelicManage(old, true, false);
    }
    if (!IsRelic(T::CARD_SHUFFLE)) return;
    // Only kinds that can still take a copy, and never the shuffle itself.
    std::vector<std::pair<T, int32_t>> candidates;
    for (float entry : Asset(T::CARD_SHUFFLE)->_listRelicValue) {
        // The tuning list stores relic numbers as floats, while the lookups use text without a
        // fraction: 12.0 becomes "12".
        const int32_t no = static_cast<int32_t>(entry);
        const auto it = GameDataDefine::_dicRelic.find(std::to_string(no));
        if (it == GameDataDefine::_dicRelic.end() || it->second == T::NO_RELIC || it->second == T::CARD_SHUFFLE)
            continue;
        const RelicData* row = FindRelic_Clone(std::to_string(no));
        if (!row || GetRelicCount(it->second) >= row->Own_Limit || IsOneTime(it->second)) continue;
        candidates.emplace_back(it->second, no);
    }
    if (candidates.empty()) return;
    const auto pick = candidates[static_cast<size_t>(
        platform::Random::Range(0, static_cast<int32_t>(candidates.size())))];
    const int32_t before = GetRelicCount(pick.first);
    RelicManage(pick.first, false, false);
    // RelicManage returns nothing and may refuse the copy, so the count shows whether it arrived.
    // Remembering a refused copy would make the next draw delete one the player acquired
    // otherwise.
    if (GetRelicCount(pick.first) > before) {
        _eCardShuffleRelic = pick.first;
        cardShuffleCopy_ = true;
    }
    if (Relic* r = FindRelicPrefClone(T::CARD_SHUFFLE)) {
        r->gameObject()->SetActive(true);
        // The damage slot carries the number of the drawn relic here, not a damage.
        r->SetAttackDmg(pick.second);
        r->FireRelic(player() ? player()->transform() : nullptr);
    }
}

// ---- queries

int32_t RelicManager::GetPendingResumeRelicCount() const {
    if (GameDataDefine::_eMode != Mode::REPLAY) return 0;
    const RelicDataManager* data = RelicDataManager::_this.get();
    return data ? static_cast<int32_t>(data->GetCurrentRelicData().size()) : 0;
}

int32_t RelicManager::GetRunRelicCount() const {
    // While a replay resumes, relics still waiting in RelicDataManager are counted with those
    // already applied.
    return static_cast<int32_t>(GetAcquiredRelicDataList_ExceptCardSuffle().size()) + GetPendingResumeRelicCount();
}

bool RelicManager::IsRelic(RelicTemper eTemper) const { return GetRelicCount(eTemper) > 0; }

int32_t RelicManager::GetRelicCount(RelicTemper eTemper) const {
    return static_cast<int32_t>(std::count(_listAcquireRelicTemper.begin(), _listAcquireRelicTemper.end(), eTemper));
}

bool RelicManager::IsUsedRelic(RelicTemper eTemper) const {
    return std::find(_listUsedRelicTemper.begin(), _listUsedRelicTemper.end(), eTemper) != _listUsedRelicTemper.end();
}

const RelicData* RelicManager::FindRelic_Clone(const std::string& strNo) const {
    for (const RelicData& r : _listRelicDataClone)
        if (r.No == strNo) return &r;
    return nullptr;
}

// Returns a pointer into the list, so writes through it change the shared tuning data, and it is
// valid only until the list is resized.
RelicDataScriptableObject* RelicManager::FindRelicDataScriptObj(RelicTemper eTemper) {
    for (auto& a : _listRelicValueData)
        if (a._eTemper == eTemper) return &a;
    return nullptr;
}

std::vector<float>* RelicManager::GetRelicValueReturnDataList(RelicTemper eTemper) {
    RelicDataScriptableObject* a = FindRelicDataScriptObj(eTemper);
    return a ? &a->_listReturnValue : nullptr;
}

std::vector<RelicTemper> RelicManager::GetAcquiredTemperList_ExceptCardSuffle() const {
    std::vector<RelicTemper> out = _listAcquireRelicTemper;
    // One entry is removed, not the whole kind: a kind owned three times with one drawn copy is
    // still listed twice.
    if (_eCardShuffleRelic != T::NO_RELIC && cardShuffleCopy_)
        if (auto it = std::find(out.begin(), out.end(), _eCardShuffleRelic); it != out.end()) out.erase(it);
    return out;
}

std::vector<RelicData> RelicManager::GetAcquiredRelicDataList_ExceptCardSuffle() const {
    std::vector<RelicData> out = _listAcquireRelicData;
    if (_eCardShuffleRelic != T::NO_RELIC && cardShuffleCopy_)
        if (auto it = std::find_if(out.begin(), out.end(),
                                   [&](const RelicData& r) { return r.Type_enum == _eCardShuffleRelic; });
            it != out.end())
            out.erase(it);
    return out;
}

std::map<RelicTemper, int32_t> RelicManager::GetAcquireRelicTemperDic_ExceptCardSuffle() const {
    std::map<RelicTemper, int32_t> out = _dicAcquireRelicTemper;
    if (_eCardShuffleRelic != T::NO_RELIC && cardShuffleCopy_)
        if (auto it = out.find(_eCardShuffleRelic); it != out.end()) {
            // A count of 1 was the drawn copy alone, so the entry goes instead of staying with 0.
            if (it->second < 2) out.erase(it);
            else --it->second;
        }
    return out;
}

// ---- getters

namespace {
// Without a player the HP-dependent parts add nothing.
float Missing(const Player* p) { return p ? p->GetHpRateReverse() : 0.0f; }
}  // namespace

// The parts are added, not multiplied: 0.2 from relics, 0.1 from a buff and 0.4 at a reverse HP
// rate of 0.5 give 0.5.
float RelicManager::GetRelicAtRate() const {
    float v = _fVeteranKiller + _normalStat._fAtkRate + _buffStat._fAtkRate +
              _normalStat_ByHp._fAtkRate * Missing(player());
    if (_adventurer) v += _adventurer->GetValue();
    if (_berserker) v += _berserker->GetValue();
    return v;
}

float RelicManager::GetRelicAtsRate() const {
    return _normalStat._fAtksRate + _buffStat._fAtksRate + _normalStat_ByHp._fAtksRate * Missing(player());
}

float RelicManager::GetRelicMoveSpeedRate() const {
    float v = _normalStat._fMoveSpeedRate + _buffStat._fMoveSpeedRate +
              _normalStat_ByHp._fMoveSpeedRate * Missing(player());
    if (_berserker) v += _berserker->GetValue2();
    return v;
}

float RelicManager::GetRelicDRRate() const {
    return _normalStat._fDRRate + _buffStat._fDRRate + _normalStat_ByHp._fDRRate * Missing(player());
}

float RelicManager::GetRelicCriChance() const {
    return _normalStat._fCriChance + _normalStat_ByHp._fCriChance * Missing(player());
}

float RelicManager::GetRelicDodChance() const {
    return _normalStat._fDodChance + _normalStat_ByHp._fDodChance * Missing(player());
}

float RelicManager::GetRelicDecreasedHPRate() const {
    // A stored 0 means that no reduction applies. Returned as it is, it would turn the heal in
    // ApplyKind into nothing, so it becomes the neutral factor 1.
    return _normalStat._fDecreaseHealHPRate > 0 ? _normalStat._fDecreaseHealHPRate : 1.0f;
}

float RelicManager::GetDamage_Body() const {
    // Body contact includes the bullet part, so a change to GetDamage_Bullet affects both.
    return (IsRelic(T::BODYCHECK) ? _normalStat._fDamageRate_Body : 0.0f) + GetDamage_Bullet();
}

float RelicManager::GetDamage_Bullet() const {
    return (IsRelic(T::SLIME_SALVE) ? _normalStat._fDamageRate_Elite : 0.0f) +
           (IsRelic(T::GLASS_CANNON) ? _normalStat._fDamageRate : 0.0f);
}

float RelicManager::GetEnemyDamage(Enemy* enemy) const {
    if (!enemy) return GetEnemyDamage();
    // The cast is needed because R is not const; it is used here for reading only.
    auto* self = const_cast<RelicManager*>(this);
    float v = 0;
    if (IsRelic(T::ARMOR_PIERCING)) v += _normalStat._fEnemyDamageRate_Elite;
    if (!enemy->FirstHit && IsRelic(T::POWER_BULLET)) v += _normalStat._fEnemyDamageRate_First;
    if (enemy->IsSpecialState(EnemySpecialState::POISON) && (IsRelic(T::POISON) || IsRelic(T::POISON_CIRCLE)))
        v += _normalStat._fEnemyDamageRate_Poison;
    if (Player* p = player()) {
        // The two comparisons complement each other: at exactly the split distance TELESCOPE
        // counts and MAGNIFIER does not, so with equal distances exactly one of them applies.
        if (IsRelic(T::TELESCOPE) && EnemyDistance(p, enemy) >= self->R(T::TELESCOPE, 1)) v += self->R(T::TELESCOPE, 0);
        if (IsRelic(T::MAGNIFIER) && EnemyDistance(p, enemy) < self->R(T::MAGNIFIER, 1)) v += self->R(T::MAGNIFIER, 0);
    }
    return v;
}

// With no enemy to test, each owned bonus counts as if its condition were met, even the near and
// the far one together. A condition added to the version above does not belong here, but a new
// kind needs an entry in both.
float RelicManager::GetEnemyDamage() const {
    auto* self = const_cast<RelicManager*>(this);
    float v = 0;
    if (IsRelic(T::ARMOR_PIERCING)) v += _normalStat._fEnemyDamageRate_Elite;
    if (IsRelic(T::POWER_BULLET)) v += _normalStat._fEnemyDamageRate_First;
    if (IsRelic(T::POISON) || IsRelic(T::POISON_CIRCLE)) v += _normalStat._fEnemyDamageRate_Poison;
    if (IsRelic(T::TELESCOPE)) v += self->R(T::TELESCOPE, 0);
    if (IsRelic(T::MAGNIFIER)) v += self->R(T::MAGNIFIER, 0);
    return v;
}

}  // namespace qm
