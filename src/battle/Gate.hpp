#pragma once
// A room's exit portal: shows its room number, opens (its animation controller enabled) when the
// room is done, and sends the player to the next room when a "Player" collider enters it.
#include <cstdint>
#include <string>

#include "platform/anim/Animator.hpp"
#include "platform/core/Component.hpp"

namespace qm {

// A 3D text over the gate; shown while its object is active.
class GateLabel : public platform::Component {
  public:
    std::string _strText;
};

class Gate : public platform::Component {
  public:
    platform::Ref<GateLabel> _tmStage;
    platform::Ref<GateLabel> _tmStage_Next;
    platform::Ref<platform::Animator> _anim;
    platform::Ref<platform::GameObject> _goBossIcon;  // optional
    int32_t _iStageNum = 0;

    // -1 shows an empty text.
    void SetStageNum(int32_t iStageNum);
    void GateOn();
    bool IsGateOn() const { return _anim && _anim->enabled(); }
    // A "Player" collider in the trigger leaves the room, once the gate is open and the room is
    // under way: a closed gate does not end a fight, and a player already standing in it when
    // it opens goes through.
    void OnTriggerEnter(platform::Collider* other) override;
    void OnTriggerStay(platform::Collider* other) override { OnTriggerEnter(other); }
    // What a "Player" collider entering does (also the path of a player that is not a collider).
    void PlayerEnter();

  private:
    void ShowBossIcon(bool on);
    void ShowNext(bool on, int32_t iNo);
};

}  // namespace qm
