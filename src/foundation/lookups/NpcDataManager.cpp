/*
 * Selects the rows that each kind of offer may draw from, given the chapter and the state of the
 * run. Init points the lists at a shared table set, and the lookups scan them and return pointers
 * into that set. Where the run state matters, a short overload takes the current facts and
 * forwards to the one that does the filtering. Store and boss rows depend on the chapter alone.
 */
#include "foundation/lookups/NpcDataManager.hpp"

#include <algorithm>

#include "foundation/lookups/LookupScan.hpp"
#include "foundation/tables/JsonDataManager.hpp"
#include "foundation/tables/JsonData_Total.hpp"

namespace qm {

namespace {
// Without this floor, chapter 0 would fail even a row with Unlock_Chapter 1, since 1 <= 0 is
// false. Chapters of 1 and above pass unchanged.
int ChapterOrFirst(int chapter) {
    return std::max(chapter, 1);
}
}  // namespace

int NpcDataManager::ExecutionOrder() const {
    return kTableLookupExecutionOrder;
}

void NpcDataManager::Awake() {
    SetThis();
    Init(JsonDataManager::CurrentTables());
}

// Needs a non-null set. tables_ shares its ownership, so the rows behind the lists and behind
// pointers already handed out stay alive until another set replaces it and no other owner is left.
void NpcDataManager::Init(std::shared_ptr<const JsonData_Total> tables) {
    tables_ = std::move(tables);
    _listNpcData_Store = tables_->listStoreRewardData;
    _listNpcData_Devil = tables_->listDevilRewardData;
    _listNpcData_TombRaider = tables_->listTombRewardData;
    _listNpcData_Ad = tables_->listADRewardData;
    _listNpcData_Boss = tables_->listBossRewardData;
    _listDoctorRewardData = tables_->listDoctorRewardData;
}

// Rows of earlier chapters do not carry over: chapter 3 gets only rows with Chapter_No 3, unlike
// the other lookups here, where Unlock_Chapter is a minimum.
std::vector<const StoreRewardData*> NpcDataManager::GetNpcDataList_Store(int chapter) const {
    const int c = ChapterOrFirst(chapter);
    return FindAll(_listNpcData_Store, [&](const StoreRewardData& r) { return r.Chapter_No == c; });
}

std::vector<const DevilRewardData*> NpcDataManager::GetNpcDataList_Devil(int chapter) const {
    return GetNpcDataList_Devil(chapter, RunFacts::Current());
}

std::vector<const DevilRewardData*> NpcDataManager::GetNpcDataList_Devil(int chapter,
                                                                         const RunFacts& facts) const {
    const int c = ChapterOrFirst(chapter);
    return FindAll(_listNpcData_Devil, [&](const DevilRewardData& r) {
        if (r.Unlock_Chapter > c) return false;
        // A row carries two relics and is kept or dropped whole, so one drone relic on either side
        // is enough to remove it.
        if (!facts.droneEquipped && (r.Relic_Type_A == kDroneRelicType || r.Relic_Type_B == kDroneRelicType))
            return false;
        // The one-shot test goes by the relic's number, not its Relic_Type. With extraLifeUsed
        // set, a row with EXTRA_LIFE as B is dropped even if A is still available; with neither
        // flag set, nothing is dropped here. A number outside the dictionary reads as NO_RELIC and
        // passes.
        return !IsUsedUp(RelicKindOf(r.Reward_Relic_A), facts) &&
               !IsUsedUp(RelicKindOf(r.Reward_Relic_B), facts);
    });
}

std::vector<const TombRewardData*> NpcDataManager::GetNpcDataList_TombRaider(int chapter) const {
    return GetNpcDataList_TombRaider(chapter, RunFacts::Current());
}

std::vector<const TombRewardData*> NpcDataManager::GetNpcDataList_TombRaider(int chapter,
                                                                             const RunFacts& facts) const {
    const int c = ChapterOrFirst(chapter);
    // Only the chapter and the drone decide here, as for the ad and doctor rows; the used-up flags
    // of the facts are not read.
    return FindAll(_listNpcData_TombRaider, [&](const TombRewardData& r) {
        return r.Unlock_Chapter <= c && (facts.droneEquipped || r.Relic_Type != kDroneRelicType);
    });
}

std::vector<const ADRewardData*> NpcDataManager::GetNpcDataList_Ad(int chapter) const {
    return GetNpcDataList_Ad(chapter, RunFacts::Current());
}

std::vector<const ADRewardData*> NpcDataManager::GetNpcDataList_Ad(int chapter, const RunFacts& facts) const {
    const int c = ChapterOrFirst(chapter);
    return FindAll(_listNpcData_Ad, [&](const ADRewardData& r) {
        return r.Unlock_Chapter <= c && (facts.droneEquipped || r.Relic_Type != kDroneRelicType);
    });
}

std::vector<const DoctorRewardData*> NpcDataManager::GetNpcDataList_Doctor(int chapter) const {
    return GetNpcDataList_Doctor(chapter, RunFacts::Current());
}

std::vector<const DoctorRewardData*> NpcDataManager::GetNpcDataList_Doctor(int chapter,
                                                                           const RunFacts& facts) const {
    const int c = ChapterOrFirst(chapter);
    return FindAll(_listDoctorRewardData, [&](const DoctorRewardData& r) {
        return r.Unlock_Chapter <= c && (facts.droneEquipped || r.Relic_Type != kDroneRelicType);
    });
}

std::vector<const BossRewardData*> NpcDataManager::GetNpcDataList_Boss(int chapter) const {
    const int c = ChapterOrFirst(chapter);
    return FindAll(_listNpcData_Boss, [&](const BossRewardData& r) { return r.Unlock_Chapter <= c; });
}

}  // namespace qm
