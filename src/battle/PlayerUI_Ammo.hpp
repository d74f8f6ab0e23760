#pragma once
// One ammunition pip of the player's head-up bars: charged or empty.
#include "platform/core/Component.hpp"

namespace qm {

class PlayerUI_Ammo : public platform::Component {
  public:
    platform::Ref<platform::GameObject> _goEmpty;
    platform::Ref<platform::GameObject> _goCharge;

    void UseAmmo(bool bUse) {
        if (auto* go = _goCharge.get()) go->SetActive(bUse);
        if (auto* go = _goEmpty.get()) go->SetActive(!bUse);
    }
};

}  // namespace qm
