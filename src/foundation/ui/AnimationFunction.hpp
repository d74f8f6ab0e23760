#pragma once
// AnimationFunction: the targets of the animation events of an object's clips (each public
// operation is registered as a named method) and the callbacks code hangs on them.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/Animator.hpp"
#include "platform/core/Component.hpp"
#include "platform/ui/UiEvent.hpp"

namespace qm {

class AnimationFunction : public platform::Component {
public:
    platform::UiEvent<> _event;  // set on the scene object
    std::function<void()> _actionAnimationFinish;
    std::optional<std::vector<std::function<void()>>> _actionArr;
    platform::Ref<platform::Animator> _animator;

    AnimationFunction();
    void Start() override;

    platform::Animator* GetAnimator() const { return _animator.get(); }
    void PlayAnimation(const std::string& name);
    void PlayAnimation(const std::string& name, int value);
    void PlayAnimation(const std::string& name, bool value);
    void PlayPublicAction();
    void SetAction(std::vector<std::function<void()>> actions) { _actionArr = std::move(actions); }
    void PlayActionArr(int index);
    void SetActionFinish(std::function<void()> action) { _actionAnimationFinish = std::move(action); }
    void ActionFinish();
    void HideSelf();
    void HideObject(platform::GameObject* obj);
    void SetParentActive(int flag);
};

}  // namespace qm
