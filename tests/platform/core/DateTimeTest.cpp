/*
 * Pins down how DateTime reads, writes and computes with dates. One test runs a table of texts
 * through Parse and compares the default text form; the other builds values from parts and checks
 * arithmetic, custom formats, spans and Unix ticks. No test reads the current time.
 */
#include <gtest/gtest.h>

#include "platform/core/DateTime.hpp"

using namespace platform;

namespace {

TEST(DateTimeText, ParserTable) {
    struct Case {
        const char* text;
        const char* expect;  // default form, or null when refused
    };
    // An offset is taken off to reach UTC: 07:05:09+09:00 becomes 22:05:09 on the day before.
    // Outer spaces are ignored, missing time parts count as zero, and February 29 passes in 2024
    // but not in 2023.
    const Case cases[] = {
        {"2026-12-26 07:05:09", "2026-12-26 07:05:09"},
        {"2026-12-26T07:05:09", "2026-12-26 07:05:09"},
        {"2026-12-26T07:05:09Z", "2026-12-26 07:05:09"},
        {"2026-12-26T07:05:09.1234567", "2026-12-26 07:05:09"},
        {"2026-12-26T07:05:09+09:00", "2026-12-25 22:05:09"},
        {"2026-12-26T07:05", "2026-12-26 07:05:00"},
        {"2026-12-26", "2026-12-26 00:00:00"},
        {"  2024-02-29 23:59:59 ", "2024-02-29 23:59:59"},
        {"2023-02-29 00:00:00", nullptr},
        {"2026-13-01 00:00:00", nullptr},
        {"2026-12-26 24:00:00", nullptr},
        {"26-12-2026", nullptr},
        {"2026/12/26 00:00:00", nullptr},
        {"2026-12-26 07:05:09 PM", nullptr},
        {"", nullptr},
        {"0000-01-01 00:00:00", nullptr},
    };
    for (const auto& c : cases) {
        std::string error;
        auto dt = DateTime::Parse(c.text, &error);
        if (c.expect) {
            ASSERT_TRUE(dt) << c.text << ": " << error;
            EXPECT_EQ(dt->ToString(), c.expect) << c.text;
        } else {
            EXPECT_FALSE(dt) << c.text;
            EXPECT_NE(error.find(c.text), std::string::npos) << "the error names the text";
        }
    }
    // ParseDefault is stricter than Parse: it refuses the T separator that the table above
    // accepts.
    EXPECT_TRUE(DateTime::ParseDefault("2026-12-26 07:05:09"));
    EXPECT_FALSE(DateTime::ParseDefault("2026-12-26T07:05:09"));
}

TEST(DateTimeText, CalendarArithmeticAndFormats) {
    auto dt = *DateTime::FromParts(2024, 1, 31, 13, 4, 5, 678);
    // February has no day 31, so the day is cut to the month's last, 29 in a leap year.
    EXPECT_EQ(dt.AddMonths(1).ToString(), "2024-02-29 13:04:05");
    EXPECT_EQ(dt.AddDays(1).ToString(), "2024-02-01 13:04:05");
    EXPECT_EQ(dt.dayOfWeek(), DayOfWeek::Wednesday);
    EXPECT_EQ(dt.DayOfYear(), 31);
    EXPECT_EQ(dt.Date().ToString(), "2024-01-31 00:00:00");
    // hh is the 12-hour clock, so 13 prints as 01 with PM; H is the 24-hour one. Quoted text is
    // copied as it stands.
    EXPECT_EQ(dt.ToString("yyyy.MM.dd hh:mm:ss.fff tt"), "2024.01.31 01:04:05.678 PM");
    EXPECT_EQ(dt.ToString("M/d 'at' H"), "1/31 at 13");
    auto later = *DateTime::FromParts(2024, 2, 1, 14, 4, 5, 678);
    TimeSpan span = later - dt;
    // The span is 25 hours. Days and Hours split it into 1 and 1, while TotalHours gives the
    // whole.
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 1);
    EXPECT_DOUBLE_EQ(span.TotalHours(), 25.0);
    EXPECT_EQ(DateTime::FromUnixTicks(0).ToString(), "1970-01-01 00:00:00");
    EXPECT_EQ(DateTime::FromUnixTicks(dt.UnixTicks()), dt);
}

}  // namespace
