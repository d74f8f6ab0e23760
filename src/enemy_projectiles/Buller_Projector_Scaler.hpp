#pragma once
// Buller_Projector_Scaler: the ramp of Bullet_Scaler on a ground decal's orthographic size.
#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace platform {
class Projector;
}

namespace qm {

class Buller_Projector_Scaler : public platform::Component {
public:
    platform::Ref<platform::Projector> _projector;
    float _fStartScale = 1;
    float _fEndScale = 1;
    float _fSpeed = 0;
    float _fTemp = 0;

    void OnEnable() override;
    // The size stays where the ramp left it.
    void OnDisable() override { _fTemp = 0; }
    void Update() override;
};

}  // namespace qm
