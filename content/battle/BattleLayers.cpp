#include "content/battle/BattleLayers.hpp"

#include <utility>

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Layers.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace content::battle {

void DefineBattleLayers(platform::World& world) {
    auto& layers = world.Get<platform::Layers>();
    for (const auto& slot : kBattleLayers) layers.Define(slot.index, std::string(slot.name));
    constexpr int kFloor = 8, kWall = 9, kTransparentWall = 10, kEnemyTarget = 11, kPlayer = 12, kEnemy = 13,
                  kPlayerBullet = 15, kEnemyBullet = 16;
    auto& physics = world.Get<platform::PhysicsWorld>();
    // Floors answer rays only.
    for (int layer = 0; layer < 32; ++layer) physics.IgnoreLayerCollision(kFloor, layer);
    // Layers that meet one layer and nothing else: the see-through trigger meets buildings;
    // camera areas and markers meet each other (not the walls and bodies a room-sized box
    // overlaps all the time); a gate meets the player who walks into it.
    constexpr std::pair<int, int> kOnly[] = {{kBuildingTransparentLayer, kTransparentWall},
                                             {kCameraBoxLayer, kCameraBoxLayer},
                                             {kGateLayer, kPlayer}};
    for (const auto& [only, meets] : kOnly)
        for (int layer = 0; layer < 32; ++layer)
            if (layer != meets) physics.IgnoreLayerCollision(only, layer);
    // Pairs no rule reads: walls among themselves; enemy bodies and hit colliders with one
    // another, with walls and with enemy projectiles; projectiles with their own side.
    constexpr std::pair<int, int> kNever[] = {
        {kWall, kWall},           {kWall, kTransparentWall},      {kTransparentWall, kTransparentWall},
        {kEnemyTarget, kEnemyTarget}, {kEnemyTarget, kEnemy},     {kEnemyTarget, kEnemyBullet},
        {kEnemyTarget, kPlayer},  {kEnemyTarget, kWall},          {kEnemyTarget, kTransparentWall},
        {kEnemy, kEnemy},         {kEnemy, kEnemyBullet},         {kEnemy, kPlayerBullet},
        {kEnemy, kWall},          {kEnemy, kTransparentWall},     {kPlayer, kPlayer},
        {kPlayer, kPlayerBullet}, {kPlayerBullet, kPlayerBullet}, {kPlayerBullet, kEnemyBullet},
        {kEnemyBullet, kEnemyBullet}};
    for (const auto& [a, b] : kNever) physics.IgnoreLayerCollision(a, b);
    // Relics read enemies, the player, walls and enemy projectiles by tag; the player's
    // projectiles read enemies and walls: a relic meeting a relic or a player's projectile
    // acts on nothing.
    physics.IgnoreLayerCollision(kRelicLayer, kRelicLayer);
    physics.IgnoreLayerCollision(kRelicLayer, kPlayerBullet);
}

void PutOnLayer(platform::GameObject* go, std::string_view layer) {
    if (const int index = go->world().Get<platform::Layers>().NameToLayer(layer); index >= 0) go->SetLayer(index);
}

}  // namespace content::battle
