/*
 * Holds the time reward, achievement and season lists of a shared table set, taken over by Init,
 * and finds the time reward row of a level.
 */
#include "foundation/lookups/QuestDataManager.hpp"

#include "foundation/lookups/LookupScan.hpp"
#include "foundation/tables/JsonDataManager.hpp"
#include "foundation/tables/JsonData_Total.hpp"

namespace qm {

int QuestDataManager::ExecutionOrder() const {
    return kTableLookupExecutionOrder;
}

void QuestDataManager::Awake() {
    SetThis();
    Init(JsonDataManager::CurrentTables());
}

void QuestDataManager::Init(std::shared_ptr<const JsonData_Total> tables) {
    tables_ = std::move(tables);
    _listTimeRewardData = tables_->listTimeRewardData;
    // Closed achievements are left out once, here. FindAll deduces its row type from a span and
    // deduction does no conversion, hence the explicit wrapping.
    _listAchievementData = FindAll(std::span<const AchievementData>(tables_->listAchievementData),
                                   [](const AchievementData& r) { return r.Is_Open == 1; });
    _listAchievementRewardData = tables_->listAchievementRewardData;
    _listSeasonData = tables_->listSeasonData;
    _listSeasonRewardData = tables_->listSeasonRewardData;
}

// The level must match exactly: with rows for Lv 1 and 5, level 3 gives null, not the row of 1.
const TimeRewardData* QuestDataManager::GetTimeRewardDataList(int level) const {
    return FindFirst(_listTimeRewardData, [&](const TimeRewardData& r) { return r.Lv == level; });
}

}  // namespace qm
