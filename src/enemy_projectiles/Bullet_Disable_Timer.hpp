#pragma once
// Bullet_Disable_Timer: deactivates its own object _fDisableTime seconds after each enable. The
// wait is made at the first enable; a later change of the time is not seen.
#include <optional>

#include "platform/core/Component.hpp"

namespace qm {

class Bullet_Disable_Timer : public platform::Component {
public:
    float _fDisableTime = 0;
    std::optional<platform::WaitForSeconds> _wait;

    void OnEnable() override;

private:
    platform::Routine IEDisable();
};

}  // namespace qm
