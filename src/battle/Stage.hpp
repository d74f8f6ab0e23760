#pragma once
// Seam until the room loop lands: a room with its player start point and camera box.
#include "battle/Stage_OffsetBox.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class Stage : public platform::Component {
  public:
    platform::Ref<platform::GameObject> _transPlayerStart;
    platform::Ref<Stage_OffsetBox> _offsetBox;
    int32_t _iStageNum = 0;

    virtual void Init(int32_t /*iChapterNo*/) {
        _offsetBox = GetComponentInChildren<Stage_OffsetBox>(true);
        if (auto* box = _offsetBox.get()) box->Init();
    }
    virtual platform::Transform* GetPlayerStartTrans() {
        auto* go = _transPlayerStart.get();
        return go ? go->transform() : transform();
    }
    Stage_OffsetBox* GetOffsetBox() const { return _offsetBox.get(); }
    virtual void GateOut() {}
};

}  // namespace qm
