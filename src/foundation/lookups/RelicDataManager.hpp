#pragma once
// RelicDataManager: the relic table, the candidates of the relic experience bar and of
// the run-start offer, the tutorial's fixed offers, the relic tuning assets and the list of relics
// to restore when a saved run resumes. Lookups are linear scans in table order; "no drone" drops
// the rows of Relic_Type 36; the run facts come from LookupContext unless given.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/RelicTemper.hpp"
#include "foundation/core/Manager.hpp"
#include "platform/core/Component.hpp"

namespace qm {

struct JsonData_Total;
struct RelicData;
struct RelicRewardData;
struct RelicValueAsset;
struct RunFacts;
struct StartRewardData;

class RelicDataManager : public Manager<RelicDataManager> {
public:
    // Set on the scene object (before creation).
    std::vector<RelicValueAsset> _listRelicValueAsset;  // the tuning assets
    std::vector<RelicValueAsset>& _listRelicDataScriptableObj =
        _listRelicValueAsset;                     // the name the relic code uses
    std::vector<std::string> _listTutorialRelic;  // relic numbers of the tutorial offers, three per offer

    std::span<const RelicData> _listRelicData;                   // the relic table
    std::vector<const RelicRewardData*> _listRelicTutorialData;  // the tutorial offers, built at creation
    std::span<const RelicRewardData> _listRelicRoomData;         // listRelicRewardData
    std::span<const StartRewardData> _listStartRewardData;
    std::vector<RelicData> _listCurrentRelic_Test;  // relics to apply when the player first enters the map

    RelicDataManager();
    ~RelicDataManager() override;

    int ExecutionOrder() const override;
    void Awake() override;
    // Creation steps with a table set (what Awake does with the table manager's set): takes the
    // lists, writes RelicData::Type_enum and the assets' _eTemper from GameDataDefine::_dicRelic,
    // builds the tutorial offers.
    void Init(std::shared_ptr<JsonData_Total> tables);

    const RelicData* FindRelic(const std::string& no) const;
    const RelicData* FindRelic(RelicTemper kind) const;
    // -1: the whole table; otherwise (0 or less taken as 1) the relics whose Unlock_Chapter equals
    // the chapter.
    std::vector<const RelicData*> GetRelicList(int chapter) const;
    // Candidates of the relic experience bar: Unlock_Chapter <= chapter (0 or less taken as 1),
    // less drone rows without a drone, less the rows of EXTRA_LIFE / BLOOD_REVIVE once used up.
    std::vector<const RelicRewardData*> GetLevelUpRelicRewardDataList(int chapter) const;
    std::vector<const RelicRewardData*> GetLevelUpRelicRewardDataList(int chapter,
                                                                      const RunFacts& facts) const;
    // Run-start rows: Unlock_Chapter <= chapter (0 or less taken as 1), less drone rows without a
    // drone.
    std::vector<const StartRewardData*> GetStartRewardDataList(int chapter) const;
    std::vector<const StartRewardData*> GetStartRewardDataList(int chapter, const RunFacts& facts) const;
    const std::vector<const RelicRewardData*>& GetTutorialRelicList() const { return _listRelicTutorialData; }
    // The tuning asset named by the number in decimal, or null.
    RelicValueAsset* FindRelicValueData(int no);
    std::vector<RelicValueAsset>& GetRelicValueDataList() { return _listRelicValueAsset; }

    // Restore list. Appends, for each kind in order, the first relic row of that kind (kinds
    // without a row are skipped).
    void SetCurrentRelicData(const std::vector<RelicTemper>& kinds);
    void SetCurrentRelicData(const RelicData& row);
    // Replaces the restore list.
    void SetCurrentRelicData(const std::vector<RelicData>& rows);
    // Removes the first entry equal to the row.
    void DeleteCurrentRelicData(const RelicData& row);
    // Removes the entry at the index (nothing when out of range).
    void DeleteCurrentRelicData(int index);
    const std::vector<RelicData>& GetCurrentRelicData() const { return _listCurrentRelic_Test; }
    std::vector<RelicTemper> GetCurrentRelicTemperData() const;
    void ClearCurrentRelicList();

private:
    std::shared_ptr<JsonData_Total> tables_;
};

}  // namespace qm
