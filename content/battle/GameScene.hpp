#pragma once
// The battle scene "GameScene": the battle managers, in the order the battle's start-up brings
// them up, and the navigation agent of the position queries.
namespace platform {
class Scene;
class World;
}  // namespace platform

namespace content::battle {

void BuildGameScene(platform::World& world, platform::Scene& scene);

// The managers of the battle scene without the scene's stand-ins for the player and the
// enemies playing by themselves (tests drive those).
void AddBattleManagers(platform::World& world);

// A developer walk straight into the battle has signed in nowhere: it gets a fresh local account
// whose saves are confirmed in the next frame, without a server. Nothing when an account exists.
void EnsureDevelopmentAccount(platform::World& world);

}  // namespace content::battle
