/*
 * Takes the relic tables from a shared table set and answers queries by scanning them, while
 * keeping a separate, changeable list of relics to restore. Init has to run before queries can
 * find anything: it fills the spans, writes the kinds known to the dictionary into the rows and
 * resolves the tutorial offers to row pointers. Lookups by kind and the kinds read back from the
 * restore list rest on those written values. Query results point into the table set, whereas the
 * restore list holds copies.
 */
#include "foundation/lookups/RelicDataManager.hpp"

#include <algorithm>

#include "foundation/lookups/LookupScan.hpp"
#include "foundation/lookups/RelicValueAsset.hpp"
#include "foundation/tables/JsonDataManager.hpp"
#include "foundation/tables/JsonData_Total.hpp"

namespace qm {

namespace {
// Chapters below 1 count as chapter 1: 0 and -5 both give 1, while 4 stays 4.
int ChapterOrFirst(int chapter) {
    return std::max(chapter, 1);
}
}  // namespace

RelicDataManager::RelicDataManager() = default;
RelicDataManager::~RelicDataManager() = default;

int RelicDataManager::ExecutionOrder() const {
    return kTableLookupExecutionOrder;
}

void RelicDataManager::Awake() {
    SetThis();
    Init(JsonDataManager::CurrentTables());
}

void RelicDataManager::Init(std::shared_ptr<JsonData_Total> tables) {
    // The spans set below own nothing, so this member must hold the set for as long as they, or
    // row pointers taken from them, are in use.
    tables_ = std::move(tables);
    // 1. The lists.
    _listRelicData = tables_->listRelicData;
    _listRelicRoomData = tables_->listRelicRewardData;
    _listStartRewardData = tables_->listStartRewardData;
    // 2. Relic kinds into the table set's rows, for every later reader.
    for (auto& row : tables_->listRelicData)
        if (auto it = GameDataDefine::_dicRelic.find(row.No); it != GameDataDefine::_dicRelic.end())
            row.Type_enum = it->second;
    // 3. Kinds of the tuning assets.
    for (auto& asset : _listRelicValueAsset)
        if (auto it = GameDataDefine::_dicRelic.find(asset.name); it != GameDataDefine::_dicRelic.end())
            asset._eTemper = it->second;
    // 4. The tutorial offers; a number without a reward row adds nothing.
    _listRelicTutorialData.clear();
    // Offers follow the order of _listTutorialRelic, and a repeated number adds its row again.
    for (const auto& no : _listTutorialRelic)
        if (const auto* row =
                FindFirst(_listRelicRoomData, [&](const RelicRewardData& r) { return r.Relic_No == no; }))
            _listRelicTutorialData.push_back(row);
}

const RelicData* RelicDataManager::FindRelic(const std::string& no) const {
    return FindFirst(_listRelicData, [&](const RelicData& r) { return r.No == no; });
}

const RelicData* RelicDataManager::FindRelic(RelicTemper kind) const {
    return FindFirst(_listRelicData, [&](const RelicData& r) { return r.Type_enum == kind; });
}

std::vector<const RelicData*> RelicDataManager::GetRelicList(int chapter) const {
    // Tested before the clamp, which would turn -1 into chapter 1.
    if (chapter == -1) return FindAll(_listRelicData, [](const RelicData&) { return true; });
    const int c = ChapterOrFirst(chapter);
    // Equality, unlike the <= of the reward lists: chapter 3 gives the relics unlocked at 3 and
    // leaves out those of 1 and 2.
    return FindAll(_listRelicData, [&](const RelicData& r) { return r.Unlock_Chapter == c; });
}

std::vector<const RelicRewardData*> RelicDataManager::GetLevelUpRelicRewardDataList(int chapter) const {
    return GetLevelUpRelicRewardDataList(chapter, RunFacts::Current());
}

std::vector<const RelicRewardData*> RelicDataManager::GetLevelUpRelicRewardDataList(
    int chapter, const RunFacts& facts) const {
    const int c = ChapterOrFirst(chapter);
    // With chapter 2, no drone and nothing used up, a row unlocking at 3 fails the first test and
    // a drone row unlocking at 1 the second.
    return FindAll(_listRelicRoomData, [&](const RelicRewardData& r) {
        if (r.Unlock_Chapter > c) return false;
        if (!facts.droneEquipped && r.Relic_Type == kDroneRelicType) return false;
        return !IsUsedUp(RelicKindOf(r.Relic_No), facts);
    });
}

std::vector<const StartRewardData*> RelicDataManager::GetStartRewardDataList(int chapter) const {
    return GetStartRewardDataList(chapter, RunFacts::Current());
}

std::vector<const StartRewardData*> RelicDataManager::GetStartRewardDataList(int chapter,
                                                                             const RunFacts& facts) const {
    const int c = ChapterOrFirst(chapter);
    return FindAll(_listStartRewardData, [&](const StartRewardData& r) {
        return r.Unlock_Chapter <= c && (facts.droneEquipped || r.Relic_Type != kDroneRelicType);
    });
}

// The pointer leads into _listRelicValueAsset, so writes change the asset itself and growing that
// vector can invalidate it. Names are compared as text: 101 finds "101" but not "0101".
RelicValueAsset* RelicDataManager::FindRelicValueData(int no) {
    const std::string name = std::to_string(no);
    for (auto& asset : _listRelicValueAsset)
        if (asset.name == name) return &asset;
    return nullptr;
}

// Adds to what is already there, so a kind given twice is stored twice.
void RelicDataManager::SetCurrentRelicData(const std::vector<RelicTemper>& kinds) {
    for (RelicTemper kind : kinds)
        if (const RelicData* row = FindRelic(kind)) _listCurrentRelic_Test.push_back(*row);
}

void RelicDataManager::SetCurrentRelicData(const RelicData& row) {
    _listCurrentRelic_Test.push_back(row);
}

void RelicDataManager::SetCurrentRelicData(const std::vector<RelicData>& rows) {
    _listCurrentRelic_Test = rows;
}

void RelicDataManager::DeleteCurrentRelicData(const RelicData& row) {
    // Equality compares every column, Type_enum included, so a row differing in one field removes
    // nothing. Later duplicates stay.
    auto it = std::find(_listCurrentRelic_Test.begin(), _listCurrentRelic_Test.end(), row);
    if (it != _listCurrentRelic_Test.end()) _listCurrentRelic_Test.erase(it);
}

void RelicDataManager::DeleteCurrentRelicData(int index) {
    if (index >= 0 && index < static_cast<int>(_listCurrentRelic_Test.size()))
        _listCurrentRelic_Test.erase(_listCurrentRelic_Test.begin() + index);
}

std::vector<RelicTemper> RelicDataManager::GetCurrentRelicTemperData() const {
    std::vector<RelicTemper> kinds;
    kinds.reserve(_listCurrentRelic_Test.size());
    for (const auto& row : _listCurrentRelic_Test) kinds.push_back(row.Type_enum);
    return kinds;
}

void RelicDataManager::ClearCurrentRelicList() {
    _listCurrentRelic_Test.clear();
}

}  // namespace qm
