#pragma once
// PopupStartReward: the gift at the first room of a normal or hell run: one relic card and two
// reward cards (gold, cash or a material) drawn from the start-reward table; the player takes
// one. Time is paused and the back key suspended while it is open.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "abilities/RelicIconButton.hpp"
#include "foundation/tables/CharacterRows.hpp"
#include "platform/core/Component.hpp"
#include "platform/ui/Text.hpp"
#include "progress/RewardListData.hpp"

namespace qm {

class PopupStartReward : public platform::Component {
  public:
    // The three cards: [0] the relic's full card, [1] and [2] the reward cards; a card's click
    // takes what it shows.
    std::array<platform::Ref<RelicIconButton>, 3> _listRelic;
    std::function<void()> _actionFinish;
    std::optional<RelicData> _relic;
    std::array<RewardListData, 2> _rewards;

    void OnEnable() override;
    void OnDisable() override;
    void SetData(std::function<void()> actionFinish);
    void AcquireRelic(const RelicData& data);
    void AcquireReward(const RewardListData& data);
    // Card taps: 0 the relic, 1 and 2 the rewards.
    void BtnCard0();
    void BtnCard1() { AcquireReward(_rewards[0]); }
    void BtnCard2() { AcquireReward(_rewards[1]); }

    // The label of a reward card.
    static std::string RewardText(const RewardListData& data);

  private:
    void Close();
};

}  // namespace qm
