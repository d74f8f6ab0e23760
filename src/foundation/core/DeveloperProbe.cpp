/*
 * Runs whichever hook is installed and answers false when it is empty; a GameState reset empties
 * both, so no hook outlives it.
 */
#include "foundation/core/DeveloperProbe.hpp"

#include "foundation/core/GameState.hpp"

namespace qm {

namespace {
const bool kReset = GameState::AddReset([] {
    DeveloperProbe::_isSettingUIOpen = {};
    DeveloperProbe::_openTestMenu = {};
});
}

bool DeveloperProbe::IsSettingUIOpen() {
    (void)kReset;
    return _isSettingUIOpen && _isSettingUIOpen();
}

bool DeveloperProbe::OpenTestMenu() {
    (void)kReset;
    if (!_openTestMenu) return false;
    _openTestMenu();
    return true;
}

}  // namespace qm
