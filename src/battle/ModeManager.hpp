#pragma once
// Seam until the battle frame lands: the room spawner's current room type.
#include "foundation/tables/StageRows.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class ModeManager : public platform::Component {
public:
    static inline platform::Ref<ModeManager> _this;

    StageType _eStageType = StageType::INSTANT;

    void Awake() override { _this = this; }
};

}  // namespace qm
