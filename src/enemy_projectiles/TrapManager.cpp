/*
 * Calls Init on each trap found before listing it, and empties the list first so that a repeated
 * Start adds no duplicates.
 */
#include "enemy_projectiles/TrapManager.hpp"

#include "enemy_projectiles/Trap.hpp"
#include "platform/core/GameObject.hpp"

namespace qm {

void TrapManager::Start() {
    _listTrap.clear();
    for (Trap* trap : gameObject()->GetComponentsInChildren<Trap>(false)) {
        trap->Init();
        _listTrap.emplace_back(trap);
    }
}

}  // namespace qm
