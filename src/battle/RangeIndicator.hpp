#pragma once
// RangeIndicator: the ground ring of the weapon's fire range around the player, with an
// optional second ring a relic adds. DirectionIndicator: the marker under the player that
// turns with the joystick once the room has started.
#include "platform/anim/Animator.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"
#include "platform/core/Routine.hpp"

namespace qm {

class RangeIndicator : public platform::Component {
public:
    platform::Ref<platform::Animator> _anim;  // bool parameter "Debuff"
    platform::Ref<platform::GameObject> _transRangeIndicator;  // the fire-range ring (this object without one)
    platform::Ref<platform::GameObject> _transSplitRange;      // the second ring
    platform::Transform* _myTransform = nullptr;
    float _fIndicatorRange = 0;
    float _fSplitRange = 0;

    void Start() override {
        if (platform::GameObject* split = _transSplitRange.get()) split->SetActive(false);
    }
    // Follows the player every frame until the ring is switched off.
    void EnableRange();
    void SetRange(float r);
    void SetRange_SplitRange(float r);
    void SetAnim(bool bDebuff) {
        if (platform::Animator* anim = _anim.get()) anim->SetBool("Debuff", bDebuff);
    }

private:
    static platform::Routine IEFollow(platform::Ref<RangeIndicator> self);
};

class DirectionIndicator : public platform::Component {
public:
    platform::Ref<platform::GameObject> _goIndi;

    void Start() override;

private:
    static platform::Routine IEFollow(platform::Ref<DirectionIndicator> self);
};

}  // namespace qm
