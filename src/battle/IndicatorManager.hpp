#pragma once
// Seam until the battle frame lands: the HUD's edge indicators (0 gate, 1 monster, 3 boss).
#include <map>

#include "battle/BattleSeam.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

namespace qm {

class IndicatorManager : public platform::Component {
public:
    QM_SINGLE_INSTANCE(IndicatorManager)

    std::map<int, platform::GameObject*> _dicShown;  // seam bookkeeping: kind -> target

    void SetIndicator(int iType, platform::GameObject* target) { _dicShown[iType] = target; }
    void CancelIndicator(int iType) { _dicShown.erase(iType); }
    void CancelIndicator_All() { _dicShown.clear(); }
};

}  // namespace qm
