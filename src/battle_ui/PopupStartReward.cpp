/*
 * Draws one relic and two rewards from the start reward table, shows them on three cards and gives
 * the player the one taken. SetData stops the joystick and time, makes the draws and binds the
 * card clicks. AcquireRelic and AcquireReward each resume time, grant their gift and end in Close,
 * which restores the joystick and runs the caller's finish action. The back key is held off from
 * OnEnable to OnDisable, so the popup has no way out without a choice.
 */
#include "battle_ui/PopupStartReward.hpp"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "abilities/RelicManager.hpp"
#include "battle/BattleSeam.hpp"
#include "battle/StageManager.hpp"
#include "battle_ui/PopupManager.hpp"
#include "foundation/core/BackBtnManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/core/TimeManager.hpp"
#include "foundation/localization/LocalizingManager.hpp"
#include "foundation/lookups/RelicDataManager.hpp"
#include "foundation/tables/RewardRows.hpp"
#include "foundation/tables/TableText.hpp"
#include "platform/core/World.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/GameInfoManager.hpp"

namespace qm {

void PopupStartReward::OnEnable() {
    if (auto* back = BackBtnManager::_this.get()) back->StopBack();
}
void PopupStartReward::OnDisable() {
    if (auto* back = BackBtnManager::_this.get()) back->StartBack();
}

// Cash and gold read as amount then unit, so 200 gold starts with "200 ". A material gives its
// name alone, without the amount, and other codes give an empty label.
std::string PopupStartReward::RewardText(const RewardListData& data) {
    switch (data._iType) {
        case RewardCode::Material: return TableText::LocalOr(data._strNo);
        case RewardCode::Cash2: return fmt::format("{} {}", data._iAmount, LocalizedText("local0030"));
        case RewardCode::Gold2: return fmt::format("{} {}", data._iAmount, LocalizedText("local0029"));
        default: return {};
    }
}

void PopupStartReward::SetData(std::function<void()> actionFinish) {
    _actionFinish = std::move(actionFinish);
    PopupManager::StopJoyStick();
    if (auto* time = TimeManager::_this.get()) time->Pause();
    auto* gdm = GameDataManager::_this.get();
    auto* stages = StageManager::_this.get();
    // The higher of the two chapters picks the rows: with chapter 4 cleared and a run in chapter
    // 2, the table is asked for 4. A missing manager counts as 0.
    const int32_t chapter = std::max(gdm ? gdm->GetFinalClearChapterNo() : 0, stages ? stages->GetChapterNum() : 0);
    std::vector<const StartRewardData*> rows;
    if (auto* relics = RelicDataManager::_this.get()) rows = relics->GetStartRewardDataList(chapter);
    // One draw per group, by the rows' weights, in table order.
    auto draw = [&](int32_t group) -> const StartRewardData* {
        // Rows and weights are pushed in pairs, so an index chosen from the weights is also the
        // row's index in g.
        std::vector<const StartRewardData*> g;
        std::vector<float> weights;
        for (const auto* r : rows)
            if (r->Reward_Group == group) g.push_back(r), weights.push_back(r->Chance);
        if (g.empty()) return nullptr;
        const auto i = static_cast<std::size_t>(FunctionManager::Choose(weights));
        // Keeps the index inside the group: with three rows, an index of 3 would take the last
        // one, g[2].
        return g[std::min(i, g.size() - 1)];
    };
    // Cleared first, so a failed draw or lookup leaves no relic from an earlier opening. The relic
    // card is then hidden and BtnCard0 does nothing.
    _relic.reset();
    if (const auto* r = draw(1); r && RelicDataManager::_this)
        if (const RelicData* relic = RelicDataManager::_this->FindRelic(std::to_string(r->Reward_No))) _relic = *relic;
    // Groups 2 and 3 fill _rewards[0] and _rewards[1]. A group without rows gets a default entry,
    // which also replaces an old reward.
    for (int32_t group = 2; group <= 3; ++group) {
        const auto* r = draw(group);
        _rewards[group - 2] = r ? RewardListData::Create(r->Reward_Type, std::to_string(r->Reward_No), r->Reward_Qty, 0, 0)
                                : RewardListData{};
    }
    // The cards keep their click callbacks, so these hold a Ref and test it when they run.
    platform::Ref<PopupStartReward> self(this);
    if (RelicIconButton* card = _listRelic[0].get()) {
        card->gameObject()->SetActive(_relic.has_value());
        if (_relic)
            card->SetRelicData(
                *_relic,
                [self](const RelicData& d) {
                    if (self) self->AcquireRelic(d);
                },
                true);
    }
    for (int i = 0; i < 2; ++i)
        if (RelicIconButton* card = _listRelic[i + 1].get())
            card->SetDataNoRelic(_rewards[i], [self](const RewardListData& r) {
                if (self) self->AcquireReward(r);
            });
    // What each card shows: its picture and its first line.
    auto look = [](const RelicIconButton* card) -> std::string {
        if (!card) return "no card";
        const platform::Image* icon = card->_imgIcon.get();
        const platform::Text* line = card->_bRelic ? card->_txtName.get() : card->_txtInfo2.get();
        if (!card->_bRelic && card->_rewardData._iType == RewardCode::Material) line = card->_txtName.get();
        return fmt::format("{} \"{}\"", icon && icon->sprite ? icon->sprite->name : "no picture",
                           line ? line->text() : "");
    };
    battle::Trace(world(), fmt::format("start reward: relic {}, {} x{}, {} x{}; cards {} | {} | {}",
                                       _relic ? _relic->No : "none", _rewards[0]._iType, _rewards[0]._iAmount,
                                       _rewards[1]._iType, _rewards[1]._iAmount, look(_listRelic[0].get()),
                                       look(_listRelic[1].get()), look(_listRelic[2].get())));
}

void PopupStartReward::BtnCard0() {
    if (_relic) AcquireRelic(*_relic);
}

// Shared by the card's own click and BtnCard0. The data may refer to _relic itself, so it is used
// up before Close runs the finish action, which might fill the popup again.
void PopupStartReward::AcquireRelic(const RelicData& data) {
    if (auto* time = TimeManager::_this.get()) time->Play();
    if (auto* relics = RelicManager::_this.get()) relics->AcquireRelic(data.Type_enum);
    battle::Trace(world(), "start reward: relic " + data.No + " taken");
    Close();
}

void PopupStartReward::AcquireReward(const RewardListData& data) {
    if (auto* time = TimeManager::_this.get()) time->Play();
    // Each code has its own setter in the run's info. A code outside these three grants nothing,
    // but the popup still closes and the run goes on.
    if (auto* info = GameInfoManager::_this.get()) {
        switch (data._iType) {
            case RewardCode::Material: info->SetInfo_Material(data._strNo, data._iAmount); break;
            case RewardCode::Cash2: info->SetInfo_Cash(data._iAmount); break;
            case RewardCode::Gold2: info->SetInfo_Gold(static_cast<float>(data._iAmount)); break;
            default: break;
        }
    }
    battle::Trace(world(), fmt::format("start reward: {} x{} taken", data._iType, data._iAmount));
    Close();
}

// Everything is restored and hidden before the finish action runs, so a popup which that action
// opens isn't closed again by these lines.
void PopupStartReward::Close() {
    if (auto* pm = PopupManager::_this.get()) pm->DisablePopupCanvas();
    PopupManager::RestartJoyStick();
    gameObject()->SetActive(false);
    // The action is moved to a local first, so it may open this popup again and store a new action
    // without destroying the one that is running.
    if (auto finish = std::move(_actionFinish)) finish();
}

}  // namespace qm
