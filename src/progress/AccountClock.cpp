/*
 * Gives the account rules the times kept by FunctionManager, turns stored times into text and
 * back, and compares calendar dates.
 */
#include "progress/AccountClock.hpp"

#include "foundation/core/FunctionManager.hpp"

namespace qm {

platform::DateTime AccountClock::Now() { return FunctionManager::GetCurruntDateTime(); }

platform::DateTime AccountClock::LoginTime() { return FunctionManager::_dateTimeLogin; }

platform::DateTime AccountClock::Read(std::string_view text) {
    return platform::DateTime::Parse(text).value_or(platform::DateTime());
}

std::string AccountClock::Write(const platform::DateTime& t) { return t.ToString(); }

// The first differing part decides, so 1 January is later than 31 December of the year before,
// although its month and day are smaller.
bool AccountClock::IsLaterDay(const platform::DateTime& now, const platform::DateTime& stored) {
    if (now.Year() != stored.Year()) return now.Year() > stored.Year();
    if (now.Month() != stored.Month()) return now.Month() > stored.Month();
    return now.Day() > stored.Day();
}

}  // namespace qm
