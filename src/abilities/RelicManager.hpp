#pragma once
// Seam until the relic system lands: owns no relics of its own; keeps the run's owned and used
// relic lists, the counters the run-in-progress file stores, the relic values the player's
// getters add, and the death hook's extra-life rule.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "battle/BattleSeam.hpp"
#include "foundation/RelicTemper.hpp"
#include "foundation/tables/CharacterRows.hpp"
#include "platform/core/Component.hpp"

namespace qm {

struct RelicNormalStat {
    float _fGoldRate = 0;
    float _fExpRate = 0;
    float _fHeadShotChance = 0;
    float _fSkillCoolTimeRate = 0;
    float _fFireRandomAngle = 0;
    float _fSkillAtRate = 0;
};

class RelicManager : public platform::Component {
  public:
    QM_SINGLE_INSTANCE(RelicManager)
    RelicNormalStat _normalStat;
    std::vector<RelicTemper> _listAcquireRelicTemper;
    std::vector<RelicTemper> _listUsedRelicTemper;
    float _fVeteranKiller = 0;
    float _fVeteranSniper = 0;
    std::vector<RelicData> _listRelicDataClone;    // the relic table rows of the run
    std::vector<RelicData> _listAcquireRelicData;  // one row per owned copy
    int32_t _iEnterMapFirst = 0;  // seam bookkeeping
    int32_t _iEnterMapNext = 0;
    int32_t _iEnterPortal = 0;

    void Init() {}
    void EnterMap(bool bFirst) { ++(bFirst ? _iEnterMapFirst : _iEnterMapNext); }
    void EnterPortal() { ++_iEnterPortal; }
    void UseRelic(RelicTemper eRelic) { _listUsedRelicTemper.push_back(eRelic); }
    bool IsRelic(RelicTemper temper) const {
        return std::find(_listAcquireRelicTemper.begin(), _listAcquireRelicTemper.end(), temper) !=
               _listAcquireRelicTemper.end();
    }
    bool IsUsedRelic(RelicTemper temper) const {
        return std::find(_listUsedRelicTemper.begin(), _listUsedRelicTemper.end(), temper) !=
               _listUsedRelicTemper.end();
    }
    std::vector<RelicTemper> GetAcquiredTemperList_ExceptCardSuffle() const { return _listAcquireRelicTemper; }
    std::vector<RelicData> GetAcquiredRelicDataList_ExceptCardSuffle() const { return _listAcquireRelicData; }
    float GetRelicHPRate() const { return 0; }
    float GetRelicAtRate() const { return 0; }
    float GetRelicAtsRate() const { return 0; }
    float GetRelicMoveSpeedRate() const { return 0; }
    float GetRelicCriChance() const { return 0; }
    float GetRelicCriDmg() const { return 0; }
    float GetRelicDodChance() const { return 0; }
    float GetRelicDRRate() const { return 0; }
    float GetRelicHealRate() const { return 0; }
    float GetRelicDecreasedHPRate() const { return 1; }
    bool WhenPlayerDead() {
        for (RelicTemper t : {RelicTemper::EXTRA_LIFE, RelicTemper::BLOOD_REVIVE}) {
            if (IsRelic(t) && !IsUsedRelic(t)) {
                _listUsedRelicTemper.push_back(t);
                return true;
            }
        }
        return false;
    }
};

}  // namespace qm
