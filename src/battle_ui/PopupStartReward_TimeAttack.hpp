#pragma once
// PopupStartReward_TimeAttack: the challenge relic pick, three turns of one relic out of three.
// Nine distinct candidates are drawn at the first turn; it opens at the first room and at every
// full relic bar of a challenge run.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/tables/CharacterRows.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/Text.hpp"

namespace qm {

struct TimeAttackAndDailyRelicData;

class PopupStartReward_TimeAttack : public platform::Component {
  public:
    std::array<platform::Ref<platform::Text>, 3> _listSelectedRelic;    // picked slots, one per turn
    std::array<platform::Ref<platform::Text>, 3> _listRelicIconButton;  // the turn's three offers
    std::array<platform::Ref<platform::GameObject>, 3> _listSelectEffect;
    std::array<platform::Ref<platform::GameObject>, 3> _listFocusEffect;
    std::vector<const TimeAttackAndDailyRelicData*> _listRelicData;
    std::vector<float> _listRandomRelic;  // drawn row indexes still to offer, in draw order
    std::function<void()> _actionFinish;
    int32_t _iSelectCount = 0;
    std::array<RelicData, 3> _offers;  // what the three offer buttons hold this turn
    std::vector<std::string> _listOffered;  // every relic number offered in this pick

    void OnEnable() override;
    void OnDisable() override;
    void SetData(std::function<void()> actionFinish);
    void SetData2();
    void AcquireRelic(const RelicData& data);
    void AcquireFinish();
    void BtnOffer0() { AcquireRelic(_offers[0]); }
    void BtnOffer1() { AcquireRelic(_offers[1]); }
    void BtnOffer2() { AcquireRelic(_offers[2]); }
};

}  // namespace qm
