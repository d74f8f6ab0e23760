#include "platform/core/ContentFaults.hpp"

#include "platform/core/World.hpp"

namespace platform {

void ContentFaults::Report(std::string message) {
    world_->Log(LogLevel::Error, message);
    if (faults_.size() < 100) faults_.push_back(std::move(message));  // the first ones tell the story
}

}  // namespace platform
