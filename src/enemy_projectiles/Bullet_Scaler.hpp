#pragma once
// Bullet_Scaler: ramps its object's uniform scale from _fStartScale toward _fEndScale at _fSpeed
// per second (the sign of the speed is the direction), from every enable.
#include "platform/core/Component.hpp"

namespace qm {

class Bullet_Scaler : public platform::Component {
public:
    float _fStartScale = 1;
    float _fEndScale = 1;
    float _fSpeed = 0;
    float _fTemp = 0;  // the last frame's growth

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

// The ramp of one value: the next value from `value` toward `end` at `speed` per second.
float StepScale(float value, float start, float end, float speed, float dt, float* growth);

}  // namespace qm
