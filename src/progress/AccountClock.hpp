#pragma once
// The times the account rules read: the game's now (server time plus monotonic time since the
// last synchronisation) and the sign-in time. Every daily, energy and time-limited rule of the
// account asks these, never the device's calendar clock.
#include <string_view>

#include "platform/core/DateTime.hpp"

namespace qm {

class AccountClock {
public:
    AccountClock() = delete;

    // The game clock's now (FunctionManager::GetCurruntDateTime) and the time of the last sign-in
    // (FunctionManager::_dateTimeLogin).
    static platform::DateTime Now();
    static platform::DateTime LoginTime();

    // A stored time text as a date-time; an unreadable text reads as the earliest date-time.
    static platform::DateTime Read(std::string_view text);
    // The text form every record stores.
    static std::string Write(const platform::DateTime& t);

    // True when `now` lies on a later calendar date than the stored time (the time of day plays
    // no part; a stored time in the future never counts).
    static bool IsLaterDay(const platform::DateTime& now, const platform::DateTime& stored);
};

}  // namespace qm
