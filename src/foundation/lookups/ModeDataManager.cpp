/*
 * Answers queries on time attack and daily dungeon rows by scanning views into one shared table
 * set. Awake passes the current set to Init, which has to run first, since until then the views
 * are empty and the lookups find nothing. Results are pointers to rows of that set, not copies, so
 * they last only as long as the set does. The relic lookups come in pairs: the short form reads
 * the run facts at the moment of the call and forwards to the form that filters.
 */
#include "foundation/lookups/ModeDataManager.hpp"

#include <algorithm>

#include "foundation/lookups/LookupContext.hpp"
#include "foundation/lookups/LookupScan.hpp"
#include "foundation/tables/JsonDataManager.hpp"
#include "foundation/tables/JsonData_Total.hpp"

namespace qm {

int ModeDataManager::ExecutionOrder() const {
    return kTableLookupExecutionOrder;
}

// The set that is current at this moment is kept; a set that becomes current later is not seen
// until Init runs again.
void ModeDataManager::Awake() {
    SetThis();
    Init(JsonDataManager::CurrentTables());
}

// The set must not be null. Holding it in tables_ keeps the rows alive, because the lists assigned
// below own nothing.
void ModeDataManager::Init(std::shared_ptr<const JsonData_Total> tables) {
    tables_ = std::move(tables);
    _listTimeAttackGradeData = tables_->listTimeAttackGradeData;
    _listTimeAttackRelicData = tables_->listTimeAttackRelicData;
    _listTimeAttackRewardData = tables_->listTimeAttackRewardData;
    _listDailyRelicData = tables_->listDailyDungeonRelicData;
    _listDailyDungeonRewardData = tables_->listDailyDungeonRewardData;
}

std::vector<const TimeAttackRewardData*> ModeDataManager::GetTimeAttackRewardData(int difficulty, int stage,
                                                                                  int grade) const {
    return FindAll(_listTimeAttackRewardData, [&](const TimeAttackRewardData& r) {
        return r.Chapter_No == difficulty && r.Stage_No == stage && r.grade == grade;
    });
}

const TimeAttackGradeData* ModeDataManager::GetTimeAttackGradeData(int difficulty, int stage,
                                                                   int grade) const {
    return FindFirst(_listTimeAttackGradeData, [&](const TimeAttackGradeData& r) {
        return r.Chapter_No == difficulty && r.Stage_No == stage && r.Grade == grade;
    });
}

// With Times 60, 90 and 120, a clear in 59.5 seconds gets the row of 60, one in exactly 60 gets
// the row of 90 because the comparison is strict, and one in 120 gets null.
const TimeAttackGradeData* ModeDataManager::GetTimeAttackGradeData(int difficulty, int stage,
                                                                   float seconds) const {
    // A copy is sorted, so the table keeps its order.
    auto rows = FindAll(_listTimeAttackGradeData, [&](const TimeAttackGradeData& r) {
        return r.Chapter_No == difficulty && r.Stage_No == stage;
    });
    // The early return below relies on this order: the first Time above the seconds is then also
    // the smallest one. Between rows of equal Time the choice is unspecified.
    std::sort(rows.begin(), rows.end(),
              [](const TimeAttackGradeData* a, const TimeAttackGradeData* b) { return a->Time < b->Time; });
    for (const TimeAttackGradeData* row : rows)
        if (static_cast<float>(row->Time) > seconds) return row;
    return nullptr;
}

std::vector<const TimeAttackAndDailyRelicData*> ModeDataManager::GetTimeAttackRelicData(
    int finalChapter, int difficulty) const {
    return GetTimeAttackRelicData(finalChapter, difficulty, RunFacts::Current());
}

std::vector<const TimeAttackAndDailyRelicData*> ModeDataManager::GetTimeAttackRelicData(
    int finalChapter, int difficulty, const RunFacts& facts) const {
    // Of the facts only droneEquipped counts here; a used-up one-shot relic stays in the list.
    return FindAll(_listTimeAttackRelicData, [&](const TimeAttackAndDailyRelicData& r) {
        return r.Unlock_Chapter <= finalChapter && r.Chapter_No == difficulty &&
               (facts.droneEquipped || r.Relic_Type != kDroneRelicType);
    });
}

std::vector<const DailyDungeonRewardData*> ModeDataManager::GetDailyRewardData(int mode,
                                                                               int difficulty) const {
    // In this table the difficulty is matched against Stage_No, whereas the daily relic rows hold
    // it in Chapter_No.
    return FindAll(_listDailyDungeonRewardData, [&](const DailyDungeonRewardData& r) {
        return r.Mode == mode && r.Stage_No == difficulty;
    });
}

std::vector<const TimeAttackAndDailyRelicData*> ModeDataManager::GetDailyRelicData(int finalChapter, int mode,
                                                                                   int difficulty) const {
    return GetDailyRelicData(finalChapter, mode, difficulty, RunFacts::Current());
}

std::vector<const TimeAttackAndDailyRelicData*> ModeDataManager::GetDailyRelicData(
    int finalChapter, int mode, int difficulty, const RunFacts& facts) const {
    // Unlock_Chapter is a threshold, while Mode and Chapter_No must match exactly. With
    // finalChapter 3, a row unlocked at 2 passes and one unlocked at 4 is dropped.
    return FindAll(_listDailyRelicData, [&](const TimeAttackAndDailyRelicData& r) {
        return r.Unlock_Chapter <= finalChapter && r.Mode == mode && r.Chapter_No == difficulty &&
               (facts.droneEquipped || r.Relic_Type != kDroneRelicType);
    });
}

}  // namespace qm
