/*
 * Holds a date and time as one count of 100 ns ticks since 0001-01-01 and derives the fields from
 * it by division, with the date library turning day numbers into years, months and days. FromParts
 * is the checked way in: Parse reads text into parts, passes them through it and then applies the
 * fraction and offset in ticks, and AddMonths rebuilds its date with it. FromUnixTicks checks no
 * range. No time zone is stored, because Parse folds an offset into the ticks.
 */
#include "platform/core/DateTime.hpp"

#include <cctype>
#include <chrono>
#include <cmath>

#include <date/date.h>
#include <fmt/format.h>

namespace platform {

namespace {
constexpr std::int64_t kTicksPerDay = 86400 * kTicksPerSecond;
// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kEpochDays = 719162;
constexpr std::int64_t kMaxTicks = 3155378975999999999LL;  // 9999-12-31 23:59:59.9999999

// Day numbers here start at 0001-01-01 while the date library counts from 1970, hence the shift:
// day 719162 becomes 0, which is 1970-01-01.
date::year_month_day Ymd(std::int64_t ticks) {
    auto days = date::sys_days{date::days{ticks / kTicksPerDay - kEpochDays}};
    return date::year_month_day{days};
}
}  // namespace

TimeSpan TimeSpan::FromSeconds(double s) {
    return TimeSpan(static_cast<std::int64_t>(std::llround(s * kTicksPerSecond)));
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond) {
    // Hour 24 and second 60 are refused; the day is tested against its own month, so 29 February
    // passes only in leap years.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        return std::nullopt;
    auto ymd = date::year{year} / date::month{static_cast<unsigned>(month)} / date::day{static_cast<unsigned>(day)};
    std::int64_t days = date::sys_days{ymd}.time_since_epoch().count() + kEpochDays;
    std::int64_t ticks = days * kTicksPerDay + (hour * 3600LL + minute * 60LL + second) * kTicksPerSecond +
                         millisecond * 10'000LL;
    return DateTime(ticks);
}

DateTime DateTime::FromUnixTicks(std::int64_t unixTicks) { return DateTime(unixTicks + kEpochDays * kTicksPerDay); }
DateTime DateTime::MaxValue() { return DateTime(kMaxTicks); }
std::int64_t DateTime::UnixTicks() const { return ticks_ - kEpochDays * kTicksPerDay; }

int DateTime::Year() const { return static_cast<int>(Ymd(ticks_).year()); }
int DateTime::Month() const { return static_cast<int>(static_cast<unsigned>(Ymd(ticks_).month())); }
int DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(Ymd(ticks_).day())); }
int DateTime::Hour() const { return static_cast<int>((ticks_ % kTicksPerDay) / (3600 * kTicksPerSecond)); }
int DateTime::Minute() const { return static_cast<int>((ticks_ % (3600 * kTicksPerSecond)) / (60 * kTicksPerSecond)); }
int DateTime::Second() const { return static_cast<int>((ticks_ % (60 * kTicksPerSecond)) / kTicksPerSecond); }
int DateTime::Millisecond() const { return static_cast<int>((ticks_ % kTicksPerSecond) / 10'000); }

// Monday is 1 and Sunday 0: 1970-01-01 is day 719162, and 719163 % 7 = 4, a Thursday.
DayOfWeek DateTime::dayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<DayOfWeek>((ticks_ / kTicksPerDay + 1) % 7);
}

int DateTime::DayOfYear() const {
    auto ymd = Ymd(ticks_);
    auto jan1 = date::sys_days{ymd.year() / date::January / 1};
    return static_cast<int>((date::sys_days{ymd} - jan1).count()) + 1;
}

DateTime DateTime::Date() const { return DateTime(ticks_ - ticks_ % kTicksPerDay); }
TimeSpan DateTime::TimeOfDay() const { return TimeSpan(ticks_ % kTicksPerDay); }

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Zero for an unknown month also keeps the index below inside the table.
    if (month < 1 || month > 12) return 0;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

DateTime DateTime::AddMonths(int months) const {
    // Months are counted from zero so that the division carries over years: 2024-01-31 plus 1
    // gives 24289, which is 2024, month 2, and the day drops from 31 to 29.
    int total = Year() * 12 + (Month() - 1) + months;
    int y = total / 12, m = total % 12 + 1;
    // Outside years 1 to 9999 the date comes back unchanged; past this test FromParts cannot fail,
    // so its result is used without a check.
    if (y < 1 || y > 9999) return *this;
    int d = std::min(Day(), DaysInMonth(y, m));
    auto base = FromParts(y, m, d);
    return DateTime(base->ticks_ + ticks_ % kTicksPerDay);
}

std::string DateTime::ToString() const {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", Year(), Month(), Day(), Hour(), Minute(), Second());
}

// Walks the pattern from left to right: a run of one letter makes one field, quoted text and the
// character after a backslash are copied, and other characters stand for themselves.
std::string DateTime::ToString(std::string_view p) const {
    std::string out;
    size_t i = 0;
    auto run = [&](char c) {
        size_t n = 0;
        while (i + n < p.size() && p[i + n] == c) ++n;
        return n;
    };
    while (i < p.size()) {
        char c = p[i];
        size_t n = 1;
        switch (c) {
            case 'y':
                n = run('y');
                // One or two letters give the year within its century, so 2005 is 5 or 05; longer
                // runs give the full year padded to the run.
                out += n <= 2 ? fmt::format("{:0{}}", Year() % 100, n) : fmt::format("{:0{}}", Year(), n);
                break;
            case 'M': n = run('M'); out += fmt::format("{:0{}}", Month(), std::min<size_t>(n, 2)); break;
            case 'd': n = run('d'); out += fmt::format("{:0{}}", Day(), std::min<size_t>(n, 2)); break;
            case 'H': n = run('H'); out += fmt::format("{:0{}}", Hour(), std::min<size_t>(n, 2)); break;
            case 'h': {
                n = run('h');
                // Hours 0 and 12 both show as 12, and 13 as 1.
                int h12 = Hour() % 12 == 0 ? 12 : Hour() % 12;
                out += fmt::format("{:0{}}", h12, std::min<size_t>(n, 2));
                break;
            }
            case 'm': n = run('m'); out += fmt::format("{:0{}}", Minute(), std::min<size_t>(n, 2)); break;
            case 's': n = run('s'); out += fmt::format("{:0{}}", Second(), std::min<size_t>(n, 2)); break;
            case 'f': {
                // Ticks hold seven decimal digits, so longer runs are capped. Digits are cut, not
                // rounded: 1234567 with fff gives 123.
                n = std::min<size_t>(run('f'), 7);
                std::int64_t frac = ticks_ % kTicksPerSecond;
                for (size_t k = n; k < 7; ++k) frac /= 10;
                out += fmt::format("{:0{}}", frac, n);
                // Counts the run again without the cap, so that letters past the seventh are
                // skipped.
                n = run('f');
                break;
            }
            case 't': n = run('t'); out += Hour() < 12 ? (n == 1 ? "A" : "AM") : (n == 1 ? "P" : "PM"); break;
            case '\'': {
                size_t end = p.find('\'', i + 1);
                // An unclosed quote takes the rest of the pattern; i then lands past the end,
                // which stops the loop.
                if (end == std::string_view::npos) end = p.size();
                out.append(p.substr(i + 1, end - i - 1));
                n = end - i + 1;
                break;
            }
            case '\\':
                if (i + 1 < p.size()) out += p[i + 1];
                n = 2;
                break;
            default: out += c;
        }
        i += n;
    }
    return out;
}

namespace {
struct Cursor {
    std::string_view s;
    size_t i = 0;
    // All or nothing: on failure neither the position nor out changes.
    bool Digits(size_t n, int& out) {
        if (i + n > s.size()) return false;
        int v = 0;
        for (size_t k = 0; k < n; ++k) {
            char c = s[i + k];
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
            v = v * 10 + (c - '0');
        }
        i += n;
        out = v;
        return true;
    }
    bool Char(char c) {
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    bool AtEnd() const { return i == s.size(); }
};

// Always returns empty, so Parse can fail in a single return statement; error may be null.
std::optional<DateTime> Fail(std::string* error, std::string_view text, std::string_view why) {
    if (error) *error = fmt::format("not a date-time \"{}\": {}", text, why);
    return std::nullopt;
}
}  // namespace

std::optional<DateTime> DateTime::Parse(std::string_view text, std::string* error) {
    std::string_view t = text;
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
    Cursor c{t};
    int y, mo, d, h = 0, mi = 0, s = 0;
    if (!c.Digits(4, y) || !c.Char('-') || !c.Digits(2, mo) || !c.Char('-') || !c.Digits(2, d))
        return Fail(error, text, "expected yyyy-MM-dd");
    std::int64_t fraction = 0;
    std::int64_t offsetTicks = 0;
    if (!c.AtEnd()) {
        if (!c.Char(' ') && !c.Char('T')) return Fail(error, text, "expected ' ' or 'T' after the date");
        if (!c.Digits(2, h) || !c.Char(':') || !c.Digits(2, mi)) return Fail(error, text, "expected HH:mm");
        if (c.Char(':') && !c.Digits(2, s)) return Fail(error, text, "expected seconds");
        if (c.Char('.') || c.Char(',')) {
            size_t start = c.i;
            std::int64_t scale = kTicksPerSecond;
            while (c.i < t.size() && std::isdigit(static_cast<unsigned char>(t[c.i]))) {
                // Each digit weighs a tenth of the one before: .25 is 2,000,000 + 500,000 ticks.
                // From the eighth digit on the scale is 0, so the rest is read but adds nothing.
                scale /= 10;
                fraction += (t[c.i] - '0') * scale;
                ++c.i;
            }
            if (c.i == start) return Fail(error, text, "expected digits after the decimal point");
        }
        if (c.Char('Z')) {
        } else if (c.i < t.size() && (t[c.i] == '+' || t[c.i] == '-')) {
            int sign = t[c.i] == '-' ? -1 : 1;
            ++c.i;
            int oh, om = 0;
            if (!c.Digits(2, oh)) return Fail(error, text, "expected an offset hh:mm");
            // The colon is optional, as are the minutes: +05:30, +0530 and +05 all read.
            c.Char(':');
            if (!c.AtEnd() && !c.Digits(2, om)) return Fail(error, text, "expected offset minutes");
            if (oh > 14 || om > 59) return Fail(error, text, "offset out of range");
            offsetTicks = sign * (oh * 3600LL + om * 60LL) * kTicksPerSecond;
        }
        if (!c.AtEnd()) return Fail(error, text, "unexpected characters after the time");
    }
    auto dt = FromParts(y, mo, d, h, mi, s);
    if (!dt) return Fail(error, text, "date or time out of range");
    // The offset is taken off to reach UTC: 12:00+02:00 becomes 10:00. Without one the time is
    // kept as written.
    std::int64_t ticks = dt->ticks_ + fraction - offsetTicks;
    // The offset can push a valid date over either end, such as 0001-01-01 00:00+01:00.
    if (ticks < 0 || ticks > kMaxTicks) return Fail(error, text, "out of range");
    return DateTime(ticks);
}

std::optional<DateTime> DateTime::ParseDefault(std::string_view text) {
    // The length test comes first so that text[10] exists; a bare date and the T form are refused
    // here although Parse takes them.
    if (text.size() != 19 || text[10] != ' ') return std::nullopt;
    return Parse(text);
}

}  // namespace platform
