/*
 * Each enable starts a coroutine that sleeps and then switches the object off.
 */
#include "enemy_projectiles/Bullet_Disable_Timer.hpp"

#include "platform/core/GameObject.hpp"

namespace qm {

void Bullet_Disable_Timer::OnEnable() {
    if (!_wait) _wait = platform::WaitForSeconds{_fDisableTime};
    StartCoroutine(IEDisable());
}

platform::Routine Bullet_Disable_Timer::IEDisable() {
    // Yields a copy, which leaves the cached wait untouched for later enables.
    co_yield platform::WaitForSeconds(*_wait);
    gameObject()->SetActive(false);
}

}  // namespace qm
