/*
 * Funnels the typed LogEvent overloads into the one taking a parameter list, which alone talks to
 * the analytics service looked up in the world.
 */
#include "online/services/AnalyticsManager.hpp"

#include "platform/core/World.hpp"
#include "platform/services/Services.hpp"

namespace qm {

// The explicit vector type selects the list overload.
void AnalyticsManager::LogEvent(const std::string& eventName) { LogEvent(eventName, std::vector<platform::AnalyticsParameter>{}); }

void AnalyticsManager::LogEvent(const std::string& eventName, const std::string& paramName, int32_t paramValue) {
    LogEvent(eventName, {{paramName, static_cast<std::int64_t>(paramValue)}});
}

void AnalyticsManager::LogEvent(const std::string& eventName, const std::string& paramName, float paramValue) {
    // Widening keeps the float's own value, so 0.1f is logged as about 0.100000001, not as 0.1.
    LogEvent(eventName, {{paramName, static_cast<double>(paramValue)}});
}

void AnalyticsManager::LogEvent(const std::string& eventName, const std::string& paramName,
                                const std::string& paramValue) {
    LogEvent(eventName, {{paramName, paramValue}});
}

void AnalyticsManager::LogEvent(const std::string& eventName,
                                const std::vector<platform::AnalyticsParameter>& parameters) {
    world().Get<platform::Services>().analytics().LogEvent(eventName, parameters);
}

}  // namespace qm
