/*
 * Works out achievement and season reward states from the account's saved counters and the quest
 * tables. For an achievement, a saved state entry decides first; without one, the state comes from
 * the list of taken rewards and the goal test. Event achievements have no counter to test, so the
 * overload taking type, chapter and goal writes their state entry when the event happens. For a
 * season tier, the points earned from kills are compared with the tier number, after the lists of
 * taken tiers.
 */
#include "progress/QuestManager.hpp"

#include <algorithm>
#include <string>

#include "foundation/lookups/QuestDataManager.hpp"
#include "foundation/tables/JsonData_Total.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/ServerDataManager.hpp"

namespace qm {

namespace {

template <typename T>
bool Contains(const std::vector<T>& list, T value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The per-chapter entry, or none when the list is shorter than the chapter.
template <typename T>
const T* ChapterEntry(const std::vector<T>& list, int32_t chapter) {
    // Chapters count from 1, so chapter 3 reads index 2. Chapter 0 has to be refused here, as it
    // would pass the size test and then index far out of range.
    if (chapter < 1 || static_cast<std::size_t>(chapter) > list.size()) return nullptr;
    return &list[static_cast<std::size_t>(chapter - 1)];
}

}  // namespace

void QuestManager::Awake() { SetThis(); }

void QuestManager::OnDestroy() {
    ClearThis();
}

bool QuestManager::IsClear_Achievement(const AchievementData& row) const {
    GameDataManager* account = GameDataManager::_this.get();
    if (!account || !account->_saveGameDataAcheivement) return false;
    const SaveGameData_Achievement& a = *account->_saveGameDataAcheivement;
    // Widened to 64 bits so that the multiplication by 60 below cannot overflow.
    const int64_t goal = row.Goal;
    switch (row.Type) {
        case 1: {
            const int32_t* rooms = ChapterEntry(a._listChapterClear_Stage_Achieve, row.Chap);
            return rooms && *rooms >= goal;
        }
        case 2: {
            // A time below 1 means no clear yet.
            const int64_t* t = ChapterEntry(a._listChapterClear_Time_S_Achieve, row.Chap);
            // A Goal of 5 accepts times from 1 to 300.
            return t && *t >= 1 && *t <= goal * 60;
        }
        case 3:
            // Casting the first counter makes the whole sum 64-bit, so three large counts cannot
            // overflow.
            return static_cast<int64_t>(a._iKillCount_Normal_Achieve) + a._iKillCount_Special_Achieve +
                       a._iKillCount_Boss_Achieve >=
                   goal;
        case 4: return a._iKillCount_Boss_Achieve >= goal;
        case 5: return a._iEquipment_ForgeCount >= goal;
        case 6: return a._iEquipment_DismantleCount >= goal;
        case 7: return a._iEquipment_UpgradeCount >= goal;
        case 8: return a._iCharacterLvUpCount >= goal;
        case 9: return a._iShowAdCount >= goal;
        case 11: {
            const int32_t* rooms = ChapterEntry(a._listChapterClear_Stage_Achieve_Hell, row.Chap);
            return rooms && *rooms >= goal;
        }
        case 15: return static_cast<int64_t>(account->GetSaveData_Server_Inven_Char().size()) >= goal;
        case 16: return account->Services().RecommendedPersonCount() >= goal;
        case 17: return a._iTimeAttackClearCount >= goal;
        case 18: return a._iDailyDungeonClearCount >= goal;
        default: return false;
    }
}

// The goal is matched exactly, not as a minimum, so the caller has to pass the very Goal value of
// the row. Other types, and events without a row, change nothing.
void QuestManager::IsClear_Achievement(int32_t iType, int32_t iChapter, int32_t iGoal) {
    if (iType != 10 && iType != 12 && iType != 13 && iType != 14) return;
    GameDataManager* account = GameDataManager::_this.get();
    QuestDataManager* quests = QuestDataManager::_this.get();
    if (!account || !account->_saveGameDataAcheivement || !quests) return;
    const AchievementData* found = nullptr;
    for (const AchievementData* row : quests->GetAchievementDataList())
        if (row && row->Type == iType && row->Chap == iChapter && row->Goal == iGoal) {
            found = row;
            break;
        }
    if (!found) return;
    auto& states = account->_saveGameDataAcheivement->_listAchevementState;
    for (auto& s : states) {
        if (s._iNo != found->No) continue;
        // Only state 0 moves up, so a repeated event cannot make a taken reward claimable again.
        if (s._iState == 0) s._iState = 1;
        return;
    }
    states.push_back(SaveGameData_AchievementState{found->No, 1});
}

// Asking for the state can also write: a saved 2 is turned into 3 and saved on the first call, so
// later calls return 3 without saving again.
int32_t QuestManager::IsQuestClearAndAcquireReward(const AchievementData& row) {
    GameDataManager* account = GameDataManager::_this.get();
    if (!account || !account->_saveGameDataAcheivement) return 0;
    for (auto& s : account->_saveGameDataAcheivement->_listAchevementState) {
        if (s._iNo != row.No) continue;
        if (s._iState == 2) {
            s._iState = 3;
            account->SaveData({SaveDataType::ACHIEVEMENT});
            return 3;
        }
        return s._iState;
    }
    // Reached only when no state entry exists for the row, so the result is worked out afresh and
    // not stored.
    const bool taken = IsReward_Achievement(row);
    const bool met = IsClear_Achievement(row);
    if (taken) return met ? 3 : 2;
    return met ? 1 : 0;
}

bool QuestManager::IsReward_Achievement(const AchievementData& row) const {
    GameDataManager* account = GameDataManager::_this.get();
    if (!account || !account->_saveGameDataAcheivement) return false;
    return Contains(account->_saveGameDataAcheivement->_listAcquiredRewardNo_Achieve, row.No);
}

std::vector<const AchievementData*>& QuestManager::Sort_Goal(std::vector<const AchievementData*>& list) {
    // Entries must not be null, and rows with equal goals may end up in any order, since std::sort
    // is not stable.
    std::sort(list.begin(), list.end(),
              [](const AchievementData* a, const AchievementData* b) { return a->Goal > b->Goal; });
    return list;
}

int32_t QuestManager::GetSeasonPoint(int32_t iType) const {
    GameDataManager* account = GameDataManager::_this.get();
    ServerDataManager* store = ServerDataManager::_this.get();
    QuestDataManager* quests = QuestDataManager::_this.get();
    if (!account || !store || !quests) return 0;
    // Stays 0 without season data or for a kind other than 1 and 2. Boss kills count towards both
    // kinds.
    int64_t kills = 0;
    if (const auto& season = account->_saveGameDataQuestSeason) {
        if (iType == 2) kills = season->_iKillCount_Boss_Season;
        if (iType == 1)
            kills = static_cast<int64_t>(season->_iKillCount_Normal_Season) + season->_iKillCount_Boss_Season +
                    season->_iKillCount_Special_Season;
    }
    const ConfigData* row = store->FindConfigData(ConfigDataType::SEASON_PACK);
    if (!row) return 0;
    int32_t points = 0;
    // Each row of the current season's group whose goal is reached gives one point: with goals 10,
    // 50 and 100, 60 kills give 2 points.
    for (const SeasonData& s : quests->GetSeasonDataList())
        if (std::to_string(s.Group) == row->_strValue2 && s.Type == iType && s.Goal <= kills) ++points;
    return points;
}

int32_t QuestManager::GetSeasonRewardState(const SeasonRewardData& row) const {
    GameDataManager* account = GameDataManager::_this.get();
    const auto season = account ? account->_saveGameDataQuestSeason : nullptr;
    // Each pass type has its own list of taken tiers, so claiming a tier in one leaves it open in
    // the other.
    if (row.Pass_Type == 0) {
        if (season && Contains(season->_listAcquireRewardTier_Free_Season, row.Tier)) return 0;
    } else if (row.Pass_Type == 1) {
        if (season && Contains(season->_listAcquireRewardTier_Battle_Season, row.Tier)) return 0;
    } else {
        return 2;
    }
    // The tier number is also its price in points: tier 5 is claimable with 3 points of kind 1 and
    // 2 of kind 2, but not with 4 in all.
    const int32_t points = GetSeasonPoint(1) + GetSeasonPoint(2);
    return points < row.Tier ? 2 : 1;
}

}  // namespace qm
