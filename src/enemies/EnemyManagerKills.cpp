// EnemyManager: kills by room type, rewards, the room clear, forced deaths, target queries and
// the off-screen indicators.
#include <algorithm>

#include "battle/EpicOptionManager.hpp"
#include "battle/IndicatorManager.hpp"
#include "battle/ItemManager.hpp"
#include "battle/ModeManager.hpp"
#include "battle/Player.hpp"
#include "battle/StageManager.hpp"
#include "battle_ui/UIManager.hpp"
#include "enemies/Enemy.hpp"
#include "enemies/EnemyManager.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "platform/core/Random.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/GameInfoManager.hpp"
#include "progress/SaveDataType.hpp"
#include "progress/SaveLocalData.hpp"

namespace qm {

namespace {

// Null when the account manager or its battle record is absent; KillEnemy then still keeps the
// room's counters and only skips the achievement counts.
SaveLocalData_Battle* RunRecord() {
    GameDataManager* account = GameDataManager::_this.get();
    return account ? account->_saveLocalData_Battle.get() : nullptr;
}

void UseRelicExp(int amount) {
    if (GameInfoManager* info = GameInfoManager::_this.get()) info->UseRelicExp(amount);
}

float DistanceTo(const Enemy* e, const platform::Vector3& pos) {
    return platform::math::Distance(pos, e->transform()->position());
}

// Keeps the candidates within d of pos (d exactly stays).
void KeepWithin(std::vector<Enemy*>& list, const platform::Vector3& pos, float d) {
    std::erase_if(list, [&](Enemy* e) { return DistanceTo(e, pos) > d; });
}

void RemoveListed(std::vector<Enemy*>& list, const std::vector<Enemy*>* excluded) {
    // A null or empty exclusion list leaves the candidates as they are, so callers can pass
    // nullptr for "exclude nobody".
    if (!excluded || excluded->empty()) return;
    std::erase_if(list, [&](Enemy* e) { return std::find(excluded->begin(), excluded->end(), e) != excluded->end(); });
}

// The first candidate, replaced by each later one strictly nearer (or farther).
Enemy* Extreme(const std::vector<Enemy*>& list, const platform::Vector3& pos, bool farthest) {
    // Stays null for an empty list, which is how the queries answer "no target". The first
    // candidate is taken without comparing, so the starting bestD of 0 never takes part; on equal
    // distances the earlier entry of the list wins.
    Enemy* best = nullptr;
    float bestD = 0;
    for (Enemy* e : list) {
        const float d = DistanceTo(e, pos);
        if (!best || (farthest ? d > bestD : d < bestD)) {
            best = e;
            bestD = d;
        }
    }
    return best;
}

// Takes the candidates by value because each pick is erased from them; the caller's list keeps its
// content. Repeated selection puts the nearest first: distances 9, 4 and 6 with iCount 2 give 4,
// then 6.
std::vector<Enemy*> NearestFirst(std::vector<Enemy*> candidates, const platform::Transform* target, int iCount) {
    std::vector<Enemy*> out;
    // Capped by the number of candidates, so iCount 9 with 5 enemies returns 5. The cap also means
    // Extreme gets a non-empty list on each pass, so pick is not null and the erase has an element
    // to remove.
    const int n = std::min(iCount, static_cast<int>(candidates.size()));
    if (n <= 0 || !target) return out;
    for (int i = 0; i < n; ++i) {
        Enemy* pick = Extreme(candidates, target->position(), false);
        out.push_back(pick);
        candidates.erase(std::find(candidates.begin(), candidates.end(), pick));
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] kills
// ---------------------------------------------------------------------------------------------

void EnemyManager::KillEnemy(Enemy* enemy) {
    if (!enemy) return;
    const bool boss = enemy->IsBoss();
    const bool splitOff = enemy->_iSubType == kSubTypeDifferentiation;

    // A summon leaves by lowering its own counter, which takes one off both the remaining and the
    // alive count. It returns early: no achievement, no reward and no replacement.
    if (enemy->_iSubType == kSubTypeSummon) {
        --_iEnemyCount_Summons;
        // A summon can be the last thing to fight in an instant room.
        if (_eStageType == StageType::INSTANT) {
            ShowMonsterCount();
            if (IsClearEnemy()) ClearRoom();
        }
        return;
    }
    // Test mode pays relic experience only and leaves the counters alone, so a kill here neither
    // clears the room nor brings a replacement.
    if (GameDataDefine::_eMode == Mode::TEST_MODE) {
        if (const EnemyData* data = enemy->GetData()) UseRelicExp(data->Coin_Qty);
        return;
    }

    SaveLocalData_Battle* run = RunRecord();
    // Counting comes before the switch below because IsClearEnemy and the all-bosses test read
    // these counters and must already include this death.
    if (_eStageType == StageType::INSTANT || _eStageType == StageType::WAVE) {
        if (splitOff) {
            // Lowering the split-off count has the same effect as raising a kill count. With 5 to
            // create, 1 split-off and 3 kills, 5 + 1 - 3 = 3 remain; the split-off's death makes
            // it 5 + 0 - 3 = 2.
            --_iEnemyCount_Differentiation;
            if (run) ++run->_iKillNormal_Achieve;
        } else if (boss) {
            ++_iEnemyCount_Boss;
            if (run) ++run->_iKillBoss_Achieve;
        } else {
            ++_iEnemyCount_Kill;
            if (run) ++run->_iKillNormal_Achieve;
        }
    } else if (_eStageType == StageType::BOSS) {
        if (splitOff) {
            --_iEnemyCount_Differentiation;
        } else if (boss) {
            ++_iEnemyCount_Boss;
            if (run) ++run->_iKillBoss_Achieve;
        }
    }

    switch (_eStageType) {
        case StageType::INSTANT:
            AcquireReward(enemy);
            // The room clears at zero remaining. Otherwise only the death of one of the room's own
            // enemies calls in the next, and only while the total is not yet created; a
            // split-off's death never does.
            if (IsClearEnemy())
                ClearRoom();
            else if (enemy->_iSubType == kSubTypeRoom && _iEnemyCount < _iEnemyCount_TotalCreate)
                CreateSlime();
            ShowMonsterCount();
            break;
        case StageType::WAVE:
            AcquireReward(enemy);
            break;
        case StageType::BOSS: {
            // The total stands for the number of bosses here. With two bosses the first death
            // gives 1 == 2 and falls through to the end of the method; the second gives 2 == 2 and
            // closes the room.
            const bool allBossesDead = _iEnemyCount_Boss == _iEnemyCount_TotalCreate;
            if (allBossesDead && boss) {
                // Cancelled before the forced deaths, so a replacement still waiting on its delay
                // cannot appear in the finished room.
                CancelInvoke("CreateSlime");
                // The survivors die before the room clears. If one of them is reported back here,
                // it is no boss and stops at the return below, so the closing steps are not
                // repeated.
                DeadEnemyAll();
                AcquireReward(enemy);
                ClearRoom();
                if (UIManager* ui = UIManager::_this.get()) ui->DisableBossHpBar();
                // Called here because the return skips the shared call at the end; a boss kill
                // thus runs it once on either path.
                if (EpicOptionManager* epic = EpicOptionManager::_this.get()) epic->EpicOptionFunc();
                return;
            }
            if (allBossesDead) return;
            if (!boss && enemy->_iSubType == kSubTypeRoom) {
                // While a boss still lives, an ordinary enemy of the room is replaced after the
                // boss room's delay. Nothing is scheduled during DeadEnemyAll, or the replacement
                // would arrive after the sweep.
                if (!IsDeadAllRunning()) Invoke("CreateSlime", _fEnemyCreateTimeBossStage);
                return;
            }
            break;
        }
    }
    if (boss)
        if (EpicOptionManager* epic = EpicOptionManager::_this.get()) epic->EpicOptionFunc();
}

void EnemyManager::ClearRoom() {
    if (_bRoomCleared) return;
    // Set before the stage manager is called, so a kill reported from within StageClearAction
    // cannot clear the room a second time.
    _bRoomCleared = true;
    if (StageManager* stages = StageManager::_this.get()) stages->StageClearAction();
}

void EnemyManager::DeadEnemyAll() {
    // A depth and not a flag: if a death starts another DeadEnemyAll, the inner call's end brings
    // it from 2 to 1 and IsDeadAllRunning stays true until the outer one is done.
    ++_iDeadAllDepth;
    // Deaths may cascade into other entries (summons) and change the list: walk a copy.
    const std::vector<platform::Ref<Enemy>> snapshot = _listInUseEnemy;
    // The state is tested at each enemy's turn, so one that died through an earlier death in this
    // walk is not forced again.
    for (const auto& ref : snapshot)
        if (Enemy* e = ref.get(); e && !e->IsDead() && !e->IsDeathStarted()) e->CompulsionDead();
    --_iDeadAllDepth;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] rewards
// ---------------------------------------------------------------------------------------------

void EnemyManager::AcquireReward(Enemy* enemy) {
    ModeManager* mode = ModeManager::_this.get();
    // The mode manager's stage type takes precedence; the manager's own is used only when there is
    // no mode manager.
    const StageType type = mode ? static_cast<StageType>(mode->_eStageType) : _eStageType;
    if (type == StageType::BOSS) {
        // Nothing is paid yet in a boss room: the enemy is remembered and AcquireReward_LastBoss
        // pays for it later.
        _enemyLastBoss = enemy;
        return;
    }
    GameDataManager* account = GameDataManager::_this.get();
    if (account && account->IsTutorial(TUTORIAL_TYPE::InGame_Portal))
        AcquireReward2(enemy);
    else
        UseRelicExp(10);
}

void EnemyManager::AcquireReward_LastBoss() {
    // The remembered boss is not forgotten after paying, so each call pays again.
    if (Enemy* boss = _enemyLastBoss.get()) AcquireReward2(boss);
}

void EnemyManager::AcquireReward2(Enemy* enemy) {
    const EnemyData* data = enemy ? enemy->GetData() : nullptr;
    if (!data) return;
    GameInfoManager* info = GameInfoManager::_this.get();
    // In challenge mode TIME_ATTACK goes on to the full reward below, GOLD, MAT and EQUIP give
    // experience without drops, and the remaining modes give nothing.
    if (GameDataDefine::_eMode == Mode::CHALLENGE) {
        switch (GameDataDefine::_eChallengeMode) {
            case ChallengeMode::TIME_ATTACK:
                break;
            case ChallengeMode::GOLD:
            case ChallengeMode::MAT:
            case ChallengeMode::EQUIP:
                if (info) {
                    info->UseRelicExp(data->Coin_Qty);
                    info->Useinfo_Exp(data->Coin_Qty);
                }
                return;
            default:
                return;
        }
    }
    if (info) {
        info->UseRelicExp(data->Coin_Qty);
        info->Useinfo_Exp(data->Coin_Qty);
    }
    ItemManager* items = ItemManager::_this.get();
    if (!items) return;
    const platform::Vector3 pos = enemy->transform()->position();
    Player* player = _player.get();
    // Without a player or its targeting object the drops are still created, with a null target.
    platform::GameObject* aim = player ? player->_transTargeting.get() : nullptr;
    platform::Transform* target = aim ? aim->transform() : nullptr;
    items->DropItem(0, data->Coin_Qty, pos, target, "");
    items->DropItem(3, 0, pos, target, "");
    items->DropItem(4, 0, pos, target, "");
    // Outcome 0 is the heal drop; the two weights add up to 1, so a Heal_Chance of 0.2 is passed
    // as 0.2 and 0.8.
    if (static_cast<int>(FunctionManager::Choose({data->Heal_Chance, 1 - data->Heal_Chance})) == 0) {
        const float u = platform::Random::value();
        // Interpolated between the bounds and cut down to a whole number: 50 to 100 with u = 0.337
        // gives 66.85, so 66.
        const int heal = static_cast<int>(static_cast<float>(data->Heal_Min) +
                                          u * static_cast<float>(data->Heal_Max - data->Heal_Min));
        items->DropItem(2, heal, pos, target, "");
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] target queries
// ---------------------------------------------------------------------------------------------

bool EnemyManager::IsInUse(const Enemy* enemy) const {
    if (!enemy) return false;
    const size_t n = _listInUseEnemy.size();
    // The hint may be stale after removals, so its range is checked before the access and the
    // entry must still be this very enemy; otherwise the full scan finds it and renews the hint.
    if (enemy->_iInUseHint < n && _listInUseEnemy[enemy->_iInUseHint].get() == enemy) return true;
    for (size_t i = 0; i < n; ++i)
        if (_listInUseEnemy[i].get() == enemy) {
            enemy->_iInUseHint = i;
            return true;
        }
    return false;
}

std::vector<Enemy*> EnemyManager::GetEnemyList_Enable() const {
    // A new list that belongs to the caller, so later queries do not overwrite it as they do
    // _listQuery.
    std::vector<Enemy*> out;
    out.reserve(_listInUseEnemy.size());
    for (const auto& ref : _listInUseEnemy)
        if (Enemy* e = ref.get(); e && e->IsTargeting()) out.push_back(e);
    return out;
}

Enemy* EnemyManager::GetEnemy_RandomTarget(const platform::Vector3& pos, const std::vector<Enemy*>* listExclusedEnemy,
                                           float fDistance) const {
    std::vector<Enemy*> list = GetEnemyList_Enable();
    // Both filters run only for a positive distance; at 0 or less the draw is from all targetable
    // enemies.
    if (fDistance > 0) {
        KeepWithin(list, pos, fDistance);
        RemoveListed(list, listExclusedEnemy);
    }
    if (list.empty()) return nullptr;
    // Range's upper end has to be exclusive for this index: 4 targets give 0 to 3. The empty case
    // has already returned.
    return list[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(list.size())))];
}

Enemy* EnemyManager::GetEnemy_NearestToTarget(const platform::Transform* transTarget, float fDistance) const {
    if (!transTarget) return nullptr;
    return GetEnemy_NearestToTarget(transTarget->position(), fDistance);
}

void EnemyManager::CollectEnable(std::vector<Enemy*>& out) const {
    // Clearing keeps the capacity, so the list stops allocating once it has grown to the room's
    // size.
    out.clear();
    for (const auto& ref : _listInUseEnemy)
        if (Enemy* e = ref.get(); e && e->IsTargeting()) out.push_back(e);
}

Enemy* EnemyManager::GetEnemy_NearestToTarget(const platform::Vector3& pos,
                                              const std::vector<Enemy*>* listExclusedEnemy, float fDistance) const {
    // The shared list is refilled by each single-answer query; only an enemy pointer leaves the
    // method, never the list.
    std::vector<Enemy*>& list = _listQuery;
    CollectEnable(list);
    if (fDistance > 0) {
        KeepWithin(list, pos, fDistance);
        RemoveListed(list, listExclusedEnemy);
    }
    return Extreme(list, pos, false);
}

Enemy* EnemyManager::GetEnemy_NearestToTarget(const platform::Vector3& pos, float fDistance) const {
    std::vector<Enemy*>& list = _listQuery;
    CollectEnable(list);
    if (fDistance > 0) KeepWithin(list, pos, fDistance);
    return Extreme(list, pos, false);
}

Enemy* EnemyManager::GetEnemy_FarthestToTarget(const platform::Vector3& pos, float fDistance) const {
    std::vector<Enemy*>& list = _listQuery;
    CollectEnable(list);
    if (fDistance > 0) KeepWithin(list, pos, fDistance);
    return Extreme(list, pos, true);
}

std::vector<Enemy*> EnemyManager::GetEnemy_NearestListToTarget(const platform::Transform* transTarget,
                                                               int iCount) const {
    return NearestFirst(GetEnemyList_Enable(), transTarget, iCount);
}

std::vector<Enemy*> EnemyManager::GetEnemy_NearestListToTarget(const platform::Transform* transTarget, int iCount,
                                                               float fDistance) const {
    return GetEnemy_NearestListToTarget(GetEnemyList_Enable(), transTarget, iCount, fDistance);
}

std::vector<Enemy*> EnemyManager::GetEnemy_NearestListToTarget(const std::vector<Enemy*>& listEnemy,
                                                               const platform::Transform* transTarget, int iCount,
                                                               float fDistance) const {
    if (!transTarget) return {};
    // A copy, because nulls and distant enemies are removed from it while the caller's list is
    // const. The nulls must go first, as the distance test reads each enemy's transform.
    std::vector<Enemy*> candidates = listEnemy;
    std::erase(candidates, nullptr);
    // Applied whatever the value, unlike in the single-answer queries: a distance of 0 keeps only
    // enemies exactly at the target's position.
    KeepWithin(candidates, transTarget->position(), fDistance);
    return NearestFirst(std::move(candidates), transTarget, iCount);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] off-screen indicators
// ---------------------------------------------------------------------------------------------

platform::Routine EnemyManager::IEInvisibleCheck() {
    // Kept across the loop's frames, so a frame's check allocates nothing.
    std::vector<Enemy*> list, offScreen;
    while (true) {
        StageManager* stages = StageManager::_this.get();
        IndicatorManager* indicators = IndicatorManager::_this.get();
        // Waits frame by frame until the stage has started; the managers are fetched anew on each
        // pass, so one that appears later is picked up.
        if (!stages || !stages->_bStageStart) {
            co_yield nullptr;
            continue;
        }
        auto cancel = [indicators](int kind) {
            if (indicators) indicators->CancelIndicator(kind);
        };
        // A cleared stage removes both indicators and ends the routine, so it has to be started
        // again for further checks.
        if (stages->IsStageClear()) {
            cancel(3);
            cancel(1);
            co_return;
        }
        list.clear();
        for (const auto& ref : _listInUseEnemy)  // GetEnemyList_Enable
            if (Enemy* e = ref.get(); e && e->IsTargeting()) list.push_back(e);
        if (list.empty()) {
            cancel(3);
            cancel(1);
        } else {
            Player* player = _player.get();
            // Without a player, distances are measured from the world origin.
            const platform::Vector3 from = player ? player->GetMyTransform()->position() : platform::Vector3(0, 0, 0);
            // Handles one group, bosses or the rest. A single visible member cancels the group's
            // indicator; only when all are off screen does it point to the nearest. With members
            // at 12, 8 and 20 the one at 8 is marked.
            auto point = [&](bool bosses, int kind) {
                offScreen.clear();
                for (Enemy* e : list) {
                    if (e->IsBoss() != bosses) continue;
                    if (e->IsVisible()) {
                        cancel(kind);
                        return;
                    }
                    offScreen.push_back(e);
                }
                Enemy* nearest = Extreme(offScreen, from, false);
                if (!nearest)
                    cancel(kind);
                else if (indicators)
                    indicators->SetIndicator(kind, nearest->gameObject());
            };
            // Kind 3 is for bosses and used only in boss rooms; kind 1 follows the other enemies
            // in any room and skips bosses.
            if (_eStageType == StageType::BOSS) point(true, 3);
            point(false, 1);
        }
        co_yield nullptr;
    }
}

}  // namespace qm
