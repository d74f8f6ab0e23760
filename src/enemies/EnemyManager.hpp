#pragma once
// EnemyManager: the battle scene's single manager of foes: pools of enemy objects per enemy
// number, the start of a room, the ways of creating an enemy (the room's next one, a summon,
// a split-off, a test spawn), placement at a spawn centre, scaling by chapter, room and
// talent; kills counted by room type, rewards, the room clear, the forced death of all
// enemies, the target queries and the off-screen indicators.
//
// Counters of a room: remaining to fight = total to create + summons + split-offs - kills -
// boss kills; alive among those created = created + summons + split-offs - kills - boss kills.
// A room whose type clears here (INSTANT, BOSS) clears once; an INSTANT room clears when
// nothing is left to fight. Deaths forced by DeadEnemyAll create nothing (no split-off, no
// replacement), so nothing outlives the room.
//
// Index: set-up and rooms; creation and scaling (EnemyManager.cpp); kills, rewards, clear,
// queries and indicators (EnemyManagerKills.cpp).
#include <memory>
#include <string>
#include <vector>

#include "foundation/lookups/EnemyDataManager.hpp"
#include "foundation/tables/StageRows.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class Enemy;
class Player;

class EnemyManager : public platform::Component {
public:
    static inline platform::Ref<EnemyManager> _this;

    // Spawn roles of Enemy::_iSubType.
    static constexpr int kSubTypeRoom = 0;
    static constexpr int kSubTypeSummon = 1;
    static constexpr int kSubTypeDifferentiation = 2;

    std::vector<EnemyPref> _listEnemyPref;  // templates already pooled, one per enemy number
    std::vector<platform::Ref<Enemy>> _listWaitingEnemy;
    std::vector<platform::Ref<Enemy>> _listInUseEnemy;
    platform::Ref<Player> _player;
    std::vector<StageEnemyMajor> _listMajor;
    std::vector<StageEnemyNormal> _listNormal;
    StageType _eStageType = StageType::INSTANT;
    int _iEnemyCount = 0;
    int _iEnemyCount_Kill = 0;
    int _iEnemyCount_Boss = 0;
    int _iEnemyCount_Summons = 0;
    int _iEnemyCount_Differentiation = 0;
    int _iEnemyCount_TotalCreate = 0;
    int _iChapterNo = 0;
    int _iStageNo = 0;
    float _fEnemyCreateTimeBossStage = 0;
    platform::Ref<Enemy> _enemyLastBoss;

    EnemyManager();
    ~EnemyManager() override;

    void Awake() override;
    void OnDestroy() override;

    // ---- battle and rooms
    void Init(int iChapterNo, Player* player);
    void StartStage(int iStageNo, int iEnemySet, int iStageType);

    // ---- creation (null when nothing could be created)
    Enemy* CreateSlime();
    Enemy* MonsterCreate(int iEnemyNo, int iMonsterType, int iRewardSet);
    Enemy* CreateEnemy_Summons(int iEnemyNo, const platform::Vector3& pos, Enemy* enemyParent);
    Enemy* CreateEnemy_Differentiation(int iEnemyNo, const platform::Vector3& pos);
    Enemy* CreateSlime(int iNo, int iHp, int iAtk);
    std::shared_ptr<EnemyData> UpdateEnemyData(int iEnemyNo, Enemy* enemy) const;
    Enemy* FindEnemyClone(int iEnemyNo);
    void PlayEnemyGenSound(const std::string& strSoundName, const platform::Vector3& pos) const;

    // ---- the room spawner's settings and reads
    void SetBossStage(int iEnemyCount, float fCreateTime);
    void SetEnemyTotalCount(int iCount) { _iEnemyCount_TotalCreate = iCount; }
    int GetEnemyTotalCreateCount() const { return _iEnemyCount_TotalCreate; }
    int GetCreatedEnemyCount() const { return _iEnemyCount; }
    int GetCurrentRemainEnemyCount() const;
    int GetCurrentEnemyCount() const;
    bool IsClearEnemy() const { return GetCurrentRemainEnemyCount() == 0; }
    bool IsEnemyInTheMap() const { return GetCurrentEnemyCount() != 0; }

    // ---- deaths
    void KillEnemy(Enemy* enemy);
    void ReturnPool(Enemy* enemy);
    void DeadEnemyAll();
    bool IsDeadAllRunning() const { return _iDeadAllDepth > 0; }

    // ---- rewards
    void AcquireReward(Enemy* enemy);
    void AcquireReward2(Enemy* enemy);
    void AcquireReward_LastBoss();

    // ---- target queries (targetable enemies only, except InUse and the list form)
    std::vector<Enemy*> GetEnemyList_Enable() const;
    const std::vector<platform::Ref<Enemy>>& GetEnemyList_InUse() const { return _listInUseEnemy; }
    // Whether the enemy is in the in-use list: where it was found last is looked at first, so
    // a steady list answers at once.
    bool IsInUse(const Enemy* enemy) const;

private:
    // GetEnemyList_Enable into `out`; the single-answer queries search in _listQuery, kept
    // between calls so they allocate nothing.
    void CollectEnable(std::vector<Enemy*>& out) const;
    mutable std::vector<Enemy*> _listQuery;

public:
    Enemy* GetEnemy_RandomTarget(const platform::Vector3& pos, const std::vector<Enemy*>* listExclusedEnemy,
                                 float fDistance) const;
    Enemy* GetEnemy_NearestToTarget(const platform::Transform* transTarget, float fDistance) const;
    Enemy* GetEnemy_NearestToTarget(const platform::Vector3& pos, const std::vector<Enemy*>* listExclusedEnemy,
                                    float fDistance) const;
    Enemy* GetEnemy_NearestToTarget(const platform::Vector3& pos, float fDistance) const;
    Enemy* GetEnemy_FarthestToTarget(const platform::Vector3& pos, float fDistance) const;
    std::vector<Enemy*> GetEnemy_NearestListToTarget(const platform::Transform* transTarget, int iCount) const;
    std::vector<Enemy*> GetEnemy_NearestListToTarget(const platform::Transform* transTarget, int iCount,
                                                     float fDistance) const;
    std::vector<Enemy*> GetEnemy_NearestListToTarget(const std::vector<Enemy*>& listEnemy,
                                                     const platform::Transform* transTarget, int iCount,
                                                     float fDistance) const;

    // ---- off-screen indicators (an engine routine of the manager)
    platform::Routine IEInvisibleCheck();

private:
    struct Placement;
    Enemy* TakeForSpawn(int iEnemyNo, int iLocator, int iRewardSet);
    bool PlaceAtSpawnCentre(Enemy* enemy, int iSpawnType);
    void InitEnemy(Enemy* enemy, int iSubType, std::shared_ptr<EnemyData> data);
    void PoolTemplate(int iEnemyNo, int iCopies);
    Enemy* NewCopy(int iEnemyNo);
    void ShowMonsterCount() const;
    void CreateSlimeByName();  // the delayed "CreateSlime" of a boss room
    void ClearRoom();

    int _iDeadAllDepth = 0;
    bool _bRoomCleared = false;
};

}  // namespace qm
