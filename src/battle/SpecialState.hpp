#pragma once
// Seam until the damage rules land: the status-effect applier the relic hooks call.
#include <vector>

#include "enemies/Enemy.hpp"
#include "enemies/EnemyEnums.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class SpecialState : public platform::Component {
  public:
    // Starts a timed status on the enemy unless it already has that state.
    void ApplySpecialState(EnemySpecialState state, Enemy* enemy, const std::vector<float>& values) {
        if (enemy && !enemy->IsSpecialState(state)) enemy->SetSpecialState(state, values);
    }
};

}  // namespace qm
