#include "content/battle/BattleLayers.hpp"

#include <utility>

#include "platform/core/World.hpp"
#include "platform/physics/Layers.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace content::battle {

void DefineBattleLayers(platform::World& world) {
    auto& layers = world.Get<platform::Layers>();
    for (const auto& slot : kBattleLayers) layers.Define(slot.index, std::string(slot.name));
    // The see-through trigger meets buildings ("TransparentWall") and nothing else.
    auto& physics = world.Get<platform::PhysicsWorld>();
    for (int layer = 0; layer < 32; ++layer)
        if (layer != 10) physics.IgnoreLayerCollision(kBuildingTransparentLayer, layer);
    // Floors answer rays only.
    for (int layer = 0; layer < 32; ++layer) physics.IgnoreLayerCollision(8, layer);
    // Pairs no rule reads: walls among themselves; enemy bodies and hit colliders with one
    // another, with walls and with enemy projectiles; projectiles with their own side.
    constexpr int kWall = 9, kTransparentWall = 10, kEnemyTarget = 11, kPlayer = 12, kEnemy = 13, kPlayerBullet = 15,
                  kEnemyBullet = 16;
    constexpr std::pair<int, int> kNever[] = {
        {kWall, kWall},           {kWall, kTransparentWall},      {kTransparentWall, kTransparentWall},
        {kEnemyTarget, kEnemyTarget}, {kEnemyTarget, kEnemy},     {kEnemyTarget, kEnemyBullet},
        {kEnemyTarget, kPlayer},  {kEnemyTarget, kWall},          {kEnemyTarget, kTransparentWall},
        {kEnemy, kEnemy},         {kEnemy, kEnemyBullet},         {kEnemy, kPlayerBullet},
        {kEnemy, kWall},          {kEnemy, kTransparentWall},     {kPlayer, kPlayer},
        {kPlayer, kPlayerBullet}, {kPlayerBullet, kPlayerBullet}, {kPlayerBullet, kEnemyBullet},
        {kEnemyBullet, kEnemyBullet}};
    for (const auto& [a, b] : kNever) physics.IgnoreLayerCollision(a, b);
}

}  // namespace content::battle
