#pragma once
// QuestManager: whether an achievement's goal is reached, what state its reward is in, how many
// season points the player has and whether a season tier can be claimed. It keeps no state: it
// reads the account (GameDataManager), the save store's season row and the quest tables, and
// writes only the state entries of achievements.
#include <cstdint>
#include <vector>

#include "foundation/core/Manager.hpp"
#include "platform/core/Component.hpp"


namespace qm {

struct AchievementData;
struct SeasonRewardData;

class QuestManager : public Manager<QuestManager> {
public:
    void Awake() override;
    void OnDestroy() override;

    // The goal test of the row's kind; event kinds (10, 12, 13, 14) are never reached here.
    bool IsClear_Achievement(const AchievementData& row) const;
    // Marks the event achievement of (type, chapter, goal) as reached; nothing is saved here.
    void IsClear_Achievement(int32_t iType, int32_t iChapter, int32_t iGoal);
    // 0 in progress, 1 claimable, 2 taken but the goal is not met now, 3 taken. A saved state 2
    // becomes 3 and the ACHIEVEMENT part is uploaded.
    int32_t IsQuestClearAndAcquireReward(const AchievementData& row);
    bool IsReward_Achievement(const AchievementData& row) const;
    // By Goal, highest first, in place.
    static std::vector<const AchievementData*>& Sort_Goal(std::vector<const AchievementData*>& list);
    // Kind 1 all season kills, kind 2 boss kills; 0 without a season in force.
    int32_t GetSeasonPoint(int32_t iType) const;
    // 0 taken, 1 claimable, 2 not claimable.
    int32_t GetSeasonRewardState(const SeasonRewardData& row) const;
};

}  // namespace qm
