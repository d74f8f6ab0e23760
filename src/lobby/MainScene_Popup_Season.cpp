/*
 * Runs the season popup: two reward tracks by tier, two kill gauges and a countdown to the
 * season's end. SetData fills the slots through FillSlots, picks the slot to scroll to and starts
 * the countdown routine. A slot click passes its reward row back to ActionClick, which either
 * records the tier and requests the reward or redraws the slots. Slot states come from the quest
 * manager and are then read back from which state object is switched on. When the countdown runs
 * out, a dialog leads to ActionSeasonFinish, which clears the counters and closes.
 */
#include "lobby/LobbyUi.hpp"
#include "lobby/MainScene_Popup_Season.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "battle_ui/TutorialManager.hpp"
#include "foundation/core/BackBtnManager.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/localization/LocalizingManager.hpp"
#include "foundation/tables/JsonData_Total.hpp"
#include "foundation/ui/MyAtlasManager.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_World.hpp"
#include "platform/core/TimeSpanText.hpp"
#include "platform/core/World.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/QuestManager.hpp"
#include "progress/ServerDataManager.hpp"

namespace qm {

namespace {
using lobbyui::Show;
using lobbyui::SetText;
using lobbyui::Localized;
void Trace(platform::Component& c, const std::string& line) { c.world().trace().Add(c.world().time().frameCount, line); }
// The season's config row supplies the season number text, the reward group and the end time. It
// is null without the server data manager or the row, and callers test for that.
const ConfigData* SeasonRow() {
    const ServerDataManager* s = ServerDataManager::_this.get();
    return s ? s->FindConfigData(ConfigDataType::SEASON_PACK) : nullptr;
}
// State 0 is claimed, 1 is claimable and 2 is locked. Without a quest manager everything reads as
// locked, so nothing can be claimed.
int32_t StateOf(const SeasonRewardData& row) {
    const QuestManager* q = QuestManager::_this.get();
    return q ? q->GetSeasonRewardState(row) : 2;
}
// The state doubles as the array index, so a state of 1 shows the middle object and hides the
// other two.
void ShowState(const std::array<platform::Ref<platform::GameObject>, 3>& objs, int32_t state) {
    for (int s = 0; s < 3; ++s) Show(objs[s], s == state);
}
bool Active(const platform::Ref<platform::GameObject>& go) { return go && go->activeSelf(); }
}  // namespace

// ---- slot

void MainScene_Popup_SeasonSlot::SetData(int32_t iTier, const SeasonRewardData& dataFree, const SeasonRewardData& dataBattle,
                                         std::function<void(const SeasonRewardData&)> actionClick) {
    if (const MyAtlasManager* atlas = MyAtlasManager::_this.get()) {
        if (auto* i = _imgRewardIcon_Free.get()) i->sprite = atlas->GetRewardSprite(dataFree.Reward_Type, dataFree.Reward_No);
        if (auto* i = _imgRewardIcon_Battle.get())
            i->sprite = atlas->GetRewardSprite(dataBattle.Reward_Type, dataBattle.Reward_No);
    }
    SetText(_txtRewardQty_Free, fmt::format("{}", dataFree.Reward_Qty));
    SetText(_txtRewardQty_Battle, fmt::format("{}", dataBattle.Reward_Qty));
    SetText(_txtTier, fmt::format("{}", iTier));
    _actionClick = std::move(actionClick);
    // The slot keeps its own copies of both rows, so a later click does not depend on the caller's
    // temporaries.
    _rewardDataFree = dataFree;
    _rewardDataBattle = dataBattle;
    ShowState(_goState_Free, StateOf(dataFree));
    ShowState(_goState_Battle, StateOf(dataBattle));
}

// Reads the displayed state, so it is meaningful only after SetData, and is true when either track
// has something to claim.
bool MainScene_Popup_SeasonSlot::IsPossibleAcquireReward() const {
    return Active(_goState_Free[1]) || Active(_goState_Battle[1]);
}
bool MainScene_Popup_SeasonSlot::IsAlreadyAcquireReward() const {
    return Active(_goState_Free[0]) || Active(_goState_Battle[0]);
}

// Type 0 means the free track and any other value the second one.
void MainScene_Popup_SeasonSlot::BtnSlot(int32_t iType) {
    auto& objs = iType == 0 ? _goState_Free : _goState_Battle;
    if (!Active(objs[1])) return;
    // The claimed look goes on before the callback, so a second press stops at the test above. If
    // ActionClick finds the storage full, its redraw replaces this look.
    ShowState(objs, 0);
    if (_actionClick) _actionClick(iType == 0 ? _rewardDataFree : _rewardDataBattle);
}

// ---- popup

MainScene_Popup_Season::MainScene_Popup_Season() {
    RegisterMethod("SetScroll", &MainScene_Popup_Season::SetScroll);
}

void MainScene_Popup_Season::OnEnable() {
    if (auto* back = BackBtnManager::_this.get()) back->SetAction(BackAction::Of(this, &MainScene_Popup_Season::BtnExit));
}
void MainScene_Popup_Season::OnDisable() {
    if (auto* back = BackBtnManager::_this.get()) back->DeleteAction(BackAction::Of(this, &MainScene_Popup_Season::BtnExit));
}

void MainScene_Popup_Season::FillSlots() {
    const ConfigData* row = SeasonRow();
    GameDataManager* gdm = GameDataManager::_this.get();
    if (!row || !gdm) return;
    const auto& rewards = gdm->Tables()->listSeasonRewardData;
    // Looks up one reward by group, track and tier. The config holds the group as text, so the
    // table's number is converted: group 3 matches "3".
    auto find = [&](int32_t pass, int32_t tier) {
        for (const SeasonRewardData& r : rewards)
            if (std::to_string(r.Group) == row->_strValue2 && r.Pass_Type == pass && r.Tier == tier) return r;
        SeasonRewardData none;
        none.Pass_Type = -1;  // no such reward: locked
        return none;
    };
    // Slots hold on to the click action, so it captures a reference that is checked when used, not
    // a raw pointer.
    platform::Ref<MainScene_Popup_Season> self(this);
    auto click = [self](const SeasonRewardData& d) {
        if (auto* p = self.get()) p->ActionClick(d);
    };
    _iFindIndex = -1;
    for (size_t i = 0; i < _listSlot.size(); ++i) {
        MainScene_Popup_SeasonSlot* slot = _listSlot[i].get();
        if (!slot) continue;
        // Tiers start at 1 while slots start at 0. An empty slot entry still uses up its tier, so
        // later slots keep their numbers.
        const int32_t tier = static_cast<int32_t>(i) + 1;
        slot->SetData(tier, find(0, tier), find(1, tier), click);
        // Keeps the first claimable slot only; later ones do not move the opening position.
        if (_iFindIndex == -1 && slot->IsPossibleAcquireReward()) _iFindIndex = static_cast<int32_t>(i);
    }
}

void MainScene_Popup_Season::SetData() {
    const ConfigData* row = SeasonRow();
    if (!row) return;
    _iFindIndex = -1;
    SetText(_txtSeasonCount, row->_strValue1);
    SetGage();
    FillSlots();
    // The last claimed slot is the fallback scroll target when nothing is claimable. With neither,
    // the index stays -1 and the list remains at its start.
    int32_t last = -1;
    for (size_t i = 0; i < _listSlot.size(); ++i)
        if (auto* s = _listSlot[i].get(); s && s->IsAlreadyAcquireReward()) last = static_cast<int32_t>(i);
    // Works out how much scroll value one slot is worth: slot height divided by the part of the
    // content that does not fit the view. With 20 slots of height 100, no padding and a view of
    // 600, that is 100 / 1400, about 0.071. Content that fits entirely gives 0, so SetScroll moves
    // nothing. A nonzero result is kept for later openings.
    if (_fDistanceSlotToSlotY == 0 && !_listSlot.empty() && _listSlot[0]) {
        auto* rect = _listSlot[0]->gameObject()->GetComponent<platform::RectTransform>();
        const float h = rect ? rect->size().y : 100.0f;
        const float n = static_cast<float>(_listSlot.size());
        const float pad = _grid ? static_cast<float>(_grid->padding.vertical()) : 0.0f;
        const float view = _rectScroll ? _rectScroll->offsetMax().y - _rectScroll->offsetMin().y : 0.0f;
        const float denom = pad + h * n - view;
        _fDistanceSlotToSlotY = denom > 0 ? h / denom : 0;
    }
    // SetScroll subtracts from the current value, so the list must be put back to 1 first or a
    // reopened popup would add to its old offset.
    if (auto* s = _scroll.get()) s->SetValue(1);
    if (_iFindIndex == -1 && last != -1) _iFindIndex = last;
    if (_iFindIndex != -1) Invoke("SetScroll", 0.1f);
    if (auto* scheduler = CoroutineManager::_this.get()) scheduler->StartUpdateCoroutine(IETimeCheck(), gameObject());
    TutorialCheck();
    Trace(*this, fmt::format("lobby: season {} opened, points {}, open at slot {}", row->_strValue1,
                             QuestManager::_this ? QuestManager::_this->GetSeasonPoint(1) + QuestManager::_this->GetSeasonPoint(2) : 0,
                             _iFindIndex));
}

void MainScene_Popup_Season::SetGage() {
    GameDataManager* gdm = GameDataManager::_this.get();
    if (!gdm || !gdm->_saveGameDataQuestSeason) return;
    // The full width is captured once, before the first resize. Reading it again later would take
    // the shortened bar as full, and the gauge would shrink with each refresh.
    if (_fWidthNormal == 0 && _rectNormalGage) _fWidthNormal = _rectNormalGage->sizeDelta().x;
    if (_fWidthBoss == 0 && _rectBossGage) _fWidthBoss = _rectBossGage->sizeDelta().x;
    const auto& season = *gdm->_saveGameDataQuestSeason;
    const auto& rows = gdm->Tables()->listSeasonData;
    // Progress is shown within the current tier, not from zero. With goals 10, 30 and 60 and 35
    // kills, the next goal is 60 and the previous 30, so the text is "5 / 30" and the bar takes a
    // sixth of its full width.
    auto gauge = [&](int32_t type, int64_t k, const platform::Ref<platform::Text>& txt,
                     const platform::Ref<platform::RectTransform>& bar, float width,
                     const platform::Ref<platform::GameObject>& complete) {
        const SeasonData* next = nullptr;
        // The first unmet goal in table order wins, so rows of one type need to be listed with
        // rising goals.
        for (const SeasonData& r : rows)
            if (r.Type == type && k < r.Goal) {
                next = &r;
                break;
            }
        // With every goal reached the text gives way to the completion mark, and the bar keeps the
        // width it had.
        if (!next) {
            if (auto* t = txt.get()) t->gameObject()->SetActive(false);
            Show(complete, true);
            return;
        }
        // The first tier has no row before it, so its progress counts from 0.
        int64_t g0 = 0;
        for (const SeasonData& r : rows)
            if (r.Type == type && r.Tier == next->Tier - 1) {
                g0 = r.Goal;
                break;
            }
        if (auto* t = txt.get()) {
            t->gameObject()->SetActive(true);
            t->SetText(fmt::format("{} / {}", k - g0, next->Goal - g0));
        }
        // Two tiers with equal goals would divide by zero, so the bar is then left alone.
        if (auto* b = bar.get(); b && next->Goal != g0)
            b->SetSizeDelta({width * static_cast<float>(k - g0) / static_cast<float>(next->Goal - g0), b->sizeDelta().y});
        Show(complete, false);
    };
    // The first gauge counts normal, boss and special kills together, so a boss kill advances both
    // gauges. Widening the first term makes the whole sum 64-bit.
    gauge(1,
          static_cast<int64_t>(season._iKillCount_Normal_Season) + season._iKillCount_Boss_Season +
              season._iKillCount_Special_Season,
          _txtRemainNormalCount, _rectNormalGage, _fWidthNormal, _goComplete_Normal);
    gauge(2, season._iKillCount_Boss_Season, _txtRemainBossCount, _rectBossGage, _fWidthBoss, _goComplete_Boss);
}

void MainScene_Popup_Season::ActionClick(const SeasonRewardData& data) {
    GameDataManager* gdm = GameDataManager::_this.get();
    if (!gdm || !gdm->_saveGameDataQuestSeason) return;
    // For types above 40 the class is the last digit of the reward number: "1203" gives 3. Other
    // types pass 0.
    const int32_t cls = data.Reward_Type > 40 ? std::atoi(data.Reward_No.c_str()) % 10 : 0;
    const std::vector<RewardListData> rewards{RewardListData::Create(data.Reward_Type, data.Reward_No, data.Reward_Qty, cls, 0)};
    // Like every other claim: a full storage warns and claims nothing; the tier stays claimable.
    if (!gdm->IsAcquireReward(0, rewards)) {
        Trace(*this, fmt::format("lobby: season tier {} over a limit, left claimable", data.Tier));
        // BtnSlot has already put on the claimed look, so the slots are redrawn from the quest
        // manager's state.
        FillSlots();
        return;
    }
    // The tier is added to the claimed list before the reward call, because that call is also
    // given QUEST_SEASON to save and the claim has to be in the data by then.
    _data = data;
    auto& season = *gdm->_saveGameDataQuestSeason;
    (data.Pass_Type == 1 ? season._listAcquireRewardTier_Battle_Season : season._listAcquireRewardTier_Free_Season)
        .push_back(data.Tier);
    Trace(*this, fmt::format("lobby: season tier {} claimed ({} track)", data.Tier, data.Pass_Type == 1 ? "second" : "free"));
    gdm->AquireReward_SaveFinish(rewards, nullptr,
                                 {SaveDataType::NORMAL, SaveDataType::INVEN, SaveDataType::ENERGY, SaveDataType::QUEST_SEASON});
}

// Moves down from the current value by whole slots: from 1, with 0.071 per slot and index 3, to
// about 0.787.
void MainScene_Popup_Season::SetScroll() {
    if (auto* s = _scroll.get()) s->SetValue(s->value() - _fDistanceSlotToSlotY * static_cast<float>(_iFindIndex));
}

void MainScene_Popup_Season::TutorialCheck() {
    const GameDataManager* gdm = GameDataManager::_this.get();
    if (gdm && !gdm->IsTutorial(TUTORIAL_TYPE::Season))
        if (auto* t = TutorialManager::_this.get()) t->StartMainTutorial(TUTORIAL_TYPE::Season);
}

// Refreshes the remaining time each frame and ends by itself once the popup is hidden. When the
// time is up it opens the dialog and returns, so one run opens it at most once.
platform::Routine MainScene_Popup_Season::IETimeCheck() {
    co_yield nullptr;
    for (;;) {
        if (!gameObject()->activeInHierarchy()) co_return;
        const ConfigData* row = SeasonRow();
        const platform::DateTime now = FunctionManager::GetCurruntDateTime();
        if (row && (row->EndTime() - now).TotalSeconds() > 0) {
            const platform::TimeSpan left = row->EndTime() - now;
            SetText(_txtRemainTime, platform::FormatDaysHoursMinutesSeconds(left, Localized("local0061")));
            co_yield nullptr;
            continue;
        }
        Trace(*this, "lobby: season ended while shown");
        // The dialog's button may be pressed after this popup is gone, hence the checked
        // reference.
        platform::Ref<MainScene_Popup_Season> self(this);
        if (auto* pm = MainScene_PopupManager::_this.get())
            pm->PopupOpen_Normal_Ok(Localized("local0063"), Localized("local0064"), [self] {
                if (auto* p = self.get()) p->ActionSeasonFinish();
            });
        co_return;
    }
}

// Reached from the dialog's button, so the counters stay on screen until the player confirms.
void MainScene_Popup_Season::ActionSeasonFinish() {
    if (GameDataManager* gdm = GameDataManager::_this.get(); gdm && gdm->_saveGameDataQuestSeason) {
        auto& season = *gdm->_saveGameDataQuestSeason;
        season._iKillCount_Normal_Season = 0;
        season._iKillCount_Boss_Season = 0;
        season._iKillCount_Special_Season = 0;
        season._listAcquireRewardTier_Free_Season.clear();
        season._listAcquireRewardTier_Battle_Season.clear();
    }
    Trace(*this, "lobby: season over, its counters cleared");
    BtnExit();
}

void MainScene_Popup_Season::BtnExit() {
    if (auto* main = MainScene_World::_this.get()) main->NewCheckIndividual(4);
    if (auto* pm = MainScene_PopupManager::_this.get()) pm->DisablePopup();
    gameObject()->SetActive(false);
}

// ---- the registry's door

void MainScene_PopupManager::PopupOpen_Season() {
    MainScene_Popup_Season* popup = _scrPopup_Season.get();
    const ConfigData* row = SeasonRow();
    // The end time is tested before anything is shown. A finished or absent season gets the same
    // dialog as a timed-out one, but with no callback, so the counters are not cleared on this
    // path.
    if (row && (row->EndTime() - FunctionManager::GetCurruntDateTime()).TotalSeconds() > 0 && popup) {
        EnablePopup();
        // The popup must be active before SetData, since the countdown stops as soon as it finds
        // the object inactive.
        popup->gameObject()->SetActive(true);
        popup->SetData();
        return;
    }
    PopupOpen_Normal_Ok(Localized("local0063"), Localized("local0064"), nullptr);
}

}  // namespace qm
