/*
 * Registers the battle's layers, templates and content with the world and ties each scene name to
 * the function that builds it, so that scenes can later be loaded by name.
 */
#include "content/battle/Register.hpp"

#include <string>

#include "content/battle/BattleLayers.hpp"
#include "content/battle/GameScene.hpp"
#include "content/battle/LevelScenes.hpp"
#include "content/battle/NpcPopupContent.hpp"
#include "content/battle/RoomBuilder.hpp"
#include "content/battle/TrapContent.hpp"
#include "content/battle/player/PlayerContent.hpp"
#include "content/battle/run/RunContent.hpp"
#include "content/battle/TutorialContent.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/World.hpp"

namespace content::battle {

void Register(platform::World& world) {
    DefineBattleLayers(world);
    RegisterPlayer(world);
    RegisterPlayerTestScene(world);
    RegisterRunContent(world);
    RegisterNpcPopupTemplates(world);
    RegisterTrapContent(world);
    auto& scenes = world.scenes();
    scenes.Register("GameScene", BuildGameScene);
    // The name is copied into each builder, because the vector from LevelSceneNames is gone once
    // this loop ends.
    for (const std::string& name : LevelSceneNames())
        scenes.Register(name, [name](platform::World& w, platform::Scene&) { BuildLevelScene(w, name); });
}

}  // namespace content::battle
