#pragma once
// Seam until the run accounting lands: the relic and run experience a kill pays.
#include <cstdint>

#include "platform/core/Component.hpp"

namespace qm {

class GameInfoManager : public platform::Component {
public:
    static inline platform::Ref<GameInfoManager> _this;

    int64_t _iRelicExp = 0;  // seam bookkeeping
    int64_t _iAddExp = 0;

    void Awake() override { _this = this; }

    void UseRelicExp(int32_t amount) { _iRelicExp += amount; }
    void Useinfo_Exp(int32_t amount) { _iAddExp += amount; }
};

}  // namespace qm
