/*
 * Drives a Timer with frame time and, when it fires, calls the death callbacks before giving the
 * object up.
 */
#include "foundation/core/SelfDestroyTimer.hpp"

#include "foundation/core/Poolable.hpp"
#include "platform/core/World.hpp"

namespace qm {

void SelfDestroyTimer::OnEnable() {
    if (timer)
        timer->Reset();
    else
        timer = std::make_unique<Timer>(time, [this] { OnTimeEnd(); });
}

void SelfDestroyTimer::Update() {
    if (timer) timer->Tick(world().time().deltaTime);
}

void SelfDestroyTimer::OnTimeEnd() {
    for (auto& f : death)
        if (f) f();
    Poolable::TryPool(gameObject());
    // Without this the timer would fire again on the next tick.
    if (timer) timer->Reset();
}

}  // namespace qm
