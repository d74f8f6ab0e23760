#pragma once
// SelfDestroyTimer: returns its object to its pool (or destroys it) `time` scaled seconds
// after each time the object is enabled.
#include <functional>
#include <memory>
#include <vector>

#include "foundation/core/Timer.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class SelfDestroyTimer : public platform::Component {
public:
    float time = 5;
    std::unique_ptr<Timer> timer;
    // Called when the time is up, set on the object template.
    std::vector<std::function<void()>> death;

    void OnEnable() override;
    void Update() override;
    virtual void OnTimeEnd();
};

}  // namespace qm
