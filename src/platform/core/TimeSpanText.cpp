/*
 * Splits a span's whole seconds into clock fields by division and remainder, with ShownSeconds as
 * the shared source.
 */
#include "platform/core/TimeSpanText.hpp"

#include <fmt/format.h>

namespace platform {

namespace {
std::int64_t ShownSeconds(TimeSpan span) {
    const std::int64_t s = span.Ticks() / kTicksPerSecond;
    return s < 0 ? 0 : s;
}
}  // namespace

std::string FormatMinutesSeconds(TimeSpan span) {
    const std::int64_t s = ShownSeconds(span);
    return fmt::format("{:02}:{:02}", s / 60, s % 60);
}

std::string FormatHoursMinutesSeconds(TimeSpan span) {
    const std::int64_t s = ShownSeconds(span);
    // 90061 seconds are 25 hours, 1 minute and 1 second; 25 % 24 leaves "01:01:01".
    return fmt::format("{:02}:{:02}:{:02}", s / 3600 % 24, s / 60 % 60, s % 60);
}

std::string FormatDaysHoursMinutesSeconds(TimeSpan span, std::string_view dayUnit) {
    return fmt::format("{}{} {}", ShownSeconds(span) / 86400, dayUnit, FormatHoursMinutesSeconds(span));
}

std::string FormatTotalHours(TimeSpan span) {
    const std::int64_t s = ShownSeconds(span);
    // Without the % 24 the same span reads "25:01:01". Two digits are a minimum, so 100 hours show
    // three.
    return fmt::format("{:02}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
}

}  // namespace platform
