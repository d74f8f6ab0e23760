/*
 * Scales an animator's playback speed and freezes or resumes it, with the three calls registered
 * by name. Init looks up the animator only when none is set, then starts it at speed 1.
 */
#include "enemies/EnemyAnimation.hpp"

#include "platform/anim/Animator.hpp"

namespace qm {

EnemyAnimation::EnemyAnimation() {
    RegisterMethod("AnimationPause", &EnemyAnimation::AnimationPause);
    RegisterMethod("AnimationPauseToPlay", &EnemyAnimation::AnimationPauseToPlay);
    RegisterMethod("SetAnimationSpeed", &EnemyAnimation::SetAnimationSpeed);
}

void EnemyAnimation::Init() {
    if (!_animator) _animator = GetComponent<platform::Animator>();
    SetAnimationSpeed(1);
}

void EnemyAnimation::SetAnimationSpeed(float fSpeed) {
    if (auto* a = _animator.get()) a->SetSpeed(fSpeed);
}

float EnemyAnimation::GetAnimationSpeed() const {
    auto* a = _animator.get();
    return a ? a->speed() : 0.0f;
}

void EnemyAnimation::AnimationPause() {
    // Only a positive speed is saved, so a second pause, which reads 0, keeps the first one's
    // value.
    if (GetAnimationSpeed() > 0) _fAnimationSpeed = GetAnimationSpeed();
    SetAnimationSpeed(0);
}

void EnemyAnimation::AnimationPauseToPlay() {
    SetAnimationSpeed(_fAnimationSpeed);
    _fAnimationSpeed = 0;
}

}  // namespace qm
