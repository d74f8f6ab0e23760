/*
 * Runs one table of spans through four text forms, so each row shows how the same number of
 * seconds is split with and without carrying into larger units. The rows sit where a form changes:
 * just below and at a full minute, hour and day, then fractions, negative spans and both ends of
 * the 64-bit tick range. Negative spans of every size in the table read as zero in all four forms.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/core/TimeSpanText.hpp"

using namespace platform;

namespace {

TEST(TimeSpanText, EveryFormAtItsEdges) {
    struct Case {
        TimeSpan span;
        // Minutes are a running total and never carry into hours: 262925 s is 4382 min and 5 s, so
        // "4382:05". Two digits are a minimum width, not a limit.
        const char* minutes;  // FormatMinutesSeconds
        // Hours wrap at a full day, so 86400 s reads "00:00:00" here.
        const char* clock;    // FormatHoursMinutesSeconds
        const char* days;     // FormatDaysHoursMinutesSeconds, unit "d"
        // Hours keep counting past a day: 262925 s is 73 h, 2 min and 5 s.
        const char* hours;    // FormatTotalHours
    };
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    const Case cases[] = {
        {WholeSeconds(0), "00:00", "00:00:00", "0d 00:00:00", "00:00:00"},
        {WholeSeconds(59), "00:59", "00:00:59", "0d 00:00:59", "00:00:59"},
        {WholeSeconds(60), "01:00", "00:01:00", "0d 00:01:00", "00:01:00"},
        {WholeSeconds(3599), "59:59", "00:59:59", "0d 00:59:59", "00:59:59"},
        {WholeSeconds(3600), "60:00", "01:00:00", "0d 01:00:00", "01:00:00"},
        {WholeSeconds(86399), "1439:59", "23:59:59", "0d 23:59:59", "23:59:59"},
        {WholeSeconds(86400), "1440:00", "00:00:00", "1d 00:00:00", "24:00:00"},
        {WholeSeconds(3 * 86400 + 3725), "4382:05", "01:02:05", "3d 01:02:05", "73:02:05"},
        // The seconds' fraction is dropped, never rounded up: a timer shows 0 only once it is out.
        {TimeSpan::FromSeconds(59.999), "00:59", "00:00:59", "0d 00:00:59", "00:00:59"},
        {TimeSpan::FromSeconds(0.5), "00:00", "00:00:00", "0d 00:00:00", "00:00:00"},
        {WholeSeconds(-1), "00:00", "00:00:00", "0d 00:00:00", "00:00:00"},
        {TimeSpan::FromSeconds(-0.5), "00:00", "00:00:00", "0d 00:00:00", "00:00:00"},
        {TimeSpan(std::numeric_limits<std::int64_t>::min()), "00:00", "00:00:00", "0d 00:00:00", "00:00:00"},
        // The largest span: 922337203685 s.
        {TimeSpan(kMax), "15372286728:05", "02:48:05", "10675199d 02:48:05", "256204778:48:05"},
    };
    for (const Case& c : cases) {
        // The tick count is printed on a failure, which tells the rows apart, since the table has
        // no names.
        const auto s = c.span.Ticks();
        EXPECT_EQ(FormatMinutesSeconds(c.span), c.minutes) << s;
        EXPECT_EQ(FormatHoursMinutesSeconds(c.span), c.clock) << s;
        EXPECT_EQ(FormatDaysHoursMinutesSeconds(c.span, "d"), c.days) << s;
        EXPECT_EQ(FormatTotalHours(c.span), c.hours) << s;
    }
    // The day unit is the caller's text, as it stands.
    EXPECT_EQ(FormatDaysHoursMinutesSeconds(WholeSeconds(90000), " days,"), "1 days, 01:00:00");
}

}  // namespace
