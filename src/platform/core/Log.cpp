/*
 * Routes messages to the current World, or to standard error when there is none; World::Log then
 * applies the verbose filter and prefers the sink.
 */
#include "platform/core/Log.hpp"

#include <cstdio>

#include "platform/core/World.hpp"

namespace platform {

namespace {
const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "";
}
}  // namespace

void LogMessage(LogLevel level, std::string_view text) {
    if (World* w = World::current()) {
        w->Log(level, text);
        return;
    }
    // Without a World there is no verbose flag to ask, so debug text is dropped.
    if (level == LogLevel::Debug) return;
    // The explicit length is needed because a string_view may lack a terminating null.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
}

void World::Log(LogLevel level, std::string_view text) const {
    if (level == LogLevel::Debug && !verboseLog_) return;
    if (logSink_) {
        logSink_(level, text);
        return;
    }
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
}

}  // namespace platform
