#pragma once
// PlayerBulletData: the record of one player shot. The weapon refills one working record before
// every shot and each projectile copies it, so a shot in flight keeps the values it left with.
#include <cstdint>
#include <memory>

#include "battle/Equip_Weapon.hpp"

namespace qm {

struct PlayerBulletData {
    bool _bUse = false;
    Equip_Weapon _eWeapon = Equip_Weapon::AR;
    int32_t _iAttack = 0;
    float _fAttackRate = 0;
    float _fReactionDistance = 0;
    float _fBulletSpeed = 0;
    float _fMoveDistance = 0;
    float _fBurstRange = 0;

    PlayerBulletData() = default;
    PlayerBulletData(Equip_Weapon eWeapon, int32_t iAttack, float fAttackRate, float fReactionDistance,
                     float fBulletSpeed, float fMoveDistance, float fBurstRange)
        : _eWeapon(eWeapon),
          _iAttack(iAttack),
          _fAttackRate(fAttackRate),
          _fReactionDistance(fReactionDistance),
          _fBulletSpeed(fBulletSpeed),
          _fMoveDistance(fMoveDistance),
          _fBurstRange(fBurstRange) {}

    std::shared_ptr<PlayerBulletData> Clone() const {
        return std::make_shared<PlayerBulletData>(_eWeapon, _iAttack, _fAttackRate, _fReactionDistance, _fBulletSpeed,
                                                  _fMoveDistance, _fBurstRange);
    }
};

}  // namespace qm
