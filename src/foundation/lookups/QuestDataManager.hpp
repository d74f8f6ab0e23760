#pragma once
// QuestDataManager: the achievement, season and idle-reward tables.
#include <memory>
#include <span>
#include <vector>

#include "foundation/core/Manager.hpp"
#include "platform/core/Component.hpp"

namespace qm {

struct AchievementData;
struct AchievementRewardData;
struct JsonData_Total;
struct SeasonData;
struct SeasonRewardData;
struct TimeRewardData;

class QuestDataManager : public Manager<QuestDataManager> {
public:
    std::span<const TimeRewardData> _listTimeRewardData;
    // A new list of the achievement rows whose Is_Open is 1, in table order.
    std::vector<const AchievementData*> _listAchievementData;
    std::span<const AchievementRewardData> _listAchievementRewardData;
    std::span<const SeasonData> _listSeasonData;
    std::span<const SeasonRewardData> _listSeasonRewardData;

    int ExecutionOrder() const override;
    void Awake() override;
    // Takes the lists from a table set (what Awake does with the table manager's set).
    void Init(std::shared_ptr<const JsonData_Total> tables);

    // The first TimeRewardData whose Lv equals the level (one row), or null.
    const TimeRewardData* GetTimeRewardDataList(int level) const;
    const std::vector<const AchievementData*>& GetAchievementDataList() const { return _listAchievementData; }
    std::span<const AchievementRewardData> GetAchievementRewardDatatList() const {
        return _listAchievementRewardData;
    }
    std::span<const SeasonData> GetSeasonDataList() const { return _listSeasonData; }
    std::span<const SeasonRewardData> GetSeasonRewardDataList() const { return _listSeasonRewardData; }

private:
    std::shared_ptr<const JsonData_Total> tables_;
};

}  // namespace qm
