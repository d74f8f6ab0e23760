#pragma once
// The record of calls a headless service keeps, one line per call, safe to append from the
// game's thread and the worker at once.
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class ServiceCalls {
public:
    void Add(std::string line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(std::move(line));
    }
    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    bool Contains(const std::string& line) const {
        std::lock_guard lock(mutex_);
        for (const auto& l : lines_)
            if (l == line) return true;
        return false;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

// How an outside service's task ended.
enum class ServiceResult { Success, Cancelled, Failed };

}  // namespace platform
