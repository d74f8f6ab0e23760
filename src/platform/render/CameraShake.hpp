#pragma once
// The camera-shake part of a particle effect: when its object is shown while it is
// enabled, it shakes the main camera for `duration` seconds. Kept as state: the shakes
// started and whether one runs; the camera itself does not move.
#include "platform/core/Component.hpp"

namespace platform {

class CameraShake : public Component {
public:
    float duration = 0.3f;
    float amplitude = 0.1f;
    bool shakeOnEnable = true;

    void StartShake();
    bool isShaking() const;
    int shakeCount() const { return shakes_; }

    void OnEnable() override;

private:
    double endTime_ = -1;
    int shakes_ = 0;
};

}  // namespace platform
