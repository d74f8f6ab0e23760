#pragma once
// StageDataManager: the rooms of a chapter, their spawn sets and placed enemies.
// A mode number is GameDataDefine::GetModeNo as passed by the caller. Single-row lookups return
// the first row in table order or null; list lookups a new list of every match in table order.
#include <memory>
#include <span>
#include <vector>

#include "foundation/core/Manager.hpp"
#include "platform/core/Component.hpp"

namespace qm {

struct JsonData_Total;
struct StageBossData;
struct StageData;
struct StageEnemyMajor;
struct StageEnemyNormal;
struct StageInstantData;
struct StageWaveData;

class StageDataManager : public Manager<StageDataManager> {
public:
    // The table set's lists of the same names.
    std::span<const StageData> _listStageData;
    std::span<const StageWaveData> _listStageWaveData;
    std::span<const StageInstantData> _listStageInstantData;
    std::span<const StageBossData> _listStageBossData;
    std::span<const StageEnemyMajor> _listStageEnemyMajor;
    std::span<const StageEnemyNormal> _listStageEnemyNormal;

    int ExecutionOrder() const override;
    void Awake() override;
    // Takes the lists from a table set (what Awake does with the table manager's set).
    void Init(std::shared_ptr<const JsonData_Total> tables);

    const StageData* GetStageData(int chapter, int room, int mode) const;
    std::vector<const StageData*> GetStageDataList(int chapter, int mode) const;
    const StageWaveData* GetStageWaveData(int set, int wave) const;
    std::vector<const StageWaveData*> GetStageWaveDataList(int set) const;
    const StageInstantData* GetStageInstantData(int set) const;
    const StageBossData* GetStageBossInstantData(int set) const;
    std::vector<const StageEnemyMajor*> GetStageEnemyMajorList(int chapter, int room, int mode) const;
    // Every room of the chapter, bosses included.
    std::vector<const StageEnemyMajor*> GetStageEnemyMajorList(int chapter, int mode) const;
    std::vector<const StageEnemyNormal*> GetStageEnemyNormalList(int chapter, int room, int mode) const;
    std::vector<const StageEnemyNormal*> GetStageEnemyNormalList(int chapter, int mode) const;

private:
    std::shared_ptr<const JsonData_Total> tables_;
};

}  // namespace qm
