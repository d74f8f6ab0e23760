#pragma once
#include <utility>
#include <vector>

#include "enemies/EnemyEnums.hpp"

namespace qm {

// A special state a skill carries to the enemies it hits (set on skill data).
struct EnemySpecialStateData {
    EnemySpecialState _eState = EnemySpecialState::NONE;
    std::vector<float> _listValue;  // the state's parameters: a distance, a duration ...

    EnemySpecialStateData() = default;
    EnemySpecialStateData(EnemySpecialState state, std::vector<float> values)
        : _eState(state), _listValue(std::move(values)) {}
};

}  // namespace qm
