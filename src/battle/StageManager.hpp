#pragma once
// Seam until the room loop lands: the current room, whether it is under way, and the two
// calls the player's entry makes (the portal's exit sound, the room start).
#include "battle/JoyStickMovement.hpp"
#include "battle/Stage.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class StageManager : public platform::Component {
  public:
    static inline platform::Ref<StageManager> _this;

    platform::Ref<Stage> _scrCurrentMap;
    bool _bStageStart = false;
    int32_t _iChapterNum = 1;
    int32_t _iCurrentStageNo = 0;

    void Awake() override { _this = this; }
    void OnDestroy() override {
        if (_this.get() == this) _this.reset();
    }

    bool IsStageStart() const { return _bStageStart; }
    Stage* GetStage() const { return _scrCurrentMap.get(); }
    void GateOut() {
        if (auto* room = _scrCurrentMap.get()) room->GateOut();
    }
    // The room is under way and the player gets control (the non-boss path of the room start).
    void StartStage() { StartStage2(); }
    void StartStage2() {
        _bStageStart = true;
        if (auto* stick = JoyStickMovement::_this.get()) {
            stick->RestartJoyStick();
            stick->StopTouch(false);
            stick->Drop();
        }
    }
};

}  // namespace qm
