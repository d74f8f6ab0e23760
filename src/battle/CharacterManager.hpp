#pragma once
// Seam until the in-run NPCs are built: no NPC ever appears, so every cleared room opens its gate.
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
    void EnableNpc(int32_t iType) {
        _iLastNpc = iType;
        battle::Trace(world(), "npc: " + std::to_string(iType) + " (seam: shows nothing; the gate opens)");
    }
    bool EnableRandomNPC(int32_t /*iChapterNo*/) { return false; }
    void DisableNpc() { _bNpcEnable = false; }
};

}  // namespace qm
