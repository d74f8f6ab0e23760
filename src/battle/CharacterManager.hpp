#pragma once
// Seam until the in-run NPCs are built: no random NPC appears, and a room's own NPC is shown
// and closed at once, which opens the gate as its popup would.
#include <cstdint>

#include "battle/BattleSeam.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class CharacterManager : public platform::Component {
  public:
    QM_SINGLE_INSTANCE(CharacterManager)
    bool _bNpcEnable = false;
    int32_t _iLastNpc = -1;

    void Init() { _bNpcEnable = false; }
    void EnableNpc(int32_t iType);
    bool EnableRandomNPC(int32_t /*iChapterNo*/) { return false; }
    void DisableNpc() { _bNpcEnable = false; }
};

}  // namespace qm

#include "battle/StageManager.hpp"

inline void qm::CharacterManager::EnableNpc(int32_t iType) {
    _iLastNpc = iType;
    battle::Trace(world(), "npc: " + std::to_string(iType) + " (seam: closed at once; the gate opens)");
    if (StageManager::_this) StageManager::_this->GateOn();
}
