/*
 * Adds up the seconds its caller passes to Tick; it reads no clock, so it stands still while
 * nobody ticks it.
 */
#include "foundation/core/Timer.hpp"

#include <algorithm>

namespace qm {

Timer::Timer(float duration, std::function<void()> callback) : m_Callback(std::move(callback)) { SetTime(duration); }

bool Timer::Tick(float elapsed) {
    m_CurrentTime += elapsed;
    if (m_CurrentTime >= m_Time) {
        FireEvent();
        return true;
    }
    return false;
}

void Timer::SetTime(float duration) { m_Time = duration <= 0 ? 0.1f : duration; }

void Timer::FireEvent() {
    if (m_Callback) m_Callback();
}

// SetTime keeps the divisor above zero; overshoot, such as 5.5 of 5 s, reads as 1.
float Timer::normalizedProgress() const { return std::clamp(m_CurrentTime / m_Time, 0.0f, 1.0f); }

}  // namespace qm
