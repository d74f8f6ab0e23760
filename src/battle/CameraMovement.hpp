#pragma once
// Seam until the battle camera is built: its follow target and the main camera.
#include <cstdint>

#include "battle/BattleSeam.hpp"
#include "platform/core/Component.hpp"
#include "platform/render/Camera.hpp"

namespace qm {

class CameraMovement : public platform::Component {
  public:
    QM_SINGLE_INSTANCE(CameraMovement)
    platform::Ref<platform::Camera> _mainCamera;
    platform::Ref<platform::GameObject> _transTarget;
    void Init(int32_t /*iHighEffect*/, int32_t /*iChapterNo*/) {}
    void DisableOffset() {}
};

}  // namespace qm
