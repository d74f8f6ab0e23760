/*
 * Asks an installable callback, answering no when none is set, and registers a reset that empties
 * it.
 */
#include "battle/EnemyTestProbe.hpp"

#include "foundation/core/GameState.hpp"

namespace qm {

namespace {
const bool kReset = GameState::AddReset([] { EnemyTestProbe::_isSettingUIOpen = {}; });
}

bool EnemyTestProbe::IsSettingUIOpen() {
    (void)kReset;
    return _isSettingUIOpen && _isSettingUIOpen();
}

}  // namespace qm
