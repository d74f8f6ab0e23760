/*
 * Checks the game's clock, its date rules and its number texts against tables of fixed values. A
 * sync stores the server's time together with the monotonic reading, and the current time is that
 * server time plus what the monotonic clock has gained since. The clock tests therefore sync first
 * and move the clocks by hand, so that results are exact. The date and number tests at the end are
 * pure functions and need no world.
 */
#include <gtest/gtest.h>

#include "foundation/core/CoreFixture.hpp"
#include "foundation/core/MyUtil.hpp"
#include "foundation/core/NumberText.hpp"

namespace qm::test {
namespace {

using platform::DateTime;
using FM = FunctionManager;

// Dereferences the parse result unchecked, so it is only for literals that are known to parse.
DateTime At(const char* text) { return *DateTime::Parse(text); }

struct ClockFixture : CoreFixture {};

TEST_F(ClockFixture, NowIsServerTimePlusMonotonicTime) {
    // Starts from a reading other than zero, so the elapsed time below is right only if the
    // reading at the sync is subtracted: 90.5 s, not 213.5 s.
    mono->Set(123 * platform::kTicksPerSecond);
    EXPECT_EQ(MyUtil::GetSystemNanoTime(), 123'000'000'000LL);
    ASSERT_TRUE(FM::SetLoginTime("2026-03-01 08:00:00"));
    ASSERT_TRUE(FM::TimerStart("2026-03-01 08:00:00"));
    EXPECT_EQ(FM::_dateTimeLogin, At("2026-03-01 08:00:00"));
    mono->AdvanceSeconds(90.5);
    EXPECT_EQ(FM::GetCurruntProgressedNanoTime(), 90'500'000'000LL);
    EXPECT_EQ(FM::GetCurruntDateTime().ToString("yyyy-MM-dd HH:mm:ss.fff"), "2026-03-01 08:01:30.500");
    // The device's calendar plays no part: changing it changes nothing between two reads.
    DateTime before = FM::GetCurruntDateTime();
    // Moves the calendar clock 400 days ahead. The difference read next must still be the 2 s of
    // the monotonic clock.
    wall->Set(wall->UnixTicks() + 400LL * 86400 * platform::kTicksPerSecond);
    mono->AdvanceSeconds(2);
    EXPECT_EQ((FM::GetCurruntDateTime() - before).TotalSeconds(), 2.0);
    // A later sync replaces both references: now may jump back to the server's time.
    ASSERT_TRUE(FM::TimerStart("2026-03-01 07:59:00"));
    EXPECT_EQ(FM::GetCurruntDateTime(), At("2026-03-01 07:59:00"));
}

TEST_F(ClockFixture, BeforeTheFirstSyncNowIsTheMinimumPlusTheRawReading) {
    mono->Set(5 * platform::kTicksPerSecond);
    // With no sync both references are at their start values, so the 5 s reading is added to the
    // minimum date.
    EXPECT_EQ(FM::GetCurruntDateTime(), DateTime::MinValue().AddSeconds(5));
}

TEST_F(ClockFixture, UnreadableServerTimeKeepsTheClock) {
    ASSERT_TRUE(FM::TimerStart("2026-03-01 08:00:00"));
    mono->AdvanceSeconds(10);
    EXPECT_FALSE(FM::TimerStart("not a time"));
    EXPECT_FALSE(FM::SetLoginTime(""));
    // The failed calls leave both references alone, so the 10 s still count from the good sync.
    EXPECT_EQ(FM::GetCurruntDateTime(), At("2026-03-01 08:00:10"));
    // One error for each of the two rejected texts.
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(ClockFixture, DayChangeTable) {
    struct Case {
        const char* now;
        const char* stored;
        bool expect;
    };
    // The calendar date decides, not the hours between: the first row is two minutes apart and
    // counts as a new day, while the second is almost 24 hours apart and does not. Year comes
    // before month and month before day, so 28 February 2026 is later than 31 March 2025 although
    // its month and day are smaller.
    const Case cases[] = {
        {"2026-03-02 00:01:00", "2026-03-01 23:59:00", true},   // just past midnight
        {"2026-03-02 23:59:00", "2026-03-02 00:01:00", false},  // same day
        {"2026-03-02 12:00:00", "2026-03-03 00:00:00", false},  // stored tomorrow
        {"2026-04-01 00:00:00", "2026-03-31 23:00:00", true},   // later month
        {"2027-01-01 00:00:00", "2026-12-31 23:59:59", true},   // later year
        {"2026-03-05 00:00:00", "2027-01-01 00:00:00", false},  // stored next year, later day-of-month rule ignored
        {"2026-02-28 00:00:00", "2025-03-31 00:00:00", true},
        {"2026-03-02 00:00:00", "garbage", false},  // no day change on bad data
    };
    for (const Case& c : cases) {
        // Each row syncs again. The monotonic clock stands still meanwhile, so the current time is
        // exactly the row's value.
        ASSERT_TRUE(FM::TimerStart(c.now));
        EXPECT_EQ(FM::TimeOverCheck_Day(c.stored), c.expect) << c.now << " vs " << c.stored;
    }
}

TEST_F(ClockFixture, TimeLeftAndTimeOver) {
    ASSERT_TRUE(FM::TimerStart("2026-03-01 08:00:00"));
    EXPECT_DOUBLE_EQ(FM::GetRemainTime("2026-03-01 07:59:00", 90).TotalSeconds(), 30);
    EXPECT_DOUBLE_EQ(FM::GetRemainTime("2026-03-01 07:50:00", 60).TotalSeconds(), -540);
    EXPECT_TRUE(FM::TimeOverCheck("2026-03-01 07:59:00", 60));  // exactly due
    EXPECT_FALSE(FM::TimeOverCheck("2026-03-01 07:59:00", 61));
    // Unreadable text is never due, even with zero seconds to wait.
    EXPECT_FALSE(FM::TimeOverCheck("bad", 0));
    EXPECT_TRUE(FM::IsCheckData(At("2026-03-01 00:00:00"), At("2026-03-01 00:00:00"), At("2026-03-02 00:00:00")));
    EXPECT_FALSE(FM::IsCheckData("2026-03-01 00:00:00", "2026-03-02 00:00:00", "2026-03-02 00:00:00"));
    // A T between date and time is accepted as well as a space; the slash form in the next line
    // gives no value.
    EXPECT_EQ(FM::ChangeStringToDateTime("2026-03-01T10:00:00"), At("2026-03-01 10:00:00"));
    EXPECT_FALSE(FM::ChangeStringToDateTime("03/01/2026"));
}

TEST(DateTest, WeeksAndDaysOfWeek) {
    // Days are numbered from Monday as 1 to Sunday as 7.
    EXPECT_EQ(FM::GetDayOfWeek(At("2026-03-01 10:00:00")), 7);  // a Sunday
    EXPECT_EQ(FM::GetDayOfWeek(At("2026-03-02 10:00:00")), 1);
    EXPECT_EQ(FM::GetDayOfWeek(At("2026-03-07 10:00:00")), 6);
    EXPECT_EQ(FM::GetDate_DeleteUnderHour(At("2026-03-01 23:59:59")), At("2026-03-01 00:00:00"));
    struct Case {
        const char* from;
        const char* to;
        bool monday;
        int expect;
    };
    // With the flag set, weeks change on Monday, so two hours from Sunday night into Monday give
    // 1. Without it the days are divided by seven: 14 days give 2, and the two hours give 0.
    const Case cases[] = {
        {"2026-03-01 23:00:00", "2026-03-02 01:00:00", true, 1},   // Sunday to the next Monday
        {"2026-03-01 23:00:00", "2026-03-02 01:00:00", false, 0},
        {"2026-03-02 00:00:00", "2026-03-08 23:59:00", true, 0},   // Monday to Sunday of that week
        {"2026-03-02 00:00:00", "2026-03-16 00:00:00", false, 2},
        {"2026-03-16 00:00:00", "2026-03-02 00:00:00", false, -2},  // backwards
        {"2026-03-10 00:00:00", "2026-03-01 00:00:00", false, -1},  // -9 days truncate toward zero
    };
    for (const Case& c : cases) EXPECT_EQ(FM::GetWeeks(At(c.from), At(c.to), c.monday), c.expect) << c.from << " " << c.to;
}

TEST(NumberTextTest, WealthAndGeneralAndFixedTable) {
    EXPECT_EQ(FM::WealthChange(0), "0");
    EXPECT_EQ(FM::WealthChange(5), "5");
    EXPECT_EQ(FM::WealthChange(999), "999");
    EXPECT_EQ(FM::WealthChange(1000), "1,000");
    EXPECT_EQ(FM::WealthChange(1234567890123), "1,234,567,890,123");
    EXPECT_EQ(FM::WealthChange(-1234), "-1,234");

    struct G {
        float v;
        const char* expect;
    };
    // Floats are written with up to seven significant digits, which hides the rounding noise of
    // 0.15f * 100. The exponent form starts at 1E+07 for large values and at 1E-05 for small ones;
    // 0.0001 is still written out.
    const G general[] = {{1, "1"},          {0.5f, "0.5"},        {0, "0"},          {0.15f * 100, "15"},
                         {2.5f, "2.5"},     {1.0f / 3, "0.3333333"}, {1e7f, "1E+07"}, {123456.7f, "123456.7"},
                         {-0.25f, "-0.25"}, {0.0001f, "0.0001"},  {1e-5f, "1E-05"}};
    for (const G& g : general) EXPECT_EQ(NumberText::General(g.v), g.expect) << g.v;
    EXPECT_EQ(NumberText::General(0.1 + 0.2), "0.3");

    struct F {
        double v;
        int decimals;
        bool groups;
        const char* expect;
    };
    // A double holds 2.675 as slightly less, yet the result is 2.68, so rounding works on the
    // decimal digits. A negative value that rounds to zero loses its sign, and a carry may add a
    // digit, as 99.96 becomes 100.0.
    const F fixed[] = {
        {0.5, 0, false, "1"},       {1.5, 0, false, "2"},      {2.5, 0, false, "3"},  // half away from zero
        {-2.5, 0, false, "-3"},     {-0.4, 0, false, "0"},     {2.675, 2, false, "2.68"},
        {0.0096, 2, false, "0.01"}, {0.0004, 2, false, "0.00"}, {99.96, 1, false, "100.0"},
        {1234567.5, 0, true, "1,234,568"}, {12.3, 3, false, "12.300"}, {0, 1, false, "0.0"},
        {999.5, 0, true, "1,000"},
    };
    for (const F& f : fixed) EXPECT_EQ(NumberText::Fixed(f.v, f.decimals, f.groups), f.expect) << f.v;
    EXPECT_EQ(NumberText::Fixed(0.15f * 100 * 0.5f, 0), "8");  // 7.5000005 as 7 digits: 7.5 rounds up

    // The width counts digits and not the sign, so -5 becomes -05. Longer numbers are not cut.
    EXPECT_EQ(NumberText::Padded(5, 2), "05");
    EXPECT_EQ(NumberText::Padded(123, 2), "123");
    EXPECT_EQ(NumberText::Padded(-5, 2), "-05");
}

}  // namespace
}  // namespace qm::test
