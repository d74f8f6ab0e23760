#pragma once
// What the run accounting and the run-in-progress snapshot ask of the battle scene (the room
// loop, the player, the relics, the skill, the HUD and popups, analytics). The battle links above
// this library and installs its answer on GameDataManager (SetBattleRunServices) while it runs;
// with none installed the answers are neutral and nothing is shown.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/RelicTemper.hpp"

namespace qm {

class BattleRunServices {
  public:
    virtual ~BattleRunServices() = default;

    // ---- the room loop
    virtual int32_t ChapterNum() { return 0; }
    virtual int32_t CurrentStageNo() { return 0; }
    virtual bool IsChapterClear() { return false; }

    // ---- the player, the relics and the skill (what the snapshot stores)
    virtual int32_t CharacterHp() { return 0; }
    virtual bool ReviveChance() { return false; }
    virtual float SkillGage() { return 0; }
    virtual std::vector<RelicTemper> AcquiredRelics() { return {}; }
    // The run's list of used one-shot relics (the snapshot shares it).
    virtual std::vector<RelicTemper>* UsedRelics() { return nullptr; }
    virtual float VeteranKiller() { return 0; }
    virtual float VeteranSniper() { return 0; }
    virtual float RelicGoldRate() { return 0; }
    virtual float RelicExpRate() { return 0; }

    // ---- the battle HUD and popups
    virtual void SetDropGold(int32_t /*iAmount*/) {}
    virtual void SetRelicExpGage(float /*fRatio*/) {}
    virtual void SetTimer(float /*fTime*/) {}
    virtual void PopupRelicSelect() {}
    virtual void PopupStartRewardTimeAttack() {}

    // ---- analytics: one event with one integer parameter
    virtual void LogEvent(const std::string& /*eventName*/, const std::string& /*paramName*/,
                          int32_t /*value*/) {}
};

}  // namespace qm
