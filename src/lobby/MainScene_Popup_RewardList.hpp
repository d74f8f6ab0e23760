#pragma once
// MainScene_Popup_RewardList: the lobby's rewards-received popup, one slot per reward and up to
// four decorative lines; closing only hides it.
#include <vector>

#include "lobby/MainScene_ItemSlot_Common.hpp"
#include "platform/core/Component.hpp"
#include "foundation/tables/RewardRows.hpp"
#include "platform/core/GameObject.hpp"

namespace qm {

class MainScene_Popup_RewardList : public platform::Component {
  public:
    std::vector<platform::Ref<platform::GameObject>> _goLine;
    std::vector<platform::Ref<MainScene_ItemSlot_Common>> _listSlot;

    void OnEnable() override;
    void OnDisable() override;
    void SetData(const std::vector<RewardListData>& data);
    void SetData(const RewardListData& data);
    void BtnExit() { gameObject()->SetActive(false); }

  private:
    void HideAll();
};

// MainScene_RewardBoostSlot: one active reward boost as a percentage.
class MainScene_RewardBoostSlot : public platform::Component {
  public:
    int32_t _eType = 0;  // ConfigDataType the slot stands for
    platform::Ref<platform::Text> _txtDesc;

    void SetData(const ConfigData& data);
};

}  // namespace qm
