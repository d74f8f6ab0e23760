#pragma once
// CharacterManager: decides after each clear whether an NPC waits at the exit gate, places it
// two units in front of the gate and shows it once the gate is on screen.
#include <cstdint>
#include <vector>

#include "battle/BattleSeam.hpp"
#include "battle/Character.hpp"
#include "foundation/tables/RewardRows.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"
#include "platform/core/Routine.hpp"

namespace qm {

class CharacterManager : public platform::Component {
public:
    static inline platform::Ref<CharacterManager> _this;

    platform::Ref<CharacterNpc> _scrNpc_Store, _scrNpc_Devil, _scrNpc_TombRaider, _scrNpc_Doctor;
    // Read directly by the exit gate and the room kinds: an NPC is shown for this room.
    bool _bNpcEnable = false;
    std::vector<NPCChanceData> _listNPCChanceData;
    std::vector<ADChanceData> _listADChanceData;

    void Awake() override;
    void OnDestroy() override {
        if (_this.get() == this) _this.reset();
    }

    void Init() { DisableNpc(); }
    void EnableNpc(NPCType type);
    bool EnableRandomNPC(int32_t iChapter);
    bool EnableAd(int32_t iChapter);
    void DisableNpc();
    Character* GetNpc(NPCType type);
    bool IsNpc() const { return _bNpcEnable; }

private:
    CharacterNpc* NpcOf(NPCType type) const;
    static platform::Routine IECameraCheck(platform::Ref<CharacterNpc> npc);
};

}  // namespace qm
