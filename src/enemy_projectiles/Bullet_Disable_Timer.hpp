#pragma once
// Seam until the projectile helpers land: deactivates its own object _fDisableTime seconds after
// each enable.
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Routine.hpp"

namespace qm {

class Bullet_Disable_Timer : public platform::Component {
public:
    float _fDisableTime = 0;

    void OnEnable() override { StartCoroutine(IEDisable()); }

private:
    platform::Routine IEDisable() {
        co_yield platform::WaitForSeconds{_fDisableTime};
        gameObject()->SetActive(false);
    }
};

}  // namespace qm
