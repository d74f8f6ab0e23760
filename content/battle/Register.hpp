#pragma once
// The battle's content: its layers, the level scenes and the battle scene "GameScene".
namespace platform {
class World;
}

namespace content::battle {

void Register(platform::World& world);

}  // namespace content::battle
