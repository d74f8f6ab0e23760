#pragma once
// Bullet_SelfDistroyTimer: raises `death` every `time` seconds while enabled (a time of 0 or less
// counts 0.1 s), the countdown starting again at each enable.
#include <functional>
#include <memory>

#include "foundation/core/Timer.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class Bullet_SelfDistroyTimer : public platform::Component {
public:
    float time = 5;
    std::unique_ptr<Timer> timer;
    std::function<void()> death;

    void OnEnable() override;
    void Update() override;
    virtual void OnTimeEnd();
};

}  // namespace qm
