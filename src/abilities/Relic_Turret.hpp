#pragma once
// Seam until the relic allies land: the turret's state, which the turret limit counts.
#include <cstdint>

#include "abilities/Relic.hpp"

namespace qm {

enum class TurretState : int32_t { APPEAR = 0, IDLE = 1, FIRE = 2, DEAD = 3 };

class Relic_Turret : public Relic {
  public:
    TurretState _eState = TurretState::DEAD;  // a new turret does not count until placed

    void FireRelic(const platform::Vector3& position) override {
        transform()->SetPosition(position);
        _eState = TurretState::APPEAR;
    }
    void Stop() override {
        _eState = TurretState::DEAD;
        gameObject()->SetActive(false);
    }
};

}  // namespace qm
