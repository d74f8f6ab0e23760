#pragma once
// Seam until the player is built: one player object; the map entry puts it at the room's start
// point and plays the portal as two timed steps (out of the portal, end of the entry clip).
#include <cstdint>

#include "battle/BattleSeam.hpp"
#include "battle/Player.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class PlayerManager : public platform::Component {
  public:
    QM_SINGLE_INSTANCE(PlayerManager)
    platform::Ref<Player> _player;
    float _fPortalTime = 0.5f;  // seconds from the portal's appearance to each step
    int32_t _iCurrentDrone = -1;

    void Init() {
        if (_player) return;
        auto* go = world().CreateObject("Player", transform());
        go->SetTag("Player");
        _player = go->AddComponent<Player>();
    }
    Player* GetPlayer() const { return _player.get(); }
    int32_t GetCurrenDrone() const { return _iCurrentDrone; }
    void EnterMapStart();
    void EnterPortal() {}

  private:
    platform::Routine IEEnterMap();
};

}  // namespace qm

#include "battle/Stage.hpp"
#include "battle/StageManager.hpp"

inline void qm::Player::EnterMap() {
    if (StageManager::_this) StageManager::_this->GateOut();
}
inline void qm::Player::EnterMapFinish() {
    if (StageManager::_this) StageManager::_this->StartStage();
}
inline void qm::PlayerManager::EnterMapStart() {
    if (!_player) return;
    if (auto* sm = StageManager::_this.get(); sm && sm->GetStage())
        if (auto* start = sm->GetStage()->GetPlayerStartTrans())
            _player->transform()->SetPosition(start->position());
    StopAllCoroutines();
    StartCoroutine(IEEnterMap());
}
inline platform::Routine qm::PlayerManager::IEEnterMap() {
    co_yield platform::WaitForSeconds{_fPortalTime};
    if (_player) _player->EnterMap();
    co_yield platform::WaitForSeconds{_fPortalTime};
    if (_player) _player->EnterMapFinish();
}
