/*
 * Keeps analytics events in memory, in the order they were logged, so that they can be read back
 * and compared by value. One mutex guards the list for both logging and reading.
 */
#pragma once
// The analytics service: named events with named parameters; nothing is reported back.
// HeadlessAnalytics keeps every event.
#include <cstdint>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

namespace platform {

struct AnalyticsParameter {
    std::string name;
    // Equality also compares the held type: the integer 1 and the double 1.0 are different values.
    std::variant<std::int64_t, double, std::string> value;
    friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;
};

struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
    friend bool operator==(const AnalyticsEvent&, const AnalyticsEvent&) = default;
};

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

class HeadlessAnalytics : public Analytics {
public:
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override {
        std::lock_guard lock(mutex_);
        events_.push_back({name, parameters});
    }
    // Returns a copy, so the caller can walk it without the lock while logging goes on.
    std::vector<AnalyticsEvent> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<AnalyticsEvent> events_;
};

}  // namespace platform
