// FunctionManager: the game clock, date operations and number texts.
#include <cmath>

#include "foundation/core/FunctionManager.hpp"
#include "foundation/core/GameState.hpp"
#include "foundation/core/MyUtil.hpp"
#include "foundation/core/NumberText.hpp"
#include "platform/core/Log.hpp"

namespace qm {

using platform::DateTime;
using platform::TimeSpan;

// Only SetLoginTime and ResetClock write this; GetCurruntDateTime does not read it, so setting the
// login time leaves the game clock where it was.
DateTime FunctionManager::_dateTimeLogin;
DateTime FunctionManager::_dateTimeServer;
// Pairs with _dateTimeServer: the reading taken at the moment that server time was stored.
// Changing one without the other shifts every "now" by the difference.
int64_t FunctionManager::_lStartNanoTime = 0;
std::vector<RollinData> FunctionManager::_listRollingText;

namespace {

// On failure the error names the caller's purpose (`what`), the raw text and the parser's reason,
// and the empty result leaves the fallback to the caller.
std::optional<DateTime> ParseTime(std::string_view text, std::string_view what) {
    std::string error;
    auto t = DateTime::Parse(text, &error);
    if (!t) platform::LogError("{}: \"{}\" is not a date-time ({})", what, text, error);
    return t;
}

}  // namespace

// ---- clock

bool FunctionManager::SetLoginTime(std::string_view strDateTimeServer) {
    auto t = ParseTime(strDateTimeServer, "login time");
    if (!t) return false;
    _dateTimeLogin = *t;
    return true;
}

// Both halves of the clock change together, and only after the text has parsed, so a bad text
// leaves the previous synchronisation running.
bool FunctionManager::TimerStart(std::string_view strDateTimeServer) {
    auto t = ParseTime(strDateTimeServer, "server time");
    if (!t) return false;
    _dateTimeServer = *t;
    _lStartNanoTime = MyUtil::GetSystemNanoTime();
    return true;
}

int64_t FunctionManager::GetCurruntProgressedNanoTime() { return MyUtil::GetSystemNanoTime() - _lStartNanoTime; }

// A reading 2,500,000,000 ns after the sync gives 25,000,000 ticks, so the result is the server
// time plus 2.5 s. The integer division drops anything below one tick.
DateTime FunctionManager::GetCurruntDateTime() {
    // Nanoseconds to 100 ns ticks: the span the monotonic clock measured since the sync.
    return _dateTimeServer + TimeSpan(GetCurruntProgressedNanoTime() / 100);
}

// The game clock and the developer log go with the World that set them.
const bool kResetWithWorld = GameState::AddReset(&FunctionManager::ResetClock);

void FunctionManager::ResetClock() {
    _dateTimeLogin = DateTime();
    _dateTimeServer = DateTime();
    _lStartNanoTime = 0;
    _listRollingText.clear();
    _bDeveloperLog = false;
}

// ---- dates

DateTime FunctionManager::GetDate_DeleteUnderHour(const DateTime& dateTime) { return dateTime.Date(); }

int32_t FunctionManager::GetDayOfWeek(const DateTime& dateTime) {
    int d = static_cast<int>(dateTime.dayOfWeek());  // Sunday 0
    return d == 0 ? 7 : d;
}

// Full weeks from the standard date to the target. With a Wednesday as standard and the following
// Monday as target, bMondayStart moves the start back 2 days to its Monday, so 7 days give 1;
// without it 5 days give 0. The division truncates towards zero, so a target 1 to 6 days before
// the start also gives 0.
int32_t FunctionManager::GetWeeks(const DateTime& standardDate, const DateTime& targetDate, bool bMondayStart) {
    // Times of day are cut first, so 23:00 to 01:00 the next morning counts as one day.
    DateTime s = GetDate_DeleteUnderHour(standardDate);
    DateTime t = GetDate_DeleteUnderHour(targetDate);
    if (bMondayStart) s = s.AddDays(-(GetDayOfWeek(s) - 1));
    const auto days = static_cast<int32_t>(std::trunc((t - s).TotalDays()));
    return days / 7;
}

std::optional<DateTime> FunctionManager::ChangeStringToDateTime(std::string_view text) { return ParseTime(text, "date-time"); }

// A negative span means the deadline has already passed.
TimeSpan FunctionManager::GetRemainTime(std::string_view standardTime, float fSeconds) {
    auto stored = ParseTime(standardTime, "remaining time");
    if (!stored) return TimeSpan();
    return stored->AddSeconds(fSeconds) - GetCurruntDateTime();
}

TimeSpan FunctionManager::GetRemainTime(const DateTime& standardTime, const DateTime& destTime) {
    return destTime - standardTime;
}

// The end is exclusive: of two periods that meet, the shared instant belongs to the later one, and
// a period whose start equals its end contains nothing.
bool FunctionManager::IsCheckData(const DateTime& start, const DateTime& current, const DateTime& end) {
    return start <= current && current < end;
}

// All three texts are parsed before the test, so each bad one gets its own error; the && chain
// keeps an empty result from being dereferenced.
bool FunctionManager::IsCheckData(std::string_view start, std::string_view current, std::string_view end) {
    auto s = ParseTime(start, "period start");
    auto c = ParseTime(current, "period time");
    auto e = ParseTime(end, "period end");
    return s && c && e && IsCheckData(*s, *c, *e);
}

bool FunctionManager::TimeOverCheck(std::string_view strTime, int32_t iSeconds) {
    auto stored = ParseTime(strTime, "stored time");
    if (!stored) return false;
    return GetCurruntDateTime() >= stored->AddSeconds(iSeconds);
}

// Compares calendar fields, not elapsed time: stored 23:59 and now 00:01 the next day is true,
// while 00:01 to 23:59 on one day is false.
bool FunctionManager::TimeOverCheck_Day(std::string_view strTime) {
    auto parsed = ParseTime(strTime, "stored day");
    if (!parsed) return false;
    const DateTime& stored = *parsed;
    if (GetCurruntDateTime().Year() > stored.Year()) return true;
    if (GetCurruntDateTime().Year() == stored.Year() && GetCurruntDateTime().Month() > stored.Month()) return true;
    // Stops an earlier year or month before the day test; otherwise stored 15 March against now 20
    // February would pass as 20 > 15.
    if (GetCurruntDateTime().Year() != stored.Year() || GetCurruntDateTime().Month() != stored.Month()) return false;
    return GetCurruntDateTime().Day() > stored.Day();
}

// ---- formatting

std::string FunctionManager::WealthChange(int64_t amount) {
    if (amount == 0) return "0";
    return NumberText::Grouped(amount);
}

}  // namespace qm
