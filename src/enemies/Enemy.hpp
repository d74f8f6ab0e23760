#pragma once
// Seam until the enemy core is built: an enemy with HP that dies on command (UseHp to 0) and
// reports its death to the enemy manager.
#include <algorithm>
#include <cstdint>

#include "platform/core/Component.hpp"

namespace qm {

enum class EnemyState : int32_t { IDLE = 0, APPEARANCE = 1, DEAD = 13 };

class Enemy : public platform::Component {
  public:
    EnemyState _eEnemyState = EnemyState::IDLE;
    bool FirstHit = false;
    int32_t _iLocator = 0;  // 1 = boss
    int32_t _iHp = 100;
    int32_t _iHpMax = 100;
    int32_t _iMonsterNo = 0;

    bool IsDead() const { return _eEnemyState == EnemyState::DEAD; }
    virtual void UseHp(int32_t iChange) {
        if (IsDead()) return;
        _iHp = std::clamp(_iHp + iChange, 0, _iHpMax);
        if (_iHp == 0) Dead();
    }
    // Forced death without rewards (the gate's clean-up, a boss room's end).
    void DeadNoReward() {
        if (IsDead()) return;
        _eEnemyState = EnemyState::DEAD;
        gameObject()->SetActive(false);
    }

  protected:
    virtual void Dead();
};

}  // namespace qm
