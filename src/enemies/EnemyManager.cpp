// EnemyManager: pools, room start, creation, placement and scaling.
#include "enemies/EnemyManager.hpp"

#include <algorithm>

#include "battle/Player.hpp"
#include "battle/Stage.hpp"
#include "battle/StageManager.hpp"
#include "battle/Stage_Centor.hpp"
#include "battle_ui/UIManager.hpp"
#include "enemies/Enemy.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/lookups/PlayerDataManager.hpp"
#include "foundation/lookups/StageDataManager.hpp"
#include "foundation/tables/CharacterRows.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Saturate.hpp"
#include "platform/core/World.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/SaveGameData.hpp"
#include "progress/SaveLocalData.hpp"

namespace qm {

EnemyManager::EnemyManager() {
    // The name leads to the wrapper, since CreateSlime itself is overloaded and returns a pointer.
    RegisterMethod("CreateSlime", &EnemyManager::CreateSlimeByName);
    RegisterRoutine("IEInvisibleCheck", &EnemyManager::IEInvisibleCheck);
}

EnemyManager::~EnemyManager() = default;

void EnemyManager::Awake() {
    _this = this;
}

void EnemyManager::OnDestroy() {
    // Clears the shared pointer only while it still names this object, so a manager that has since
    // taken over in Awake stays reachable.
    if (_this.get() == this) _this.reset();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] battle and rooms
// ---------------------------------------------------------------------------------------------

void EnemyManager::Init(int iChapterNo, Player* player) {
    _player = player;
    _iChapterNo = iChapterNo;
    _listMajor.clear();
    _listNormal.clear();
    const int mode = GameDataDefine::GetModeNo();
    if (StageDataManager* stages = StageDataManager::_this.get()) {
        // Rows are copied by value, so the lists don't depend on the lifetime of the table's own
        // rows.
        for (const StageEnemyMajor* row : stages->GetStageEnemyMajorList(iChapterNo, mode)) _listMajor.push_back(*row);
        for (const StageEnemyNormal* row : stages->GetStageEnemyNormalList(iChapterNo, mode))
            _listNormal.push_back(*row);
    }
    // Major rows go first. A number found in both lists therefore gets one copy, because
    // PoolTemplate skips a number it already knows; a normal-only number gets five.
    for (const auto& row : _listMajor) PoolTemplate(row.Monster_No, 1);
    for (const auto& row : _listNormal) PoolTemplate(row.Enemy_No, 5);
}

// Registers the template of an enemy number and fills the waiting list with inactive copies. A
// known number returns early, so repeated rows, or another Init with the same enemies, add no
// copies.
void EnemyManager::PoolTemplate(int iEnemyNo, int iCopies) {
    for (const auto& pref : _listEnemyPref)
        if (pref._iEnemyNo == iEnemyNo) return;
    EnemyDataManager* data = EnemyDataManager::_this.get();
    const EnemyPref* pref = data ? data->GetEnemyPref(iEnemyNo) : nullptr;
    if (!pref) {
        platform::LogError("EnemyManager: no object template for enemy {}", iEnemyNo);
        return;
    }
    _listEnemyPref.push_back(*pref);
    for (int i = 0; i < iCopies; ++i)
        if (Enemy* copy = NewCopy(iEnemyNo)) _listWaitingEnemy.emplace_back(copy);
}

// Makes one inactive instance under this manager's transform and leaves it to the caller to put in
// a list. It returns null when the template is missing or has no Enemy component; in the second
// case the stray object is destroyed first.
Enemy* EnemyManager::NewCopy(int iEnemyNo) {
    const EnemyPref* pref = nullptr;
    for (const auto& p : _listEnemyPref)
        if (p._iEnemyNo == iEnemyNo) pref = &p;
    // Falls back to the data manager for a number that was not pooled in Init, so an enemy outside
    // the chapter's rows can still be made.
    if (!pref)
        if (EnemyDataManager* data = EnemyDataManager::_this.get()) pref = data->GetEnemyPref(iEnemyNo);
    if (!pref) {
        platform::LogError("EnemyManager: enemy {} has no object template", iEnemyNo);
        return nullptr;
    }
    platform::GameObject* go = world().Instantiate(pref->_strTemplate, transform());
    Enemy* enemy = go ? go->GetComponent<Enemy>() : nullptr;
    if (!enemy) {
        platform::LogError("EnemyManager: template \"{}\" makes no enemy", pref->_strTemplate);
        if (go) world().DestroyImmediate(go);
        return nullptr;
    }
    // FindEnemyClone accepts only inactive objects, so a fresh copy has to be switched off before
    // it joins the waiting list.
    go->SetActive(false);
    return enemy;
}

// Resets the per-room state. Any total given through SetBossStage is zeroed here too, so that call
// has to come after this one. The creation count must restart at 0 because CreateSlime derives the
// place of the next enemy from it.
void EnemyManager::StartStage(int iStageNo, int /*iEnemySet*/, int iStageType) {
    // Ends the previous room's routines, so the visibility check started below does not run twice.
    StopAllCoroutines();
    _eStageType = static_cast<StageType>(iStageType);
    _iStageNo = iStageNo;
    _iEnemyCount = 0;
    _iEnemyCount_Kill = 0;
    _iEnemyCount_Boss = 0;
    _iEnemyCount_Summons = 0;
    _iEnemyCount_Differentiation = 0;
    _iEnemyCount_TotalCreate = 0;
    _bRoomCleared = false;
    StartCoroutine("IEInvisibleCheck");
}

void EnemyManager::SetBossStage(int iEnemyCount, float fCreateTime) {
    _iEnemyCount_TotalCreate = iEnemyCount;
    _fEnemyCreateTimeBossStage = fCreateTime;
}

int EnemyManager::GetCurrentRemainEnemyCount() const {
    // Counts from the planned total, while GetCurrentEnemyCount counts from the enemies created so
    // far. With 10 planned, 4 created, 1 summon, 2 kills and the other counters at 0, this gives
    // 10 + 1 - 2 = 9 and the other 4 + 1 - 2 = 3.
    return _iEnemyCount_TotalCreate + _iEnemyCount_Summons + _iEnemyCount_Differentiation - _iEnemyCount_Kill -
           _iEnemyCount_Boss;
}

int EnemyManager::GetCurrentEnemyCount() const {
    return _iEnemyCount + _iEnemyCount_Summons + _iEnemyCount_Differentiation - _iEnemyCount_Kill - _iEnemyCount_Boss;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] pools
// ---------------------------------------------------------------------------------------------

Enemy* EnemyManager::FindEnemyClone(int iEnemyNo) {
    Enemy* enemy = nullptr;
    for (auto it = _listWaitingEnemy.begin(); it != _listWaitingEnemy.end(); ++it) {
        Enemy* e = it->get();
        // A waiting enemy that is still active is passed over, as is a reference whose object is
        // gone. If nothing fits, a new copy is made, so the pool grows on demand.
        if (e && e->_iEnemyNo == iEnemyNo && !e->gameObject()->activeSelf()) {
            enemy = e;
            e->transform()->SetLocalPosition({0, 0, 0});
            // The erase invalidates the iterator, so the loop must end right after it.
            _listWaitingEnemy.erase(it);
            break;
        }
    }
    if (!enemy) enemy = NewCopy(iEnemyNo);
    if (!enemy) return nullptr;
    _listInUseEnemy.emplace_back(enemy);

    if (GameDataManager* account = GameDataManager::_this.get()) {
        const auto& progress = account->_saveGameDataProgress;
        // A number the account's log book lacks is noted in the current run's list, once per run
        // list however often the enemy is taken. Without account data or a run, nothing is noted.
        const bool inBook = progress && std::any_of(progress->_listSlimeLogBook.begin(), progress->_listSlimeLogBook.end(),
                                                    [&](const SaveGameData_Log_Book& b) { return b._iNo == iEnemyNo; });
        if (auto& run = account->_saveLocalData_Battle; run && !inBook) {
            auto& met = run->_listUnlockSlimeNo;
            if (std::find(met.begin(), met.end(), iEnemyNo) == met.end()) met.push_back(iEnemyNo);
        }
    }
    return enemy;
}

void EnemyManager::ReturnPool(Enemy* enemy) {
    if (!enemy) return;
    platform::Ref<Enemy> ref(enemy);
    // A repeated return must not add a second entry, or two later spawns could be given the same
    // instance.
    if (std::find(_listWaitingEnemy.begin(), _listWaitingEnemy.end(), ref) == _listWaitingEnemy.end())
        _listWaitingEnemy.push_back(ref);
    std::erase(_listInUseEnemy, ref);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] scaling
// ---------------------------------------------------------------------------------------------

std::shared_ptr<EnemyData> EnemyManager::UpdateEnemyData(int iEnemyNo, Enemy* enemy) const {
    EnemyDataManager* data = EnemyDataManager::_this.get();
    const EnemyData* origin = data ? data->GetEnemyDataOrigin(iEnemyNo) : nullptr;
    if (!origin) return nullptr;
    // Reuses the enemy's own record if it has one and clones the table row otherwise. The scaled
    // fields are recomputed from the origin row, not from the record, so bonuses don't pile up
    // over pooled lives.
    std::shared_ptr<EnemyData> record = enemy ? enemy->_clEnemyData : nullptr;
    if (!record) record = std::make_shared<EnemyData>(origin->Clone());

    // Heal-drop bonus of the account's talent at index 7 (talent row Order 8).
    float level = 0;
    float value = 0;
    if (GameDataManager* account = GameDataManager::_this.get()) {
        const auto& levels = account->_inGameDataUserLevel._listCommonStatLv;
        if (levels.size() > 7) level = static_cast<float>(levels[7]);
    }
    if (PlayerDataManager* players = PlayerDataManager::_this.get())
        for (const CharacterTalentData& t : players->_listPlayerCommonStatData)
            if (t.Order == 8) {
                value = t.Effect_Value;
                break;
            }
    // With a talent level of 3 and an effect value of 0.1, the chance is multiplied by 1.3. If the
    // level or the talent row is not found, the factor stays 1.
    record->Heal_Chance = origin->Heal_Chance * (1 + level * value);

    const ChapterData* chapter = nullptr;
    if (GameDataManager* account = GameDataManager::_this.get())
        chapter = account->GetChapterData(_iChapterNo, GameDataDefine::GetModeNo());
    if (!chapter) {
        record->At = origin->At;
        record->HP = origin->HP;
        return record;
    }
    // Room numbers start at 1, so the first room adds nothing to the attack. For AtStageCoe 0.1 in
    // room 6, s is 0.5; a base attack of 10 with AtChaptCoe 2 then becomes 20 * 1.5 = 30.
    const float s = chapter->AtStageCoe * static_cast<float>(_iStageNo - 1);
    // The table's factors are held to what an integer stat can take (a factor of 1e30 gives the limit).
    record->At = platform::SaturateInt(
        static_cast<double>((chapter->AtChaptCoe * static_cast<float>(origin->At)) * (s + 1)));
    // The HP term takes the attack stage term s, not HPStageCoe x (room - 1): the balance reads it so.
    record->HP = platform::SaturateInt(static_cast<double>((1 + (s - 1) * chapter->HPStageCoe) *
                                                           (chapter->HPChaptCoe * static_cast<float>(origin->HP))));
    return record;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] creation
// ---------------------------------------------------------------------------------------------

Enemy* EnemyManager::TakeForSpawn(int iEnemyNo, int iLocator, int iRewardSet) {
    Enemy* enemy = FindEnemyClone(iEnemyNo);
    if (!enemy) return nullptr;
    // The object is activated before the callers place and initialise it; the steps after this one
    // work on an active enemy.
    enemy->gameObject()->SetActive(true);
    enemy->_iLocator = iLocator;
    enemy->_iRewardSet = iRewardSet;
    return enemy;
}

bool EnemyManager::PlaceAtSpawnCentre(Enemy* enemy, int iSpawnType) {
    StageManager* stages = StageManager::_this.get();
    Stage* room = stages ? stages->_scrCurrentMap.get() : nullptr;
    Stage_Centor* centre = room ? room->GetStageCentor(iSpawnType) : nullptr;
    platform::Vector3 pos{0, 0, 0};
    if (centre) {
        const platform::Vector3 u = platform::Random::insideUnitSphere();
        const float r = centre->GetSpawnRadius();
        // The vertical part of the random point is dropped, so the enemy lands at the centre's
        // height. For u = (0.5, 0.9, -0.2) and a radius of 4 the offset is (2, 0, -0.8). Without a
        // centre the position stays at the world origin and the result is false.
        pos = centre->GetPosition() + platform::Vector3(u.x * r, 0, u.z * r);
    } else {
        platform::LogWarning("EnemyManager: the room has no spawn centre of type {}", iSpawnType);
    }
    enemy->InitNavi(pos);
    return centre != nullptr;
}

void EnemyManager::InitEnemy(Enemy* enemy, int iSubType, std::shared_ptr<EnemyData> data) {
    // Enemies keep the callbacks of their first Init for all lives, so these hold a checked
    // reference instead of a raw this; once the manager is gone they do nothing.
    platform::Ref<EnemyManager> self(this);
    enemy->Init(
        iSubType, std::move(data), _player.get(),
        [self](Enemy* e) {
            if (EnemyManager* m = self.get()) m->KillEnemy(e);
        },
        [self](Enemy* e) {
            if (EnemyManager* m = self.get()) m->ReturnPool(e);
        });
}

Enemy* EnemyManager::MonsterCreate(int iEnemyNo, int iMonsterType, int iRewardSet) {
    Enemy* enemy = TakeForSpawn(iEnemyNo, iMonsterType, iRewardSet);
    if (!enemy) return nullptr;
    std::shared_ptr<EnemyData> record = UpdateEnemyData(iEnemyNo, enemy);
    // A boss uses spawn centre type 2, an enemy with Move_Type 3 uses type 1, and the rest use
    // type 0. The record is null when the number has no table row, hence the test.
    const int spawnType = iMonsterType == 1 ? 2 : (record && record->Move_Type == 3 ? 1 : 0);
    PlaceAtSpawnCentre(enemy, spawnType);
    InitEnemy(enemy, kSubTypeRoom, record);
    // Raised only after a successful creation, so a failed one leaves the same place to be filled
    // by the next call.
    ++_iEnemyCount;
    PlayEnemyGenSound(std::string(ToString(enemy->_genSound)), enemy->transform()->position());
    return enemy;
}

Enemy* EnemyManager::CreateSlime() {
    if (IsDeadAllRunning()) return nullptr;
    for (const auto& row : _listMajor)
        if (row.Stage_No == _iStageNo && row.Gen_Order == _iEnemyCount + 1)
            return MonsterCreate(row.Monster_No, row.Locator, row.Reward_Set);

    std::vector<const StageEnemyNormal*> rows;
    std::vector<float> weights;
    for (const auto& row : _listNormal)
        if (row.Stage_No == _iStageNo) {
            // Rows and weights are filled in step, so the index chosen from the weights is also
            // the index of the row.
            rows.push_back(&row);
            weights.push_back(row.Gen_Rate);
        }
    if (rows.empty()) {
        platform::LogError("EnemyManager: room {} of chapter {} has no enemy for place {}", _iStageNo, _iChapterNo,
                           _iEnemyCount + 1);
        return nullptr;
    }
    const auto i = static_cast<std::size_t>(FunctionManager::Choose(weights));
    // The index is clamped to the last row, so an out-of-range choice cannot read past the list.
    return MonsterCreate(rows[std::min(i, rows.size() - 1)]->Enemy_No, 0, 0);
}

void EnemyManager::CreateSlimeByName() {
    CreateSlime();
}

Enemy* EnemyManager::CreateEnemy_Summons(int iEnemyNo, const platform::Vector3& pos, Enemy* enemyParent) {
    // A summon is refused once no enemy remains to be beaten, so it cannot raise the count of a
    // finished room again. CreateEnemy_Differentiation has no such test and can still add enemies
    // at a remaining count of 0.
    if (IsDeadAllRunning() || GetCurrentRemainEnemyCount() == 0) return nullptr;
    Enemy* enemy = TakeForSpawn(iEnemyNo, 0, 0);
    if (!enemy) return nullptr;
    if (enemyParent) enemy->SetParentEnemy(enemyParent);
    enemy->transform()->SetPosition(pos);
    enemy->InitNavi(pos + platform::Vector3(0, 0.1f, 0));
    InitEnemy(enemy, kSubTypeSummon, UpdateEnemyData(iEnemyNo, enemy));
    ++_iEnemyCount_Summons;
    // Shown after the counter is raised, since the display reads the remaining count, which
    // includes summons.
    ShowMonsterCount();
    PlayEnemyGenSound(std::string(ToString(enemy->_genSound)), pos);
    return enemy;
}

Enemy* EnemyManager::CreateEnemy_Differentiation(int iEnemyNo, const platform::Vector3& pos) {
    if (IsDeadAllRunning()) return nullptr;
    Enemy* enemy = TakeForSpawn(iEnemyNo, 0, 0);
    if (!enemy) return nullptr;
    enemy->InitNavi(pos + platform::Vector3(0, 0.1f, 0));
    InitEnemy(enemy, kSubTypeDifferentiation, UpdateEnemyData(iEnemyNo, enemy));
    ++_iEnemyCount_Differentiation;
    ShowMonsterCount();
    PlayEnemyGenSound(std::string(ToString(enemy->_genSound)), pos);
    return enemy;
}

// Creates an enemy with the given HP and attack in place of the chapter scaling. Other fields come
// from the instance's earlier record, else from a clone of the table row, else from defaults. A
// later spawn through UpdateEnemyData overwrites both values again if the number has a table row.
Enemy* EnemyManager::CreateSlime(int iNo, int iHp, int iAtk) {
    Enemy* enemy = TakeForSpawn(iNo, 0, 0);
    if (!enemy) return nullptr;
    std::shared_ptr<EnemyData> record = enemy->_clEnemyData;
    if (!record)
        if (EnemyDataManager* data = EnemyDataManager::_this.get())
            if (auto clone = data->GetEnemyDataClone(iNo)) record = std::make_shared<EnemyData>(*clone);
    if (!record) record = std::make_shared<EnemyData>();
    record->At = iAtk;
    record->HP = iHp;
    PlaceAtSpawnCentre(enemy, record->Move_Type == 3 ? 1 : 0);
    InitEnemy(enemy, kSubTypeRoom, record);
    // Counts as a room enemy, so it also moves on the place that the parameterless CreateSlime
    // fills next.
    ++_iEnemyCount;
    PlayEnemyGenSound(std::string(ToString(enemy->_genSound)), enemy->transform()->position());
    return enemy;
}

void EnemyManager::PlayEnemyGenSound(const std::string& strSoundName, const platform::Vector3& pos) const {
    if (AudioManager* audio = AudioManager::_this.get()) audio->PlaySFX3D(strSoundName, pos);
}

void EnemyManager::ShowMonsterCount() const {
    if (UIManager* ui = UIManager::_this.get()) ui->SetMonsterCount(GetCurrentRemainEnemyCount());
}

}  // namespace qm
