#pragma once
// Seam until the player is built: HP within its maximum, the portal entry's two steps, and the
// points the battle reads.
#include <algorithm>
#include <cstdint>

#include "battle/BattleSeam.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Transform.hpp"

namespace qm {

struct PlayerStat {
    int32_t _iHp = 1000;
    int32_t _iHpMax = 1000;
};

class Player : public platform::Component {
  public:
    PlayerStat _playerStat;
    bool _bRevive_Chance = false;

    int32_t GetHp() const { return _playerStat._iHp; }
    int32_t GetHpMax() const { return _playerStat._iHpMax; }
    void SetHp(int32_t iHp) { _playerStat._iHp = std::clamp(iHp, 0, _playerStat._iHpMax); }
    void UseHp(int32_t iChange) { SetHp(_playerStat._iHp + iChange); }
    platform::Transform* GetMyTransform() { return transform(); }
    platform::Vector3 GetTargetingPoint() { return transform()->position() + platform::Vector3(0, 1, 0); }
    void Resetting() {}
    // The spawn portal's action: the player comes out.
    void EnterMap();
    // The end of the map-entry clip.
    void EnterMapFinish();
};

}  // namespace qm
