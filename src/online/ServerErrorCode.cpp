/*
 * Turns the text of a server error number into one fixed action by looking it up in four lists,
 * one after the other.
 */
#include "online/ServerErrorCode.hpp"

#include <array>

namespace qm {

namespace {

// The size must match the number of entries: a larger one would leave empty views at the end, and
// an empty code would then match.
constexpr std::array<std::string_view, 20> kRestart = {"1",  "11", "12", "13", "14", "15",  "16",
                                                       "17", "18", "19", "20", "41", "42",  "43",
                                                       "44", "95", "96", "101", "201", "202"};
constexpr std::array<std::string_view, 2> kQuit = {"22", "98"};
constexpr std::array<std::string_view, 3> kRetry = {"23", "24", "25"};
constexpr std::array<std::string_view, 12> kClose = {"401", "402", "403", "404", "405", "406",
                                                     "407", "501", "502", "503", "504", "601"};

template <std::size_t N>
bool In(const std::array<std::string_view, N>& list, std::string_view code) {
    for (auto c : list)
        if (c == code) return true;
    return false;
}

}  // namespace

// No code stands in two lists, so the order of the tests does not matter now; a code added to a
// second list would take the earlier action.
ServerErrorAction GetServerErrorAction(std::string_view code) {
    if (In(kRestart, code)) return ServerErrorAction::OkRestart;
    if (In(kQuit, code)) return ServerErrorAction::OkQuit;
    if (In(kRetry, code)) return ServerErrorAction::RetryOrQuit;
    if (In(kClose, code)) return ServerErrorAction::OkClose;
    return ServerErrorAction::Nothing;  // "0", "97", "203", "204" and every other number
}

}  // namespace qm
