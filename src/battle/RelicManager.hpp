/*
 * Records which relics were used and how often maps were entered, and answers queries from those
 * plain fields. Nothing here computes a relic effect: the stats start at zero and the two rate
 * getters return constants.
 */
#pragma once
// Seam until the relic system is built: owns no relics; keeps the run's used one-shot relics
// and the counters the run-in-progress file stores.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "battle/BattleSeam.hpp"
#include "foundation/RelicTemper.hpp"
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
    int32_t _iEnterMapFirst = 0;
    int32_t _iEnterMapNext = 0;

    void Init() {}
    // The conditional picks one of the two counters itself, not a copy, so the increment lands in
    // the member: true raises _iEnterMapFirst, false raises _iEnterMapNext.
    void EnterMap(bool bFirst) { ++(bFirst ? _iEnterMapFirst : _iEnterMapNext); }
    void EnterPortal() {}
    // Duplicates are kept; a relic used twice is listed twice, and IsUsedRelic still simply
    // answers true.
    void UseRelic(RelicTemper eRelic) { _listUsedRelicTemper.push_back(eRelic); }
    bool IsUsedRelic(RelicTemper temper) const {
        return std::find(_listUsedRelicTemper.begin(), _listUsedRelicTemper.end(), temper) !=
               _listUsedRelicTemper.end();
    }
    std::vector<RelicTemper> GetAcquiredTemperList_ExceptCardSuffle() const {
        return _listAcquireRelicTemper;
    }
    float GetRelicHealRate() const { return 0; }
    float GetRelicDecreasedHPRate() const { return 1; }
};

}  // namespace qm
