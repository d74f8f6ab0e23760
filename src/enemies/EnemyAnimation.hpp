#pragma once
// EnemyAnimation: animation speed calls the clips may make (pause and resume).
#include "platform/core/Component.hpp"

namespace platform {
class Animator;
}

namespace qm {

class EnemyAnimation : public platform::Component {
public:
    platform::Ref<platform::Animator> _animator;
    float _fAnimationSpeed = 0;

    EnemyAnimation();

    void Init();
    void SetAnimationSpeed(float fSpeed);
    float GetAnimationSpeed() const;
    void AnimationPause();
    void AnimationPauseToPlay();
};

}  // namespace qm
