#pragma once
// Seam until the weapon's auto-aim and fire loops land: what the player calls on its weapon.
#include "battle/RangeIndicator.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class Player;

class Player_Fire : public platform::Component {
  public:
    platform::Ref<RangeIndicator> _scrRangeIndicator;
    float _fDebuffRange = 0;          // the sand debuff's range reduction
    bool _bPlayerFireCancle = false;  // an attack-limit area blocks firing
    bool _bFireRange = false;
    bool _bLockOn = true;
    bool _bFire = false;
    int32_t _iFireRaycastCount = 0;
    float _fFireRange = 8;

    void Init(Player* /*player*/) {}
    void FireRaycast() { ++_iFireRaycastCount; }
    void StartFire() { _bFire = true; }
    float GetPlayerFireRange() const { return _fFireRange; }
    void SetFireRange(bool bDebuff) {
        _bFireRange = bDebuff;
        if (auto* ring = _scrRangeIndicator.get()) {
            ring->SetAnim(bDebuff);
            ring->SetRange(GetPlayerFireRange());
        }
    }
    void SetLockOnEffect(bool bEnable, const platform::Vector3& /*pos*/) { _bLockOn = bEnable; }
    int32_t GetSkillAttack() const { return 0; }
    static void StopTargeting() {}
};

}  // namespace qm
