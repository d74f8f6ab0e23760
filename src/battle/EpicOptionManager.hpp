#pragma once
// Seam until the player's equipment lands: the boss-kill heal of an epic option.
#include "platform/core/Component.hpp"

namespace qm {

class EpicOptionManager : public platform::Component {
public:
    static inline platform::Ref<EpicOptionManager> _this;

    int _iBossKillCalls = 0;  // seam bookkeeping

    void Awake() override { _this = this; }
    void EpicOptionFunc() { ++_iBossKillCalls; }
};

}  // namespace qm
