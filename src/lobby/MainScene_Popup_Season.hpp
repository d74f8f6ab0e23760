#pragma once
// The season pass: the season number and time left, the all-kills and boss-kills gauges, one slot
// per tier with the free and the second track's rewards and states, and the claim of every
// reached reward (tested against the storage limits first, like every other claim).
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/tables/RewardRows.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Routine.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/LayoutGroup.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Scrollbar.hpp"
#include "platform/ui/Text.hpp"

namespace qm {

class MainScene_Popup_SeasonSlot : public platform::Component {
  public:
    std::array<platform::Ref<platform::GameObject>, 3> _goState_Free, _goState_Battle;  // 0 claimed, 1 claimable, 2 locked
    platform::Ref<platform::Image> _imgRewardIcon_Free, _imgRewardIcon_Battle;
    platform::Ref<platform::Text> _txtRewardQty_Free, _txtRewardQty_Battle, _txtTier;
    std::function<void(const SeasonRewardData&)> _actionClick;
    SeasonRewardData _rewardDataFree, _rewardDataBattle;

    void SetData(int32_t iTier, const SeasonRewardData& dataFree, const SeasonRewardData& dataBattle,
                 std::function<void(const SeasonRewardData&)> actionClick);
    bool IsPossibleAcquireReward() const;
    bool IsAlreadyAcquireReward() const;
    void BtnSlot(int32_t iType);
};

class MainScene_Popup_Season : public platform::Component {
  public:
    platform::Ref<platform::GameObject> _goComplete_Normal, _goComplete_Boss;
    platform::Ref<platform::RectTransform> _rectNormalGage, _rectBossGage;
    float _fWidthNormal = 0, _fWidthBoss = 0;
    platform::Ref<platform::Text> _txtSeasonCount, _txtRemainTime, _txtRemainNormalCount, _txtRemainBossCount;
    platform::Ref<platform::Scrollbar> _scroll;
    platform::Ref<platform::VerticalLayoutGroup> _grid;
    platform::Ref<platform::RectTransform> _rectScroll;
    float _fDistanceSlotToSlotY = 0;
    std::vector<platform::Ref<MainScene_Popup_SeasonSlot>> _listSlot;
    int32_t _iFindIndex = -1;
    SeasonRewardData _data;

    MainScene_Popup_Season();
    void OnEnable() override;
    void OnDisable() override;

    void SetData();
    void SetGage();
    void ActionClick(const SeasonRewardData& data);
    void SetScroll();
    void TutorialCheck();
    void BtnExit();
    void ActionSeasonFinish();

  private:
    platform::Routine IETimeCheck();
    void FillSlots();
};

}  // namespace qm
