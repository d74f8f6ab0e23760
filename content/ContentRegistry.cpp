#include "content/ContentRegistry.hpp"

#include "content/abilities/Register.hpp"
#include "content/battle/Register.hpp"
#include "content/devtools/Register.hpp"
#include "content/enemies/Register.hpp"
#include "content/foundation/Register.hpp"
#include "content/lobby/Register.hpp"
#include "content/scenes/Register.hpp"
#include "content/title/Register.hpp"
#include "foundation/core/GameState.hpp"
#include "platform/core/World.hpp"

namespace content {

void RegisterAll(platform::World& world) {
    // The game's statics belong to this World from now on.
    qm::GameState::Attach(world);

    // One line per subsystem folder.
    foundation::Register(world);
    scenes::Register(world);
    title::Register(world);
    enemies::Register(world);
    abilities::Register(world);
    battle::Register(world);
    lobby::Register(world);
    devtools::Register(world);

    // Last: an empty builder for each scene no subsystem built, so the walk between them runs.
    scenes::RegisterPlaceholders(world);
}

}  // namespace content
