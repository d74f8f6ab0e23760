#pragma once
// Seam until the player's weapons exist: plays the battle by itself so a run walks from room
// to room. With a weapon that can fire it steps the player toward the nearest enemy while none
// is in range and kills only what the weapon leaves alone for long; without one it kills the
// room's enemies one at a time. It taps through the tutorial's texts, walks to its flag, walks
// the player up to an NPC waiting at the gate, takes the NPC popup's first answer, walks into
// the gate once it is open, and casts the character skill when its gauge is full. Every step
// it takes is traced as "seam: ...".
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace qm {
class StageManager;
}

namespace content::battle {

// Whether battle scenes carry the stand-in (not when the unattended player plays).
void SetSeamAutoPlay(bool on);
bool SeamAutoPlayOn();

class SeamAutoPlay : public platform::Component {
  public:
    float _fKillInterval = 0.4f;  // scaled seconds between kills
    // With a weapon that can fire, the stand-in only kills what the weapon left alone this long
    // after its last kill (an enemy out of range of a player who does not walk).
    float _fKillIntervalArmed = 4.0f;
    // With such a weapon, the player steps toward the nearest enemy while none is in range.
    float _fWalkSpeed = 4.0f;
    float _fGateDelay = 0.5f;     // scaled seconds from the gate's opening to the walk in

    void Update() override;

  private:
    // Taps the waiting popup's default button (the results exit, the pause's continue) like a
    // player would, once a second of real time after it showed.
    void TapWaitingPopup();
    float tapTimer_ = 0;
    void WalkTowardTarget(float dt);
    int walkTarget_ = -1;
    void TouchShownNpc(qm::StageManager* sm, float dt);
    float npcTimer_ = 0;
    float killTimer_ = 0;
    int lastWeaponKills_ = 0;
    float gateTimer_ = 0;
    // The tutorial: the flag walked to, and the skill of the skill step (until the skill lands).
    void PlayTutorial(float dt);
    float skillKillTimer_ = -1;
    float offerTimer_ = 0;
    // The NPC popups' first answers: one tap of each per encounter, then the exit.
    const char* NpcPopupButton();
    bool storeTapped_ = false;
    bool adTapped_ = false;
    float tutorialTimer_ = 0;
    // Casts the character skill when its gauge is full, as a person would: a double tap held
    // (at the nearest enemy for skills aimed at a point), then the finger lifted.
    void CastSkillWhenReady();
    int skillPhase_ = 0;
    int skillTries_ = 0;
    float skillHold_ = 0;
    bool skillAnnounced_ = false;
    platform::Vector2 skillTouch_{540, 960};
};

}  // namespace content::battle
