#pragma once
// Calendar date-times without a time zone, at 100 ns resolution, and their text forms. The
// default text form is invariant "yyyy-MM-dd HH:mm:ss"; the general parser also takes the
// usual ISO 8601 variants.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Clock.hpp"

namespace platform {

class TimeSpan {
public:
    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    static TimeSpan FromSeconds(double s);
    static TimeSpan FromMinutes(double m) { return FromSeconds(m * 60); }
    static TimeSpan FromHours(double h) { return FromSeconds(h * 3600); }
    static TimeSpan FromDays(double d) { return FromSeconds(d * 86400); }

    constexpr std::int64_t Ticks() const { return ticks_; }
    double TotalSeconds() const { return static_cast<double>(ticks_) / kTicksPerSecond; }
    double TotalMinutes() const { return TotalSeconds() / 60; }
    double TotalHours() const { return TotalSeconds() / 3600; }
    double TotalDays() const { return TotalSeconds() / 86400; }
    double TotalMilliseconds() const { return static_cast<double>(ticks_) / 10'000; }
    // Components of the span, truncated toward zero as the engine's spans are.
    int Days() const { return static_cast<int>(ticks_ / (86400 * kTicksPerSecond)); }
    int Hours() const { return static_cast<int>((ticks_ / (3600 * kTicksPerSecond)) % 24); }
    int Minutes() const { return static_cast<int>((ticks_ / (60 * kTicksPerSecond)) % 60); }
    int Seconds() const { return static_cast<int>((ticks_ / kTicksPerSecond) % 60); }

    constexpr auto operator<=>(const TimeSpan&) const = default;
    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks_ + o.ticks_); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks_ - o.ticks_); }
    constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }

private:
    std::int64_t ticks_ = 0;
};

enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
public:
    // 0001-01-01 00:00:00.
    constexpr DateTime() = default;
    // Nothing for a date or time out of range.
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int millisecond = 0);
    static DateTime FromUnixTicks(std::int64_t unixTicks);
    static DateTime FromTicks(std::int64_t ticks) { return DateTime(ticks); }
    static DateTime MinValue() { return DateTime(0); }
    static DateTime MaxValue();

    std::int64_t Ticks() const { return ticks_; }
    std::int64_t UnixTicks() const;
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    DayOfWeek dayOfWeek() const;
    int DayOfYear() const;
    DateTime Date() const;
    TimeSpan TimeOfDay() const;
    static int DaysInMonth(int year, int month);

    DateTime Add(TimeSpan span) const { return DateTime(ticks_ + span.Ticks()); }
    DateTime AddSeconds(double s) const { return Add(TimeSpan::FromSeconds(s)); }
    DateTime AddMinutes(double m) const { return Add(TimeSpan::FromMinutes(m)); }
    DateTime AddHours(double h) const { return Add(TimeSpan::FromHours(h)); }
    DateTime AddDays(double d) const { return Add(TimeSpan::FromDays(d)); }
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const { return AddMonths(years * 12); }

    auto operator<=>(const DateTime&) const = default;
    DateTime operator+(TimeSpan s) const { return Add(s); }
    DateTime operator-(TimeSpan s) const { return Add(-s); }
    TimeSpan operator-(const DateTime& o) const { return TimeSpan(ticks_ - o.ticks_); }

    // "yyyy-MM-dd HH:mm:ss".
    std::string ToString() const;
    // Custom pattern: yyyy yy MM M dd d HH H hh h mm m ss s fff ff f tt, 'literal', \c;
    // any other character is copied.
    std::string ToString(std::string_view pattern) const;

    // The default form, "yyyy-MM-dd", and ISO 8601 ("T" separator, fractional seconds,
    // "Z" or an offset, which is folded into the value). Nothing for anything else, with the
    // reason in `error`.
    static std::optional<DateTime> Parse(std::string_view text, std::string* error = nullptr);
    // The exact default form only.
    static std::optional<DateTime> ParseDefault(std::string_view text);

private:
    constexpr explicit DateTime(std::int64_t ticks) : ticks_(ticks) {}
    std::int64_t ticks_ = 0;
};

}  // namespace platform
