#pragma once
// The battle's interface: the HUD canvas, the popup canvas with the pause and results popups,
// the NPC canvas and the limit warning, wired into the HUD and the popup registry.
namespace platform {
class World;
}
namespace qm {
class PopupManager;
class UIManager;
}  // namespace qm

namespace content::battle {

void BuildBattleInterface(platform::World& w, qm::UIManager& ui, qm::PopupManager& popups);

}  // namespace content::battle
