#pragma once
// Seam until the player lands: the battle camera.
#include "platform/core/Component.hpp"
#include "platform/render/Camera.hpp"

namespace qm {

class CameraMovement : public platform::Component {
public:
    static inline platform::Ref<CameraMovement> _this;
    platform::Ref<platform::Camera> _mainCamera;

    void Awake() override {
        _this = this;
        if (!_mainCamera) _mainCamera = GetComponent<platform::Camera>();
    }
    void Shake(float /*fPower*/) {}
};

}  // namespace qm
