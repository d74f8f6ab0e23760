/*
 * Gives animation events named methods to call, and passes those calls on to the animator, to
 * stored callbacks or to the active state of objects. The constructor registers the names, Start
 * finds the animator, and other code hangs its callbacks on the component. A call whose animator,
 * callback or parent is not there does nothing.
 */
#include "foundation/ui/AnimationFunction.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"

namespace qm {

AnimationFunction::AnimationFunction() {
    // Animation events name these; a string argument picks the trigger, an int the element.
    RegisterMethod("PlayAnimation", static_cast<void (AnimationFunction::*)(const std::string&)>(
                                        &AnimationFunction::PlayAnimation));
    // The casts choose an overload, as the bare name is ambiguous. The bool overload is not
    // registered here.
    RegisterMethod("PlayAnimation", static_cast<void (AnimationFunction::*)(const std::string&, int)>(
                                        &AnimationFunction::PlayAnimation));
    RegisterMethod("PlayPublicAction", &AnimationFunction::PlayPublicAction);
    RegisterMethod("PlayActionArr", &AnimationFunction::PlayActionArr);
    RegisterMethod("ActionFinish", &AnimationFunction::ActionFinish);
    RegisterMethod("HideSelf", &AnimationFunction::HideSelf);
    RegisterMethod("SetParentActive", &AnimationFunction::SetParentActive);
}

void AnimationFunction::Start() {
    _animator = GetComponent<platform::Animator>();
}

void AnimationFunction::PlayAnimation(const std::string& name) {
    if (auto* a = _animator.get()) a->SetTrigger(name);
}

void AnimationFunction::PlayAnimation(const std::string& name, int value) {
    if (auto* a = _animator.get()) a->SetInteger(name, value);
}

void AnimationFunction::PlayAnimation(const std::string& name, bool value) {
    if (auto* a = _animator.get()) a->SetBool(name, value);
}

void AnimationFunction::PlayPublicAction() {
    _event.Invoke();
}

void AnimationFunction::PlayActionArr(int index) {
    // With three actions, indexes 0 to 2 pass, while -1 and 3 do nothing. An empty entry is
    // skipped too, because calling an empty std::function throws.
    if (!_actionArr || index < 0 || index >= static_cast<int>(_actionArr->size())) return;
    if (const auto& fn = (*_actionArr)[static_cast<std::size_t>(index)]) fn();
}

void AnimationFunction::ActionFinish() {
    if (_actionAnimationFinish) _actionAnimationFinish();
}

void AnimationFunction::HideSelf() {
    gameObject()->SetActive(false);
}

void AnimationFunction::HideObject(platform::GameObject* obj) {
    if (obj) obj->SetActive(false);
}

void AnimationFunction::SetParentActive(int flag) {
    // A root object has no parent to switch. Otherwise 1 shows the parent and every other value, 2
    // included, hides it.
    platform::Transform* parent = transform()->parent();
    if (!parent) return;
    parent->gameObject()->SetActive(flag == 1);
}

}  // namespace qm
