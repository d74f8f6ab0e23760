/*
 * Answers questions about stages by filtering six table lists on exact column values. Init stores
 * the table set and points the spans at its lists; the queries then only read, so they can be
 * called in any order afterwards. Rooms and placed enemies are found by mode and chapter, with the
 * room number narrowing the match, while waves, instant spawns and boss spawns are found by their
 * Enemy_Set number. Results are pointers to table rows, not copies.
 */
#include "foundation/lookups/StageDataManager.hpp"

#include "foundation/lookups/LookupScan.hpp"
#include "foundation/tables/JsonDataManager.hpp"
#include "foundation/tables/JsonData_Total.hpp"

namespace qm {

int StageDataManager::ExecutionOrder() const {
    return kTableLookupExecutionOrder;
}

void StageDataManager::Awake() {
    SetThis();
    Init(JsonDataManager::CurrentTables());
}

void StageDataManager::Init(std::shared_ptr<const JsonData_Total> tables) {
    // Keeps the rows alive for the spans below and for the pointers the queries return. Calling
    // Init again may release the previous set, so pointers from earlier queries should not be kept
    // across it.
    tables_ = std::move(tables);
    _listStageData = tables_->listStageData;
    _listStageWaveData = tables_->listStageWaveData;
    _listStageInstantData = tables_->listStageInstantData;
    _listStageBossData = tables_->listStageBossData;
    _listStageEnemyMajor = tables_->listStageEnemyMajor;
    _listStageEnemyNormal = tables_->listStageEnemyNormal;
}

// The three numbers are matched as given, with no clamping: chapter 0 finds only rows whose
// Chapter_No is 0. Callers must handle null for a room that has no row.
const StageData* StageDataManager::GetStageData(int chapter, int room, int mode) const {
    return FindFirst(_listStageData, [&](const StageData& r) {
        return r.Mode == mode && r.Chapter_No == chapter && r.Stage_No == room;
    });
}

std::vector<const StageData*> StageDataManager::GetStageDataList(int chapter, int mode) const {
    return FindAll(_listStageData,
                   [&](const StageData& r) { return r.Mode == mode && r.Chapter_No == chapter; });
}

// A wave is identified by set and number together, since different sets can use the same Wave_No.
const StageWaveData* StageDataManager::GetStageWaveData(int set, int wave) const {
    return FindFirst(_listStageWaveData,
                     [&](const StageWaveData& r) { return r.Enemy_Set == set && r.Wave_No == wave; });
}

// Waves come in table order and are not sorted by Wave_No: rows listed as 2, 1 are returned as 2,
// 1.
std::vector<const StageWaveData*> StageDataManager::GetStageWaveDataList(int set) const {
    return FindAll(_listStageWaveData, [&](const StageWaveData& r) { return r.Enemy_Set == set; });
}

const StageInstantData* StageDataManager::GetStageInstantData(int set) const {
    return FindFirst(_listStageInstantData, [&](const StageInstantData& r) { return r.Enemy_Set == set; });
}

const StageBossData* StageDataManager::GetStageBossInstantData(int set) const {
    return FindFirst(_listStageBossData, [&](const StageBossData& r) { return r.Enemy_Set == set; });
}

std::vector<const StageEnemyMajor*> StageDataManager::GetStageEnemyMajorList(int chapter, int room,
                                                                             int mode) const {
    return FindAll(_listStageEnemyMajor, [&](const StageEnemyMajor& r) {
        return r.Mode == mode && r.Chapter_No == chapter && r.Stage_No == room;
    });
}

// Leaving out the room test merges the rows of all rooms, so a caller that needs them apart has to
// read Stage_No from each row.
std::vector<const StageEnemyMajor*> StageDataManager::GetStageEnemyMajorList(int chapter, int mode) const {
    return FindAll(_listStageEnemyMajor,
                   [&](const StageEnemyMajor& r) { return r.Mode == mode && r.Chapter_No == chapter; });
}

std::vector<const StageEnemyNormal*> StageDataManager::GetStageEnemyNormalList(int chapter, int room,
                                                                               int mode) const {
    return FindAll(_listStageEnemyNormal, [&](const StageEnemyNormal& r) {
        return r.Mode == mode && r.Chapter_No == chapter && r.Stage_No == room;
    });
}

// Gives an empty list, not an error, when the chapter has no such rows in that mode.
std::vector<const StageEnemyNormal*> StageDataManager::GetStageEnemyNormalList(int chapter, int mode) const {
    return FindAll(_listStageEnemyNormal,
                   [&](const StageEnemyNormal& r) { return r.Mode == mode && r.Chapter_No == chapter; });
}

}  // namespace qm
