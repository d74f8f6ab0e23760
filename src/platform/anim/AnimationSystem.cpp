#include "platform/anim/AnimationSystem.hpp"

#include <algorithm>

#include "platform/anim/Animator.hpp"

namespace platform {

void AnimationSystem::Add(Animator* a) {
    for (const auto& r : animators_)
        if (r.get() == a) return;
    animators_.emplace_back(a);
}

void AnimationSystem::Remove(Animator* a) {
    for (auto& r : animators_)
        if (r.get() == a) r.reset();
}

void AnimationSystem::OnPhase(Phase phase) {
    if (phase != Phase::Animate) return;
    const TimeState& t = world_->time();
    // Index loop: events may enable or disable animators while this runs; those enabled now
    // start next frame.
    const size_t count = animators_.size();
    for (size_t i = 0; i < count && i < animators_.size(); ++i) {
        Animator* a = animators_[i].get();
        if (!a || !a->isActiveAndEnabled()) continue;
        a->Advance(a->updateMode() == AnimatorUpdateMode::UnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
    }
    std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
}

}  // namespace platform
