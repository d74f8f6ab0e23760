#include "content/devtools/Register.hpp"

#include "content/devtools/OldEnemyTemplates.hpp"

namespace content::devtools {

void Register(platform::World& world) {
    // Older enemy engines
    RegisterOldEnemyTemplates(world);
    RegisterPrototypeEnemyScene(world);
}

}  // namespace content::devtools
