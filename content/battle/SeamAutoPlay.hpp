#pragma once
// Seam until the player's weapons exist: plays the battle by itself so a run walks from room
// to room. It kills the room's enemies one at a time (as the player's weapon would), ends the
// movement tutorial, walks the player up to an NPC waiting at the gate and into the gate once
// it is open. Every step
// it takes is traced as "seam: ...".
#include "platform/core/Component.hpp"

namespace qm {
class StageManager;
}

namespace content::battle {

class SeamAutoPlay : public platform::Component {
  public:
    float _fKillInterval = 0.4f;  // scaled seconds between kills
    float _fGateDelay = 0.5f;     // scaled seconds from the gate's opening to the walk in

    void Update() override;

  private:
    void TouchShownNpc(qm::StageManager* sm, float dt);
    float npcTimer_ = 0;
    float killTimer_ = 0;
    float gateTimer_ = 0;
    float tutorialTimer_ = 0;
};

}  // namespace content::battle
