/*
 * Registers the lobby templates and a builder for MainScene that passes one LobbyScene through
 * kLobbyScreens in order, so later screens can use what earlier ones stored.
 */
#include "content/lobby/Register.hpp"

#include "content/lobby/LobbyScreens.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/World.hpp"

namespace content::lobby {

namespace {
void BuildMainScene(platform::World& w, platform::Scene&) {
    LobbyScene scene{w};
    for (ScreenBuilder build : kLobbyScreens) build(scene);
}
}  // namespace

void Register(platform::World& world) {
    RegisterLobbyTemplates(world);
    world.scenes().Register("MainScene", BuildMainScene);
}

}  // namespace content::lobby
