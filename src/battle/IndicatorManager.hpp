#pragma once
// IndicatorManager: the off-screen arrows, one per arrow type (0 gate, 1 enemy, 3 boss).
#include <cstdint>
#include <vector>

#include "battle/BattleSeam.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Ref.hpp"

namespace qm {

class Indicator;

class IndicatorManager : public platform::Component {
public:
    QM_SINGLE_INSTANCE(IndicatorManager)

    std::vector<platform::Ref<Indicator>> _listIndicator;

    void Start() override { CancelIndicator_All(); }
    // The first arrow of the type points at the target and shows; nothing for an unknown type.
    void SetIndicator(int32_t iType, platform::Transform* target);
    void SetIndicator(int32_t iType, platform::GameObject* target) {
        SetIndicator(iType, target ? target->transform() : nullptr);
    }
    void CancelIndicator(int32_t iType);
    void CancelIndicator_All();
    // The first arrow of the type; null when there is none.
    Indicator* FindIndicator(int32_t iType) const;
    // What the shown arrow of the type points at; null when it is hidden.
    platform::GameObject* GetShownTarget(int32_t iType) const;
};

}  // namespace qm
