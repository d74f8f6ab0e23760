#pragma once
// PopupNpc_Tomb_Raider: takes every copy of one owned relic in exchange for a reward relic at
// a level (that many copies), after a confirmation.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/tables/CharacterRows.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

namespace qm {

class RelicIconButton;

class PopupNpc_Tomb_Raider : public platform::Component {
  public:
    platform::Ref<platform::GameObject> _goPopup;  // the trade confirmation
    platform::Ref<platform::GameObject> _rectContent;
    platform::Ref<RelicIconButton> _relicReward;
    std::string _scrBtn;  // name of the object template of one owned-relic icon
    platform::Ref<RelicIconButton> _relicTradeCheck, _relicRewardCheck;
    std::vector<platform::Ref<RelicIconButton>> _listRelicIcon;
    RelicData _rewardData;
    RelicData _tradeData;
    int32_t _iRewardRelicLv = 1;

    PopupNpc_Tomb_Raider();
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { CancelInvoke(); }

    void SetData(const RelicData& data, int32_t iRewardLv);
    void ClickBtn(const RelicData& data);
    void TradeYes();
    void TradeNo();
    void TutorialCheck();
    void Exit();

  private:
    bool bTrade_ = false;  // a relic is chosen for the confirmation
};

}  // namespace qm
