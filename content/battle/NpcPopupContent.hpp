#pragma once
// The NPC popups under the NPC canvas: the store with three offers, the devil and the doctor
// with two relic cards each, the tomb raider with its owned-relic list and confirmation, and
// the ad NPC; wired into the popup registry.
namespace platform {
class World;
}
namespace qm {
class PopupManager;
}

namespace content::battle {

void BuildNpcPopups(platform::World& w, qm::PopupManager& popups);
// The template of one owned-relic icon of the tomb raider.
void RegisterNpcPopupTemplates(platform::World& world);

}  // namespace content::battle
