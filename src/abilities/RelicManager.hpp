#pragma once
// Seam until the relic system lands: the relic values the player's getters add, the owned and
// used relic lists, and the death hook's extra-life rule.
#include <algorithm>
#include <vector>

#include "foundation/RelicTemper.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class RelicManager : public platform::Component {
  public:
    static inline platform::Ref<RelicManager> _this;

    std::vector<RelicTemper> _listAcquireRelicTemper;
    std::vector<RelicTemper> _listUsedRelicTemper;
    int32_t _iEnterPortal = 0;

    void Awake() override { _this = this; }
    void OnDestroy() override {
        if (_this.get() == this) _this.reset();
    }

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

    bool IsRelic(RelicTemper temper) const {
        return std::find(_listAcquireRelicTemper.begin(), _listAcquireRelicTemper.end(), temper) !=
               _listAcquireRelicTemper.end();
    }
    bool IsUsedRelic(RelicTemper temper) const {
        return std::find(_listUsedRelicTemper.begin(), _listUsedRelicTemper.end(), temper) !=
               _listUsedRelicTemper.end();
    }
    bool WhenPlayerDead() {
        for (RelicTemper t : {RelicTemper::EXTRA_LIFE, RelicTemper::BLOOD_REVIVE}) {
            if (IsRelic(t) && !IsUsedRelic(t)) {
                _listUsedRelicTemper.push_back(t);
                return true;
            }
        }
        return false;
    }
    void EnterPortal() { ++_iEnterPortal; }
    void EnterMap(bool /*bFirst*/) {}
};

}  // namespace qm
