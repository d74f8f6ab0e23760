#pragma once
// RelicIconButton: the card that shows a relic (offer cards, HUD icons, the pause list) or a plain
// reward. It remembers what it shows last and reports that on a click.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/tables/CharacterRows.hpp"
#include "platform/core/Component.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "progress/RewardListData.hpp"

namespace qm {

class RelicIconButton : public platform::Component {
  public:
    platform::Ref<platform::Image> _imgIcon;
    platform::Ref<platform::Image> _imgIconBg;
    platform::Ref<platform::Image> _imgDescBg;
    platform::Ref<platform::Text> _txtName;
    platform::Ref<platform::Text> _txtInfo;
    platform::Ref<platform::Text> _txtInfo2;
    std::function<void(const RelicData&)> _actionClick;
    std::function<void(const RewardListData&)> _actionClickReward;
    RelicData _data;
    RewardListData _rewardData;
    bool _bRelic = false;
    std::array<std::string, 2> values;  // the two unit words of gold and jewel rewards
    bool _bValues = false;

    // Offer and information cards: the level follows the copies owned (one more with bReward).
    void SetRelicData(const RelicData& data, std::function<void(const RelicData&)> action, bool bReward);
    void SetRelicData(const RelicData& data, std::function<void(const RelicData&)> action, int32_t iLv);
    void SetRelicDataIconAndCount(const RelicData& data, int32_t iCount);
    void SetRelicDataIconAndCount(const RelicData& data, int32_t iCount, std::function<void(const RelicData&)> action);
    void SetRelicDataUnlock(const RelicData& data);
    void SetDataNoRelic(const RewardListData& data, std::function<void(const RewardListData&)> action);
    void ResetIconBg();
    const RelicData& GetData() const { return _data; }
    void PointClick();

  private:
    void SetSprites(const RelicData& data, bool bShowFrames);
    void SetName(const RelicData& data, int32_t iLevel);  // a level above 1 shows "Lv"
};

}  // namespace qm
