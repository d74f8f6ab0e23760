#pragma once
// The fixed actions of the server's error numbers ("err_no"); the texts come from the
// error-code table.
#include <string_view>

namespace qm {

enum class ServerErrorAction {
    Nothing,     // also every number not listed
    OkRestart,   // OK popup; OK restarts the app from the title
    OkQuit,      // OK popup; OK quits
    RetryOrQuit, // Yes/No popup; Yes runs the retry action (or only closes), No quits
    OkClose,     // OK popup; OK only closes it
};

ServerErrorAction GetServerErrorAction(std::string_view strErrorNo);

}  // namespace qm
