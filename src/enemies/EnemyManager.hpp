#pragma once
// Seam until the enemy core is built: spawns plain enemies by the room's spawn rows at the
// room's spawn points, counts kills by room type and clears instant and boss rooms.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/BattleSeam.hpp"
#include "enemies/Enemy.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class Player;

class EnemyManager : public platform::Component {
  public:
    QM_SINGLE_INSTANCE(EnemyManager)
    std::vector<platform::Ref<Enemy>> _listInUseEnemy;
    int32_t _iEnemyCount_TotalCreate = 0;
    int32_t _iEnemyCount_Create = 0;
    int32_t _iEnemyCount_Kill = 0;
    int32_t _iEnemyCount_KillBoss = 0;
    int32_t _iEnemyCount_Summon = 0;
    int32_t _iEnemyCount_Split = 0;
    int32_t _iChapterNo = 0;
    int32_t _iStageNo = 0;
    int32_t _iStageType = 0;
    float _fBossCreateTime = 0;
    platform::Ref<Enemy> _lastBoss;

    EnemyManager() { RegisterMethod("CreateSlime", &EnemyManager::CreateSlimeByName); }

    void Init(int32_t iChapterNo, Player* /*player*/) { _iChapterNo = iChapterNo; }
    void StartStage(int32_t iStageNo, int32_t /*iEnemySet*/, int32_t iStageType) {
        StopAllCoroutines();
        CancelInvoke();
        _iStageNo = iStageNo;
        _iStageType = iStageType;
        _iEnemyCount_Create = _iEnemyCount_Kill = _iEnemyCount_KillBoss = 0;
        _iEnemyCount_Summon = _iEnemyCount_Split = _iEnemyCount_TotalCreate = 0;
        _listInUseEnemy.clear();
        _lastBoss.reset();
    }
    Enemy* CreateSlime();
    int32_t GetCreatedEnemyCount() const { return _iEnemyCount_Create; }
    int32_t GetCurrentRemainEnemyCount() const {
        return _iEnemyCount_TotalCreate + _iEnemyCount_Summon + _iEnemyCount_Split - _iEnemyCount_Kill -
               _iEnemyCount_KillBoss;
    }
    bool IsClearEnemy() const { return GetCurrentRemainEnemyCount() == 0; }
    bool IsEnemyInTheMap() const {
        return _iEnemyCount_Create + _iEnemyCount_Summon + _iEnemyCount_Split >
               _iEnemyCount_Kill + _iEnemyCount_KillBoss;
    }
    std::vector<Enemy*> GetEnemyList_Enable() const {
        std::vector<Enemy*> out;
        for (const auto& e : _listInUseEnemy)
            if (e && !e->IsDead() && e->gameObject()->activeInHierarchy()) out.push_back(e.get());
        return out;
    }
    void SetBossStage(int32_t iEnemyCount, float fCreateTime) {
        _iEnemyCount_TotalCreate = iEnemyCount;
        _fBossCreateTime = fCreateTime;
    }
    void KillEnemy(Enemy* enemy);
    // Relic and account experience of the enemy's coins, then its gold drop (not in daily
    // dungeons).
    void AcquireReward2(Enemy* enemy);
    void AcquireReward_LastBoss() {
        if (_lastBoss) AcquireReward2(_lastBoss.get());
    }
    void DeadEnemyAll() {
        CancelInvoke();
        for (auto& e : _listInUseEnemy)
            if (e) e->DeadNoReward();
    }

  private:
    void CreateSlimeByName() { CreateSlime(); }
};

}  // namespace qm

#include <algorithm>

#include "battle/ItemManager.hpp"
#include "battle/Stage.hpp"
#include "battle/StageManager.hpp"
#include "battle/Stage_Centor.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/lookups/EnemyDataManager.hpp"
#include "foundation/lookups/StageDataManager.hpp"
#include "foundation/tables/StageRows.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/GameInfoManager.hpp"

namespace qm {

inline void Enemy::Dead() {
    _eEnemyState = EnemyState::DEAD;
    gameObject()->SetActive(false);
    if (EnemyManager::_this) EnemyManager::_this->KillEnemy(this);
}

inline Enemy* EnemyManager::CreateSlime() {
    auto* stages = StageDataManager::_this.get();
    auto* sm = StageManager::_this.get();
    if (!stages || !sm || !sm->GetStage()) return nullptr;
    const int32_t mode = GameDataDefine::GetModeNo();
    int32_t monsterNo = 0, locator = 0;
    for (const auto* major : stages->GetStageEnemyMajorList(_iChapterNo, _iStageNo, mode))
        if (major->Gen_Order == _iEnemyCount_Create + 1) {
            monsterNo = major->Monster_No;
            locator = major->Locator;
            break;
        }
    if (monsterNo == 0) {
        auto normals = stages->GetStageEnemyNormalList(_iChapterNo, _iStageNo, mode);
        float sum = 0;
        for (const auto* n : normals) sum += n->Gen_Rate;
        float pick = world().random().Range(0.0f, sum);
        for (const auto* n : normals) {
            monsterNo = n->Enemy_No;
            if ((pick -= n->Gen_Rate) < 0) break;
        }
    }
    const EnemyData* row =
        EnemyDataManager::_this ? EnemyDataManager::_this->GetEnemyDataOrigin(monsterNo) : nullptr;
    const int32_t spawnType = locator == 1 ? 2 : (row && row->Move_Type == 3 ? 1 : 0);
    platform::Vector3 pos = sm->GetStage()->GetMapCenterPos();
    if (Stage_Centor* point = sm->GetStage()->GetStageCentor(spawnType)) {
        const float r = point->GetSpawnRadius();
        pos = point->GetPosition() +
              platform::Vector3(world().random().Range(-r, r), 0, world().random().Range(-r, r)) * 0.7f;
    }
    auto* go = world().CreateObject("Enemy_" + std::to_string(monsterNo), transform());
    go->SetTag("Enemy");
    go->transform()->SetPosition(pos);
    auto* enemy = go->AddComponent<Enemy>();
    enemy->_iMonsterNo = monsterNo;
    enemy->_iLocator = locator;
    enemy->_iHp = enemy->_iHpMax = row && row->HP > 0 ? static_cast<int32_t>(row->HP) : 100;
    _listInUseEnemy.push_back(enemy);
    ++_iEnemyCount_Create;
    if (auto* gdm = GameDataManager::_this.get(); gdm && gdm->_saveLocalData_Battle) {
        auto& seen = gdm->_saveLocalData_Battle->_listUnlockSlimeNo;
        const auto progress = gdm->GetSaveGameData_Progress();
        const bool inBook =
            progress && std::any_of(progress->_listSlimeLogBook.begin(), progress->_listSlimeLogBook.end(),
                                    [monsterNo](const auto& e) { return e._iNo == monsterNo; });
        if (!inBook && std::find(seen.begin(), seen.end(), monsterNo) == seen.end())
            seen.push_back(monsterNo);
    }
    battle::Trace(world(), "spawn: room " + std::to_string(_iStageNo) + " enemy " +
                               std::to_string(monsterNo) + (locator == 1 ? " (boss)" : "") + " at a type-" +
                               std::to_string(spawnType) + " point, " + std::to_string(_iEnemyCount_Create) +
                               " created");
    return enemy;
}

inline void EnemyManager::AcquireReward2(Enemy* enemy) {
    const EnemyData* row =
        EnemyDataManager::_this ? EnemyDataManager::_this->GetEnemyDataOrigin(enemy->_iMonsterNo) : nullptr;
    const int32_t coins = row ? row->Coin_Qty : 0;
    if (auto* info = GameInfoManager::_this.get()) {
        info->UseRelicExp(coins);
        info->Useinfo_Exp(coins);
    }
    const bool daily = GameDataDefine::_eMode == Mode::CHALLENGE &&
                       GameDataDefine::_eChallengeMode != ChallengeMode::TIME_ATTACK;
    if (!daily && ItemManager::_this)
        ItemManager::_this->DropItem(0, enemy->transform()->position(), enemy->transform()->position(),
                                     coins);
}

inline void EnemyManager::KillEnemy(Enemy* enemy) {
    const bool boss = enemy->_iLocator == 1;
    auto* run = GameDataManager::_this ? GameDataManager::_this->_saveLocalData_Battle.get() : nullptr;
    auto* sm = StageManager::_this.get();
    switch (static_cast<StageType>(_iStageType)) {
        case StageType::BOSS:
            if (boss) {
                ++_iEnemyCount_KillBoss;
                if (run) ++run->_iKillBoss_Achieve;
                if (_iEnemyCount_KillBoss >= _iEnemyCount_TotalCreate) {
                    CancelInvoke();
                    _lastBoss = enemy;
                    for (auto& e : _listInUseEnemy)
                        if (e && e.get() != enemy) e->DeadNoReward();
                    if (sm) sm->StageClearAction();
                }
            } else {
                ++_iEnemyCount_Kill;
                AcquireReward2(enemy);
                Invoke("CreateSlime", _fBossCreateTime);
            }
            break;
        case StageType::INSTANT:
            boss ? ++_iEnemyCount_KillBoss : ++_iEnemyCount_Kill;
            AcquireReward2(enemy);
            if (run) ++(boss ? run->_iKillBoss_Achieve : run->_iKillNormal_Achieve);
            if (IsClearEnemy()) {
                if (sm) sm->StageClearAction();
            } else if (_iEnemyCount_Create < _iEnemyCount_TotalCreate) {
                CreateSlime();
            }
            break;
        default:
            boss ? ++_iEnemyCount_KillBoss : ++_iEnemyCount_Kill;
            AcquireReward2(enemy);
            if (run) ++(boss ? run->_iKillBoss_Achieve : run->_iKillNormal_Achieve);
            break;
    }
}

}  // namespace qm
