#pragma once
// Relic_Orb_Child: one orb of an orb pair; it hands every collider it starts touching to its
// pair's callback.
#include <functional>

#include "platform/core/Component.hpp"

namespace qm {

class Relic_Orb_Child : public platform::Component {
  public:
    std::function<void(platform::Collider*)> _actionCol;

    // Keeps a callback already set.
    void SetAction(std::function<void(platform::Collider*)> action) {
        if (!_actionCol) _actionCol = std::move(action);
    }
    void OnTriggerEnter(platform::Collider* other) override {
        if (_actionCol) _actionCol(other);
    }
};

}  // namespace qm
