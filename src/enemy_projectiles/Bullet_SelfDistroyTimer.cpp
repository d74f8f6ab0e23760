/*
 * The timer is built at the first enable and reset at later ones; Update feeds it the frame time.
 */
#include "enemy_projectiles/Bullet_SelfDistroyTimer.hpp"

#include "platform/core/World.hpp"

namespace qm {

void Bullet_SelfDistroyTimer::OnEnable() {
    if (timer) {
        timer->Reset();
        return;
    }
    timer = std::make_unique<Timer>(time, [this] { OnTimeEnd(); });
    timer->SetTime(time);
}

void Bullet_SelfDistroyTimer::Update() {
    if (timer) timer->Tick(platform::Time::deltaTime());
}

void Bullet_SelfDistroyTimer::OnTimeEnd() {
    // The call runs on a copy, so a handler may replace or clear `death` meanwhile.
    if (auto d = death) d();
    if (timer) timer->Reset();
}

}  // namespace qm
