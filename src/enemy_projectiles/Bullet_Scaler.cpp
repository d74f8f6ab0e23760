/*
 * Enabling and disabling both put the start scale back; in between, Update steps the x axis
 * through StepScale and applies the growth of that step to all three axes.
 */
#include "enemy_projectiles/Bullet_Scaler.hpp"

#include "platform/core/World.hpp"

namespace qm {

using platform::Vector3;

float StepScale(float value, float start, float end, float speed, float dt, float* growth) {
    if (start == end || speed == 0) return value;
    const bool growing = speed > 0;
    // The sign of speed picks the side that counts as past the end: from 1.8 toward 2 at speed 4
    // with dt 0.1 the step gives 2.2, which the later test clamps to 2.
    if (growing ? value >= end : value <= end) return value;
    *growth = dt * speed;
    value += *growth;
    if (growing ? value >= end : value <= end) value = end;
    return value;
}

void Bullet_Scaler::OnEnable() {
    _fTemp = 0;
    transform()->SetLocalScale(Vector3(_fStartScale));
}

void Bullet_Scaler::OnDisable() {
    _fTemp = 0;
    transform()->SetLocalScale(Vector3(_fStartScale));
}

void Bullet_Scaler::Update() {
    Vector3 s = transform()->localScale();
    const float x = StepScale(s.x, _fStartScale, _fEndScale, _fSpeed, platform::Time::deltaTime(), &_fTemp);
    if (x == s.x) return;
    if (x == _fEndScale) {
        transform()->SetLocalScale(Vector3(_fEndScale));
        return;
    }
    s += Vector3(_fTemp);
    transform()->SetLocalScale(s);
}

}  // namespace qm
