/*
 * Drives a projector's orthographic size through StepScale once per frame, with _fTemp carried
 * from call to call; enabling the component puts the size back to _fStartScale.
 */
#include "enemy_projectiles/Buller_Projector_Scaler.hpp"

#include "enemy_projectiles/Bullet_Scaler.hpp"
#include "platform/core/World.hpp"
#include "platform/render/Projector.hpp"

namespace qm {

void Buller_Projector_Scaler::OnEnable() {
    _fTemp = 0;
    if (auto* p = _projector.get()) p->orthographicSize = _fStartScale;
}

void Buller_Projector_Scaler::Update() {
    if (auto* p = _projector.get())
        p->orthographicSize =
            StepScale(p->orthographicSize, _fStartScale, _fEndScale, _fSpeed, platform::Time::deltaTime(), &_fTemp);
}

}  // namespace qm
