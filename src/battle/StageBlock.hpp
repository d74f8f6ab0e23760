#pragma once
// A group of rooms of a level, in hierarchy order.
#include <vector>

#include "platform/core/Component.hpp"

namespace qm {

class Stage;

class StageBlock : public platform::Component {
  public:
    std::vector<platform::Ref<Stage>> _listMap;

    // The block's rooms that are active in the level, each deactivated; in a time attack only
    // the rooms of the run's difficulty and the configured map number.
    void Init();
    const std::vector<platform::Ref<Stage>>& GetStageList() const { return _listMap; }
};

}  // namespace qm
