#pragma once
// ModeDataManager: grades, rewards and start relics of the time attack and the daily
// dungeons. In a challenge the chapter number of the run is the difficulty level
// (Challenge_Time_Attack_DifficultyLevel EASY 1 to NIGHTMARE 4). Single-row lookups return the
// first row in table order or null; list lookups a new list of every match in table order.
#include <memory>
#include <span>
#include <vector>

#include "foundation/core/Manager.hpp"
#include "platform/core/Component.hpp"

namespace qm {

struct DailyDungeonRewardData;
struct JsonData_Total;
struct RunFacts;
struct TimeAttackAndDailyRelicData;
struct TimeAttackGradeData;
struct TimeAttackRewardData;

class ModeDataManager : public Manager<ModeDataManager> {
public:
    std::span<const TimeAttackGradeData> _listTimeAttackGradeData;
    std::span<const TimeAttackAndDailyRelicData> _listTimeAttackRelicData;
    std::span<const TimeAttackRewardData> _listTimeAttackRewardData;
    std::span<const TimeAttackAndDailyRelicData> _listDailyRelicData;  // listDailyDungeonRelicData
    std::span<const DailyDungeonRewardData> _listDailyDungeonRewardData;

    int ExecutionOrder() const override;
    void Awake() override;
    // Takes the lists from a table set (what Awake does with the table manager's set).
    void Init(std::shared_ptr<const JsonData_Total> tables);

    std::vector<const TimeAttackRewardData*> GetTimeAttackRewardData(int difficulty, int stage,
                                                                     int grade) const;
    const TimeAttackGradeData* GetTimeAttackGradeData(int difficulty, int stage, int grade) const;
    // The grade of a clear time: of the rows of the difficulty and stage sorted by Time ascending,
    // the first whose Time is greater than the seconds; null when the time is not below any Time.
    // (Pass a float: an int picks the overload by grade.)
    const TimeAttackGradeData* GetTimeAttackGradeData(int difficulty, int stage, float seconds) const;
    // Rows with Unlock_Chapter <= finalChapter and Chapter_No = difficulty, less the Relic_Type 36
    // rows when no drone is equipped.
    std::vector<const TimeAttackAndDailyRelicData*> GetTimeAttackRelicData(int finalChapter,
                                                                           int difficulty) const;
    std::vector<const TimeAttackAndDailyRelicData*> GetTimeAttackRelicData(int finalChapter, int difficulty,
                                                                           const RunFacts& facts) const;
    std::span<const DailyDungeonRewardData> GetDailyRewardList() const { return _listDailyDungeonRewardData; }
    std::vector<const DailyDungeonRewardData*> GetDailyRewardData(int mode, int difficulty) const;
    std::vector<const TimeAttackAndDailyRelicData*> GetDailyRelicData(int finalChapter, int mode,
                                                                      int difficulty) const;
    std::vector<const TimeAttackAndDailyRelicData*> GetDailyRelicData(int finalChapter, int mode,
                                                                      int difficulty,
                                                                      const RunFacts& facts) const;

private:
    std::shared_ptr<const JsonData_Total> tables_;
};

}  // namespace qm
