/*
 * Converts the standard library's steady and system clock readings to 100 ns ticks; any finer part
 * is cut off.
 */
#include "platform/core/Clock.hpp"

#include <chrono>

namespace platform {

using TickDuration = std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>;

// The starting point is unspecified, so only differences mean something.
std::int64_t SystemMonotonicClock::Ticks() const {
    return std::chrono::duration_cast<TickDuration>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::int64_t SystemWallClock::UnixTicks() const {
    return std::chrono::duration_cast<TickDuration>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace platform
