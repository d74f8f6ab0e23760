/*
 * Serves enemy rows and prefab entries by enemy number, with linear scans over its own lists.
 * Awake fills the row lists from the current table set through Init.
 */
#include "foundation/lookups/EnemyDataManager.hpp"

#include <algorithm>

#include "foundation/lookups/LookupScan.hpp"
#include "foundation/tables/JsonDataManager.hpp"
#include "foundation/tables/JsonData_Total.hpp"

namespace qm {

EnemyDataManager::EnemyDataManager() = default;
EnemyDataManager::~EnemyDataManager() = default;

int EnemyDataManager::ExecutionOrder() const {
    return kTableLookupExecutionOrder;
}

void EnemyDataManager::Awake() {
    SetThis();
    Init(JsonDataManager::CurrentTables());
}

void EnemyDataManager::Init(std::shared_ptr<JsonData_Total> tables) {
    // The table set is dereferenced right away, so it must not be null.
    tables_ = std::move(tables);
    _listEnemyData = tables_->listEnemyData;
    auto& book = tables_->listSlimeBookData;
    // Sorts through a reference, so the shared table set itself is reordered before the copy is
    // taken. Rows with equal Order may end up either way round.
    std::sort(book.begin(), book.end(),
              [](const SlimeBookData& a, const SlimeBookData& b) { return a.Order < b.Order; });
    _listEnemyLogBookData = book;
}

const EnemyData* EnemyDataManager::GetEnemyDataOrigin(int no) const {
    // The pointer goes into _listEnemyData, which the next Init replaces; GetEnemyDataClone gives
    // a row that outlasts that.
    return FindFirst(_listEnemyData, [&](const EnemyData& r) { return r.No == no; });
}

std::optional<EnemyData> EnemyDataManager::GetEnemyDataClone(int no) const {
    if (const EnemyData* row = GetEnemyDataOrigin(no)) return row->Clone();
    return std::nullopt;
}

const EnemyPref* EnemyDataManager::GetEnemyPref(int no) const {
    for (const auto& pref : _listEnemyPref)
        if (pref._iEnemyNo == no) return &pref;
    return nullptr;
}

}  // namespace qm
