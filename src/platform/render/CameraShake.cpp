/*
 * Holds a shake as an end time on the World's clock, so nothing ticks; starting again replaces
 * that time.
 */
#include "platform/render/CameraShake.hpp"

#include "platform/core/World.hpp"

namespace platform {

void CameraShake::StartShake() {
    if (!isActiveAndEnabled()) return;
    ++shakes_;
    endTime_ = world().time().time + duration;
}

bool CameraShake::isShaking() const { return gameObject() && world().time().time < endTime_; }

void CameraShake::OnEnable() {
    if (shakeOnEnable) StartShake();
}

}  // namespace platform
