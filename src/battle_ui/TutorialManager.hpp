#pragma once
// Seam until the battle tutorials are built: a started step is recorded; the movement step's
// end (which starts the enemies) comes from FinishBattleTutorial.
#include <cstdint>

#include "battle/BattleSeam.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class TutorialManager : public platform::Component {
  public:
    QM_SINGLE_INSTANCE(TutorialManager)
    int32_t _eTutorialType = 0;
    void StartBattleTutorial(int32_t eType, int32_t /*iPos*/) {
        _eTutorialType = eType;
        battle::Trace(world(), "tutorial: battle step " + std::to_string(eType));
    }
    void FinishBattleTutorial(int32_t eType);
};

}  // namespace qm
