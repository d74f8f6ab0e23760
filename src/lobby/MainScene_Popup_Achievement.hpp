#pragma once
// The achievements popup: three tabs of long-term goals, claimable ones first, then unfinished,
// then claimed; a claim of one achievement or of every claimable one at once. A claim is tested
// against the storage limits, marked and granted in memory, then saved in one request; the
// reward list shows once the server confirmed. A save the server refuses outright takes the grant
// and the marks back, so the rows stay claimable and nothing is granted twice.
//
// MainScene_Popup_AchievementSlot: one list cell (icon, description, reward places, the claimed
// mark, the claim button, the unfinished cover). MainScene_Popup_AchievementReward: the
// single-achievement popup the lobby carries; nothing opens it.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/tables/RewardRows.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Scrollbar.hpp"
#include "platform/ui/Text.hpp"
#include "progress/RewardListData.hpp"
#include "progress/SaveDataType.hpp"

namespace qm {

class MainScene_ItemSlot_Common;

class MainScene_Popup_AchievementSlot : public platform::Component {
  public:
    static constexpr int kRewardPlaces = 3;
    using ClickAction =
        std::function<void(const AchievementData&, const std::vector<AchievementRewardData>&)>;

    platform::Ref<platform::Image> _imgIcon;
    std::array<platform::Ref<platform::Image>, kRewardPlaces> _imgRewards;
    std::array<platform::Ref<platform::Text>, kRewardPlaces> _imgRewardsCount;
    platform::Ref<platform::Text> _txtContent;
    std::array<platform::Ref<platform::GameObject>, kRewardPlaces> _goRewards;
    platform::Ref<platform::GameObject> _goClear;   // claimed
    platform::Ref<platform::GameObject> _goReward;  // the claim button
    platform::Ref<platform::GameObject> _goLock;    // unfinished
    AchievementData _data;
    std::vector<AchievementRewardData> _rewardList;
    ClickAction _actionClick;
    bool _bReward = false;

    void SetData(const AchievementData& data, const std::vector<AchievementRewardData>& rewardList,
                 ClickAction actionClick);
    bool IsPossibleReward() const { return _bReward; }
    bool IsReward() const;
    const AchievementData& GetAchieveData() const { return _data; }
    void BtnSlot();
};

class MainScene_Popup_Achievement : public platform::Component {
  public:
    static constexpr int kCategories = 3;

    platform::Ref<platform::GameObject> _transContent;
    std::string _slotPref = "MainScene_Popup_AchievementSlot";  // template by name
    platform::Ref<platform::Scrollbar> _scroll;
    platform::Ref<platform::Animator> _animTab;
    std::array<platform::Ref<platform::GameObject>, kCategories> _goAlarm;
    std::array<platform::Ref<platform::GameObject>, 2> _goBtnAll;  // [0] claim-all, [1] its inactive look
    std::vector<platform::Ref<MainScene_Popup_AchievementSlot>> _listSlot;
    std::vector<AchievementData> _listAhievementDataCopy;
    std::function<int32_t(const AchievementData&)> _action;
    int32_t _iCurrentCategoryNo = 1;
    std::vector<AchievementRewardData> _rewardList;
    // A claim's save is on its way: further claims wait for its answer.
    bool _bSaving = false;

    void OnEnable() override;
    void OnDisable() override;

    void SetData();
    void SetData(int32_t iCategory);
    void BtnTab(int32_t iCategory);
    void BtnRewardAll();
    void ActionBtnSlot(const AchievementData& data, const std::vector<AchievementRewardData>& rows);
    void SaveFinishAction(bool bResult);
    void BtnExit();

    // The reward rows of an achievement, in table order.
    static std::vector<AchievementRewardData> RewardRowsOf(int32_t iNo);
    // The save parts of a claim: NORMAL, ENERGY, INVEN and ACHIEVEMENT, and CHARACTER when the
    // list grants a character (that part alone holds the account's characters).
    static std::vector<SaveDataType> ClaimParts(const std::vector<RewardListData>& list);

  private:
    int32_t StateOf(const AchievementData& data) const;
    void SortList();
    void FillSlots(int32_t iCategory);
    void SetAlarms();
    void SetBtnAll();
    void SetTab(int32_t iCategory);
    void Claim(const std::vector<const AchievementData*>& claimed, const std::vector<RewardListData>& list);
};

class MainScene_Popup_AchievementReward : public platform::Component {
  public:
    platform::Ref<platform::Text> _txtDesc;
    platform::Ref<platform::GameObject> _goBtnReward, _goBtnReward_Nope;
    std::vector<platform::Ref<MainScene_ItemSlot_Common>> _rewardSlot;
    std::vector<platform::Ref<platform::GameObject>> _listAchievementIcon;  // by condition kind − 1
    std::vector<AchievementRewardData> _rewardData;
    AchievementData _data;
    std::function<void()> _actionRewardFinish;
    bool _bReward = false;

    void OnEnable() override;
    void OnDisable() override;
    void SetData(const AchievementData& data, std::function<void()> actionRewardFinish);
    void BtnRewardAcquire();
    void BtnExit();
};

}  // namespace qm
