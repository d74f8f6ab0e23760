#pragma once
// The tutorials' editor content: the tutorial canvas with its text box, the battle highlights
// (flag, attack, skill and relic marks, portal marker). The lobby's are the lobby's content.
namespace platform {
class World;
}
namespace qm {
class TutorialManager;
}

namespace content::battle {

// The battle tutorial's canvas and highlights, wired into the scene's TutorialManager.
void BuildBattleTutorial(platform::World& w);

}  // namespace content::battle
