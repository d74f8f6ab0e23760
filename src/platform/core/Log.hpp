#pragma once
// The engine's console. Messages go to the current World's sink (tests capture it), or to
// standard error when no World exists. Debug messages are dropped unless verbose is on.
#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace platform {

enum class LogLevel { Debug, Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

void LogMessage(LogLevel level, std::string_view text);

template <typename... Args>
void LogDebug(fmt::format_string<Args...> f, Args&&... args) {
    LogMessage(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void LogInfo(fmt::format_string<Args...> f, Args&&... args) {
    LogMessage(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void LogWarning(fmt::format_string<Args...> f, Args&&... args) {
    LogMessage(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void LogError(fmt::format_string<Args...> f, Args&&... args) {
    LogMessage(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
}

}  // namespace platform
