#include "content/devtools/Register.hpp"

#include "content/devtools/EnemyTestSceneContent.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/World.hpp"

namespace content::devtools {

void Register(platform::World& world) {
    RegisterDevToolTemplates(world);
    world.scenes().Register("EnemyTestScene", BuildEnemyTestScene);
}

}  // namespace content::devtools
