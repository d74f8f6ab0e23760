#pragma once
// NpcDataManager: the offer tables of the NPCs at the exit of a cleared room (store,
// devil, tomb raider, doctor), of the ad offer and of the boss offer. Every lookup takes the
// chapter c (0 or less is taken as 1) and returns a new list of rows in table order. "No drone"
// drops the rows of Relic_Type 36; the facts come from LookupContext unless given.
#include <memory>
#include <span>
#include <vector>

#include "foundation/core/Manager.hpp"
#include "platform/core/Component.hpp"

namespace qm {

struct ADRewardData;
struct BossRewardData;
struct DevilRewardData;
struct DoctorRewardData;
struct JsonData_Total;
struct RunFacts;
struct StoreRewardData;
struct TombRewardData;

class NpcDataManager : public Manager<NpcDataManager> {
public:
    // The table lists, unchanged.
    std::span<const StoreRewardData> _listNpcData_Store;
    std::span<const DevilRewardData> _listNpcData_Devil;
    std::span<const TombRewardData> _listNpcData_TombRaider;
    std::span<const ADRewardData> _listNpcData_Ad;
    std::span<const BossRewardData> _listNpcData_Boss;
    std::span<const DoctorRewardData> _listDoctorRewardData;

    int ExecutionOrder() const override;
    void Awake() override;
    // Takes the lists from a table set (what Awake does with the table manager's set).
    void Init(std::shared_ptr<const JsonData_Total> tables);

    // Store rows with Chapter_No = c exactly.
    std::vector<const StoreRewardData*> GetNpcDataList_Store(int chapter) const;
    // Unlock_Chapter <= c; without a drone no row with a drone relic on either side; once
    // EXTRA_LIFE (then BLOOD_REVIVE) is used up, no row whose relic A or B is of that kind.
    std::vector<const DevilRewardData*> GetNpcDataList_Devil(int chapter) const;
    std::vector<const DevilRewardData*> GetNpcDataList_Devil(int chapter, const RunFacts& facts) const;
    std::vector<const TombRewardData*> GetNpcDataList_TombRaider(int chapter) const;
    std::vector<const TombRewardData*> GetNpcDataList_TombRaider(int chapter, const RunFacts& facts) const;
    std::vector<const ADRewardData*> GetNpcDataList_Ad(int chapter) const;
    std::vector<const ADRewardData*> GetNpcDataList_Ad(int chapter, const RunFacts& facts) const;
    std::vector<const DoctorRewardData*> GetNpcDataList_Doctor(int chapter) const;
    std::vector<const DoctorRewardData*> GetNpcDataList_Doctor(int chapter, const RunFacts& facts) const;
    // Unlock_Chapter <= c; no other filter.
    std::vector<const BossRewardData*> GetNpcDataList_Boss(int chapter) const;

private:
    std::shared_ptr<const JsonData_Total> tables_;
};

}  // namespace qm
