#pragma once
// The clock texts timers and counters show for a span, two digits a field. Each shows the
// span's whole seconds (the rest is dropped, as a clock drops it); a negative span shows as
// zero, since a timer that has run out reads 0.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/DateTime.hpp"

namespace platform {

// "mm:ss", the hours counted into the minutes: an hour is "60:00".
std::string FormatMinutesSeconds(TimeSpan span);
// "hh:mm:ss" of the day: whole days are dropped (a day and an hour is "01:00:00").
std::string FormatHoursMinutesSeconds(TimeSpan span);
// The whole days, the day unit, a blank and "hh:mm:ss" of the rest: "2d 03:04:05".
std::string FormatDaysHoursMinutesSeconds(TimeSpan span, std::string_view dayUnit);
// "hh:mm:ss" with the days counted into the hours: a day and an hour is "25:00:00".
std::string FormatTotalHours(TimeSpan span);

// A span of whole seconds, for counts kept in seconds.
constexpr TimeSpan WholeSeconds(std::int64_t seconds) { return TimeSpan(seconds * kTicksPerSecond); }

}  // namespace platform
