#pragma once
// RelicManager: the battle's single owner of the run's relics. It records the owned kinds and
// their copies, applies or withdraws one copy at a time (RelicManage), keeps three stat sets that
// the player, the weapon and the damage rules read through getters, runs the relic hooks with
// their procs and reuse cooldowns, and pools the relic effect objects.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "abilities/Relic.hpp"
#include "battle/BattleSeam.hpp"
#include "foundation/RelicTemper.hpp"
#include "foundation/lookups/RelicValueAsset.hpp"
#include "foundation/tables/CharacterRows.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Routine.hpp"

namespace qm {

class Bullet_Player_Parent;
class Enemy;
class Player;
class RelicBoost;
class SpecialState;

struct RelicNormalStat {
    float _fHPRate = 0;
    float _fDRRate = 0;
    float _fAtkRate = 0;
    float _fAtksRate = 0;
    float _fCriChance = 0;
    float _fCriDmg = 0;
    float _fDodChance = 0;
    float _fHealHPRate = 0;
    float _fDecreaseHealHPRate = 0;
    float _fMoveSpeedRate = 0;
    float _fExpRate = 0;
    float _fGoldRate = 0;
    float _fDamageRate = 0;
    float _fDamageRate_Elite = 0;
    float _fDamageRate_Body = 0;
    float _fDamageRate_Projectile = 0;
    float _fEnemyDamageRate = 0;
    float _fEnemyDamageRate_Elite = 0;
    float _fEnemyDamageRate_First = 0;
    float _fEnemyDamageRate_Poison = 0;
    float _fHeadShotChance = 0;
    float _fBloodsuckingRate = 0;
    float _fSkillCoolTimeRate = 0;
    float _fSkillAtRate = 0;
    float _fFireRange = 0;
    float _fFireRandomAngle = 0;
};

// An effect object template: the engine makes objects from named templates, so the editor list
// names the template of each kind.
struct RelicPref {
    RelicTemper _eTemper = RelicTemper::NO_RELIC;
    std::string _strTemplate;
};

class RelicManager : public platform::Component {
  public:
    static inline platform::Ref<RelicManager> _this;
    // The speed factor of every enemy projectile: written by the SLOW kind alone, read by the
    // projectiles; 1 while no manager has set it.
    static inline float _gEnemyProjectileSlowCoe = 1;

    std::vector<platform::Ref<platform::GameObject>> _listBuffEffect;  // [0] attack speed, [1] move speed
    std::vector<RelicData> _listRelicDataClone;
    std::vector<RelicDataScriptableObject> _listRelicValueData;
    std::vector<RelicTemper> _listAcquireRelicTemper;
    std::vector<RelicData> _listAcquireRelicData;
    std::vector<RelicTemper> _listUsedRelicTemper;
    std::map<RelicTemper, int32_t> _dicAcquireRelicTemper;
    std::optional<std::vector<RelicTemper>> _listReuse;
    RelicNormalStat _normalStat;
    RelicNormalStat _normalStat_ByHp;
    RelicNormalStat _buffStat;
    platform::Ref<Player> _player;
    platform::Ref<RelicBoost> _relicBoost;
    std::vector<RelicPref> _listRelicPref;
    std::vector<platform::Ref<Relic>> _listRelicPrefClone;
    std::vector<platform::Ref<Relic>> _listCircle;
    platform::Ref<Relic> _shiled;
    platform::Ref<Relic> _berserker;
    platform::Ref<Relic> _adventurer;
    platform::Ref<Relic> _flameBoots;
    platform::Ref<Relic> _arc;
    float _fVeteranKiller = 0;
    float _fVeteranSniper = 0;
    float _fStretcherTime = 0;
    RelicTemper _eCardShuffleRelic = RelicTemper::NO_RELIC;

    RelicManager();
    int ExecutionOrder() const override { return -50; }  // after the relic lookups
    void Awake() override;
    void OnDestroy() override;
    void Init();

    // Acquiring and removing.
    void AcquireRelic(RelicTemper eTemper);
    void AcquireRelic(const std::string& strNo);
    void AcquireRelicNoSound(RelicTemper eTemper);
    void AcquireRelicMulti(const std::string& strNo, int32_t iCount);
    void AcquireRelicMulti(RelicTemper eTemper, int32_t iCount);
    void DeleteRelic(const std::string& strNo);
    void DeleteRelic(RelicTemper eTemper);
    void DeleteRelicAll(const std::string& strNo);
    void DeleteRelicAll(RelicTemper eTemper);
    void DeleteRelicAll();
    void RelicManage(const std::string& strNo, bool bDelete, bool bFirst);
    void RelicManage(RelicTemper eTemper, bool bDelete, bool bFirst);
    void UseRelic(RelicTemper eTemper) { _listUsedRelicTemper.push_back(eTemper); }

    // Queries.
    bool IsRelic(RelicTemper eTemper) const;
    int32_t GetRelicCount(RelicTemper eTemper) const;
    bool IsUsedRelic(RelicTemper eTemper) const;
    const std::vector<RelicData>& GetRelicList() const { return _listRelicDataClone; }
    const RelicData* FindRelic_Clone(const std::string& strNo) const;
    RelicDataScriptableObject* FindRelicDataScriptObj(RelicTemper eTemper);
    std::vector<float>* GetRelicValueReturnDataList(RelicTemper eTemper);
    const std::map<RelicTemper, int32_t>& GetAcquireRelicTemperDic() const { return _dicAcquireRelicTemper; }
    const std::vector<RelicData>& GetAcquireRelicData() const { return _listAcquireRelicData; }
    const std::vector<RelicTemper>& GetAcquiredTemperList() const { return _listAcquireRelicTemper; }
    const std::vector<RelicTemper>& GetUsedRelicListTemper() const { return _listUsedRelicTemper; }
    const RelicNormalStat& GetNormalStat() const { return _normalStat; }
    std::vector<RelicTemper> GetAcquiredTemperList_ExceptCardSuffle() const;
    std::vector<RelicData> GetAcquiredRelicDataList_ExceptCardSuffle() const;
    // The copies the run holds, for the trace: the owned ones but the card shuffle's draw, and,
    // while a resumed run waits for its first room to start, the saved ones still to come back.
    int32_t GetRunRelicCount() const;
    int32_t GetPendingResumeRelicCount() const;
    std::map<RelicTemper, int32_t> GetAcquireRelicTemperDic_ExceptCardSuffle() const;
    float GetVeteranKillerValue() const { return _fVeteranKiller; }
    float GetVeteranSniperValue() const { return _fVeteranSniper; }

    // Getters the player, the weapon and the damage rules read.
    float GetRelicAtRate() const;
    float GetRelicAtsRate() const;
    float GetRelicMoveSpeedRate() const;
    float GetRelicDRRate() const;
    float GetRelicCriChance() const;
    float GetRelicCriDmg() const { return _normalStat._fCriDmg; }
    float GetRelicDodChance() const;
    float GetRelicHPRate() const { return _normalStat._fHPRate; }
    float GetRelicHealRate() const { return _normalStat._fHealHPRate; }
    float GetRelicDecreasedHPRate() const;
    float GetRelicAtkRange() const { return _normalStat._fFireRange + _fVeteranSniper; }
    float GetDamage_Body() const;
    float GetDamage_Bullet() const;
    float GetDamage() const { return GetDamage_Body(); }
    float GetEnemyDamage(Enemy* enemy) const;
    float GetEnemyDamage() const;

    void SetBuff_Atk(float v) { _buffStat._fAtkRate += v; }
    void SetBuff_Atks(float v) { _buffStat._fAtksRate += v; }
    void SetBuff_DR(float v) { _buffStat._fDRRate += v; }
    void SetBuff_MoveSpeed(float v) { _buffStat._fMoveSpeedRate += v; }

    // Hooks.
    void WhenPlayerFire();
    void WhenEnemyHit(Enemy* enemy, Bullet_Player_Parent* bullet, SpecialState* special);
    void WhenEnemyHit(Enemy* enemy, Relic* relic, SpecialState* special);
    void WhenEnemyDead(Enemy* enemy);
    void WhenEnemyDeadSkillOrDrone(Enemy* enemy);
    void WhenCiritical();
    void WhenPlayerHit();
    bool WhenPlayerDead();
    void WhenFireSKill();
    void EnterPortal();
    void EnterMap(bool bFirst);
    void WhenMoveNextStage();

    // Pool and reuse gate.
    const RelicPref* FindRelicPref(RelicTemper eTemper) const;
    // A kind without a template gets a plain object of the base class, so its procs still run.
    Relic* CreateRelicClone(RelicTemper eTemper, const RelicPref* pref);
    void CreateRelicClones(int32_t iCount, RelicTemper eTemper);
    Relic* FindRelicPrefClone(RelicTemper eTemper);
    Relic* GetRelic(RelicTemper eTemper);
    bool IsReuseRelic(RelicTemper eTemper, float fTime);
    platform::Routine IEReuseTime(RelicTemper eTemper, float fTime);
    void UseCircle(RelicDataScriptableObject* data, Player* player, bool bEnable);

  private:
    Player* player() const { return _player.get(); }
    RelicDataScriptableObject* Asset(RelicTemper t) { return FindRelicDataScriptObj(t); }
    float V(RelicTemper t, size_t i);
    float R(RelicTemper t, size_t i);
    void ApplyKind(RelicTemper t, bool bDelete, bool bFirst, int32_t n);
    void CardShuffleDraw();
    // The rank-3 bonus kinds: one bonus's step of `amount` on its stat (EVIL_EYE kept within
    // [0, V1]), counted in rank3Applied_ so that what is left goes with the kind's last copy.
    void Rank3Step(RelicTemper eBonus, float amount);
    void Rank3Release();
    void RefreshFireRange();
    void HpRescale(int32_t iOldMax);
    void KillHeal();
    // A heal of the player: its number in the heal colour at the player, and the heal effect
    // when asked; `what` names it in the trace.
    void ShowPlayerHeal(int32_t iHeal, bool bEffect, const char* what);
    bool tracedKillHeal_ = false;
    Relic* TakeProc(RelicTemper t);  // a free object with its asset, or null when gated off
    bool Roll(float p) const;
    int32_t BaseAttack() const;
    // The card-shuffle copy is real only when the draw added one (a kind at its limit adds none).
    bool cardShuffleCopy_ = false;
    // HP is rescaled once per change: nested changes (the card shuffle's draw) leave it to the
    // outermost, against the maximum read before it began; a kind that rescales itself says so.
    int32_t manageDepth_ = 0;
    int32_t manageOldMax_ = 0;
    bool hpRescaled_ = false;
    std::map<RelicTemper, float> rank3Applied_;  // what each rank-3 bonus kind has added so far
    // The drone's attack boost is the sum of both kinds' parts.
    float droneAtkBoost_ = 0;
    float toolboxBoost_ = 0;  // what each rank-3 count kind adds now
};

}  // namespace qm
