#pragma once
// The tutorials' editor content: the tutorial canvas with its text box, the battle highlights
// (flag, attack, skill and relic marks, portal marker) and the lobby's eight highlights; and
// the lobby scene's stand-in that runs the lobby tutorial queue.
namespace platform {
class World;
}
namespace qm {
class TutorialManager;
}

namespace content::battle {

// The battle tutorial's canvas and highlights, wired into the scene's TutorialManager.
void BuildBattleTutorial(platform::World& w);
// The lobby's tutorial canvas and highlights.
void BuildLobbyTutorial(platform::World& w, qm::TutorialManager& tutorial);
// Registers "MainScene" (a stand-in until the lobby lands) unless another builder has.
void RegisterLobbyStandIn(platform::World& world);

}  // namespace content::battle
