#pragma once
// Seam until the player's loadout is built: the equipment row lookup the run accounting needs.
#include <string>

#include "battle/BattleSeam.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class EquipmentManager : public platform::Component {
  public:
    QM_SINGLE_INSTANCE(EquipmentManager)
    void StartGame() {}
};

}  // namespace qm
