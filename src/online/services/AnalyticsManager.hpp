/*
 * Publishes one component as `_this` between Awake and OnDestroy and offers an overload for each
 * kind of parameter value. Callers test `_this` first, as it is null outside that span.
 */
#pragma once
// AnalyticsManager: named events with at most one parameter, passed to the analytics service
// unchanged. Callers reach it through `_this`.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/services/Analytics.hpp"

namespace qm {

class AnalyticsManager : public platform::Component {
public:
    static inline platform::Ref<AnalyticsManager> _this;

    void Awake() override { _this = this; }
    void OnDestroy() override {
        // Clears the pointer only if it still names this instance, so destroying an older one
        // leaves a newer one published.
        if (_this.get() == this) _this = nullptr;
    }

    void LogEvent(const std::string& eventName);
    void LogEvent(const std::string& eventName, const std::string& paramName, int32_t paramValue);
    void LogEvent(const std::string& eventName, const std::string& paramName, float paramValue);
    void LogEvent(const std::string& eventName, const std::string& paramName, const std::string& paramValue);
    // Neither pointer may be null, since both are turned into std::string.
    void LogEvent(const std::string& eventName, const char* paramName, const char* paramValue) {
        LogEvent(eventName, std::string(paramName), std::string(paramValue));
    }
    void LogEvent(const std::string& eventName, const std::vector<platform::AnalyticsParameter>& parameters);
};

}  // namespace qm
