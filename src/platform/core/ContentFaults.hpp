#pragma once
// Content that cannot be used (a level or controller file that does not read or does not hold
// together), as a World module: each fault is logged as an error and kept, so the host can end
// the run instead of idling in a scene that cannot start.
#include <string>
#include <vector>

namespace platform {

class World;

class ContentFaults {
public:
    explicit ContentFaults(World& world) : world_(&world) {}

    void Report(std::string message);
    const std::vector<std::string>& faults() const { return faults_; }
    bool empty() const { return faults_.empty(); }

private:
    World* world_;
    std::vector<std::string> faults_;
};

}  // namespace platform
