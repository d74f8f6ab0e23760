#pragma once
// PopupNpc_Store: the store NPC's offer of up to three items for gold or cash.
#include <cstdint>
#include <vector>

#include "foundation/tables/RewardRows.hpp"
#include "platform/core/Component.hpp"
#include "platform/ui/Text.hpp"

namespace qm {

class PopupNpc_Store_Btn;

class PopupNpc_Store : public platform::Component {
  public:
    std::vector<platform::Ref<PopupNpc_Store_Btn>> _scrBtn;
    platform::Ref<platform::Text> _txtCash;
    platform::Ref<platform::Text> _txtGold;

    PopupNpc_Store();
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { CancelInvoke(); }

    void SetData(const std::vector<const StoreRewardData*>& datas);
    void SetWealthData();
    void TutorialCheck();
    void Exit();
};

}  // namespace qm
