/*
 * Fills, animates and closes the results popups of normal, daily and time-attack runs. Each
 * SetData writes the result, has StartExpBar read the experience total before SaveInfo and the
 * finish call, and leaves Update to animate the gain from that earlier total. Exit does nothing
 * until the game manager reports the save finished. When the save is refused, Update shows a
 * panel, and RetrySave or ReturnLobby takes the player on from there.
 */
#include "battle_ui/PopupFinish.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "battle/BattleSeam.hpp"
#include "battle/GameManager.hpp"
#include "battle/StageManager.hpp"
#include "battle_ui/PopupFinish_Item.hpp"
#include "battle_ui/UIManager.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/core/BackBtnManager.hpp"
#include "foundation/localization/LocalizingManager.hpp"
#include "foundation/lookups/ModeDataManager.hpp"
#include "foundation/tables/CharacterRows.hpp"
#include "foundation/tables/RewardRows.hpp"
#include "platform/core/TimeSpanText.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiFactory.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/GameInfoManager.hpp"
#include "progress/SaveGameData.hpp"

namespace qm {

namespace {
// A text that is not set is skipped, so a popup may leave out fields it has no place for; Show
// does the same for objects.
void Write(const platform::Ref<platform::Text>& t, std::string s) {
    if (auto* text = t.get()) text->SetText(std::move(s));
}
void Show(const platform::Ref<platform::GameObject>& go, bool on) {
    if (auto* g = go.get()) g->SetActive(on);
}
// (level, experience within the level, the level's XP) of a total; the three cases of the bar.
struct BarState {
    int32_t level = 0;
    int64_t current = 0;
    int64_t max = 0;
    bool top = false;  // a level from 2 up without a next step (its XP is 0)
};
// Places a running total on the level bar. From level 2 up, the previous level's Exp_Sum is taken
// off: with 100 summed up for level 1, a total of 130 at level 2 gives 30 within the level.
// Without the data manager the result is level 0 with 0 of 0.
BarState BarAt(int64_t total) {
    BarState b;
    auto* gdm = GameDataManager::_this.get();
    if (!gdm) return b;
    const UserLvData* row = gdm->GetUserLvData(total);
    // A total that matches no row counts as level 1.
    b.level = row ? row->Level : 1;
    const UserLvData* lv = gdm->GetUserLvData_ByLv(b.level);
    b.max = lv ? lv->XP : 0;
    if (b.level < 2) {
        b.current = total;
    } else if (b.max == 0) {
        // With no next step there is nothing to measure against, so the bar reads 0 of 1 and is
        // drawn empty.
        b.current = 0;
        b.max = 1;
        b.top = true;
    } else {
        const UserLvData* prev = gdm->GetUserLvData_ByLv(b.level - 1);
        b.current = total - (prev ? prev->Exp_Sum : 0);
    }
    return b;
}
int64_t UserExp() {
    auto* gdm = GameDataManager::_this.get();
    return gdm ? gdm->GetSaveGameData_UserLevel()._iUserExp : 0;
}
std::vector<RewardListData> ShowRewards(std::vector<platform::Ref<RewardSlotView>>& slots,
                                        std::vector<RewardListData> list) {
    // Stops at the shorter of the two lists. With 8 rewards and 6 slots, 6 are drawn, while the
    // callers still count and reserve all 8.
    for (std::size_t i = 0; i < list.size() && i < slots.size(); ++i)
        if (auto* slot = slots[i].get()) {
            slot->SetData(list[i]);
            slot->gameObject()->SetActive(true);
        }
    return list;
}
void HideSlots(std::vector<platform::Ref<RewardSlotView>>& slots) {
    for (auto& s : slots)
        if (s) s->gameObject()->SetActive(false);
}
}  // namespace

// ---- shared: the level bar, the drop list, the exit

void PopupFinishBase::OnEnable() {
    // The callback holds a Ref and tests it instead of using a bare this, so a back press after
    // the popup is gone does nothing.
    if (auto* back = BackBtnManager::_this.get())
        back->SetAction(BackAction::Named(this, "PopupFinish::Exit", [ref = platform::Ref<PopupFinishBase>(this)] {
            if (ref) ref->Exit();
        }));
}
void PopupFinishBase::OnDisable() {
    // A fill cut off here does not resume when the popup is enabled again; StartAcquireExp has to
    // start it.
    fill_.running = false;
    // Owner and name are the same as in OnEnable and have to be changed together.
    if (auto* back = BackBtnManager::_this.get()) back->DeleteAction(BackAction::Named(this, "PopupFinish::Exit", {}));
}

// The width is the level's share of the full width, capped at full: on a 400 wide bar, 30 of 120
// gives 100 and 150 of 120 gives 400. A maximum of 0 is divided as 1 to avoid a division by zero,
// and the cap then makes the bar empty.
void PopupFinishBase::SetExpBar(int32_t iLevel, int64_t iCurrent, int64_t iMax) {
    Write(_txtLv, std::to_string(iLevel));
    auto* img = _imgExpBar.get();
    if (!img) return;
    const float d = iMax == 0 ? 1.0f : static_cast<float>(iMax);
    const float w = _fOriWidthUserXp * static_cast<float>(std::min(iCurrent, iMax)) / d;
    auto* rt = img->rectTransform();
    rt->SetSizeDelta({w, rt->sizeDelta().y});
}

void PopupFinishBase::DrawAt(int64_t total) {
    const BarState b = BarAt(total);
    SetExpBar(b.level, b.current, b.max);
}

void PopupFinishBase::StartExpBar() {
    // The image's current width is taken as the full width, so this must be read before DrawAt
    // changes it. A call on a bar already drawn would take the shortened width as full.
    if (auto* img = _imgExpBar.get()) _fOriWidthUserXp = img->rectTransform()->sizeDelta().x;
    const int64_t e = UserExp();
    DrawAt(e);
    const BarState b = BarAt(e);
    // Clears the whole fill state, so no progress from an earlier fill is carried over.
    fill_ = ExpFill{};
    fill_.iLv = b.level;
    fill_.iExpSum = e;
    fill_.iMaxXp = b.max;
}

void PopupFinishBase::StartAcquireExp() {
    fill_.running = true;
    fill_.fTest = 1;
    // Makes Update take the gain and reset its counters once the wait is over.
    fill_.started = false;
}

// The fill routine: 1 s of unscaled time, then 1.5 s to add the run's experience, so it runs
// while the battle's time is stopped after a death. The frame's unscaled step (not the wall
// clock) keeps it deterministic under a stepped clock.
void PopupFinishBase::Update() {
    // Comes before the running test, so the panel follows the save state even when no fill is in
    // progress.
    if (auto* panel = _goSaveRefused.get()) {
        const bool refused = GameManager::_this && GameManager::_this->IsSaveRefused();
        if (panel->activeSelf() != refused) panel->SetActive(refused);
    }
    if (!fill_.running) return;
    const float dt = world().time().unscaledDeltaTime;
    if (fill_.fTest > 0) {
        // The frame that uses up the wait still returns, so filling begins on the frame after it.
        fill_.fTest -= dt;
        return;
    }
    if (!fill_.started) {
        fill_.started = true;
        fill_.fTime = 1.5f;
        fill_.fTmp = 0;
        // The animation runs on a float copy, so steps smaller than one point add up; iExpSum
        // stays whole for the final draw.
        fill_.fExpSum = static_cast<float>(fill_.iExpSum);
        fill_.iAddExp = GameInfoManager::_this ? GameInfoManager::_this->GetInfo()._iAddExp : 0;
        // With nothing gained the fill ends here and the bar stays as StartExpBar drew it.
        if (fill_.fTmp >= static_cast<float>(fill_.iAddExp)) {
            fill_.running = false;
            return;
        }
    }
    // The rate is constant: a gain of 300 over 1.5 s is 200 a second, so a frame of 0.05 s adds
    // 10.
    const float d = dt * static_cast<float>(fill_.iAddExp) / fill_.fTime;
    fill_.fTmp += d;
    fill_.fExpSum += d;
    // The level is looked up afresh each frame, so when the total crosses into a new level the
    // number rises and the bar starts again from its low end.
    const BarState b = BarAt(static_cast<int64_t>(fill_.fExpSum));
    SetExpBar(b.level, b.current, b.max);
    if (b.top) {  // a level without a next step
        fill_.running = false;
        return;
    }
    if (fill_.fTmp >= static_cast<float>(fill_.iAddExp)) {
        fill_.fTmp = static_cast<float>(fill_.iAddExp);
        // Drawn from the whole numbers and not the float sum, so the bar ends on the exact total
        // however the steps were rounded.
        DrawAt(fill_.iExpSum + fill_.iAddExp);
        fill_.running = false;
    }
}

void PopupFinishBase::AddDropList() {
    auto* info = GameInfoManager::_this.get();
    if (!info) return;
    platform::Transform* parent = _rectContent.get() ? _rectContent->transform() : transform();
    // Gives an active slot either way: from the template when it exists and carries a
    // PopupFinish_Item, otherwise built by hand.
    auto slot = [&]() -> PopupFinish_Item* {
        platform::GameObject* go = world().HasTemplate(_scrBtn) ? world().Instantiate(_scrBtn, parent) : nullptr;
        PopupFinish_Item* item = go ? go->GetComponent<PopupFinish_Item>() : nullptr;
        if (!item) {  // a results popup without the content's template: a bare slot
            auto* img = platform::UiFactory::CreateImage(world(), "DropItem", parent, {{0, 0}, {100, 100}});
            item = img->gameObject()->AddComponent<PopupFinish_Item>();
            item->_imgBg = img;
            item->_imgIcon = platform::UiFactory::CreateImage(world(), "Icon", img->transform(), {{0, 0}, {90, 90}});
            item->_txtCount = platform::UiFactory::CreateText(world(), "Count", img->transform(), "");
        }
        item->gameObject()->SetActive(true);
        return item;
    };
    // Equipment comes before materials, and null entries take no slot. The descriptions gathered
    // in _listDropSlot also supply the drop count in PopupFinish::SetData, which therefore calls
    // this before its trace.
    for (const auto& e : info->GetInfo()._listDropEquip) {
        if (!e) continue;
        PopupFinish_Item* item = slot();
        item->SetData(e);
        _listDropSlot.push_back(item->Describe());
    }
    for (const auto& m : info->GetInfo()._listDropMaterial) {
        if (!m) continue;
        PopupFinish_Item* item = slot();
        item->SetData(m);
        _listDropSlot.push_back(item->Describe());
    }
    if (!_listDropSlot.empty())
        battle::Trace(world(), fmt::format("results: drop slots {}", fmt::join(_listDropSlot, ", ")));
}

// Acts only while the save stands refused. The panel is hidden at once, and Update shows it again
// if the manager still reports a refusal.
void PopupFinishBase::RetrySave() {
    auto* gm = GameManager::_this.get();
    if (!gm || !gm->IsSaveRefused()) return;
    if (_goSaveRefused) _goSaveRefused->SetActive(false);
    gm->RetryFinishSave();
}

// Unlike Exit, this does not ask ExitReady; a refused save is the condition here, so the player
// can leave without a finished one.
void PopupFinishBase::ReturnLobby() {
    auto* gm = GameManager::_this.get();
    if (!gm || !gm->IsSaveRefused()) return;
    battle::Trace(world(), "popup: results left with the save refused; the run file is kept");
    if (_goSaveRefused) _goSaveRefused->SetActive(false);
    gm->ReturnMainScene();
}

// Without a game manager the popup counts as not ready, and Exit does nothing.
bool PopupFinishBase::ExitReady() { return GameManager::_this && GameManager::_this->IsSaveFinish(); }

void PopupFinishBase::PlayEnd(bool bClear) {
    if (auto* audio = AudioManager::_this.get()) {
        audio->StopBGM();
        audio->PlaySFX(bClear ? "fx_chapter_clear" : "fx_chapter_end");
    }
}

// ---- normal and hell runs

std::vector<RewardListData> PopupFinish::ThrowOutList() {
    std::vector<RewardListData> list;
    auto* info = GameInfoManager::_this.get();
    if (!info) return list;
    const GameInfoData& t = info->GetInfo_ThrowOut();
    // An empty list makes SetData skip its last step. A gold amount of 0.4 passes this test but is
    // cut to 0 below and is not listed.
    if (!(t._fDropGold > 0 || t._iAcquireCash > 0 || !t._listDropEquip.empty() || !t._listDropMaterial.empty()))
        return list;
    // Gold and cash are listed only when some was refused: a 0 entry would warn of nothing.
    if (const auto gold = static_cast<int32_t>(t._fDropGold); gold > 0)
        list.push_back(RewardListData::Create(RewardCode::Gold2, "", gold));
    if (t._iAcquireCash > 0) list.push_back(RewardListData::Create(RewardCode::Cash2, "", t._iAcquireCash));
    // A material is one entry with its count, while each piece of equipment is an entry of its
    // own, because class and group belong to the single piece.
    for (const auto& m : t._listDropMaterial)
        if (m) list.push_back(RewardListData::Create(RewardCode::Material, m->_strNo, m->_iCount));
    for (const auto& e : t._listDropEquip)
        if (e) list.push_back(RewardListData::Create(RewardCode::Equip, e->_strNo, 1, e->_iClass, e->_iGroup));
    return list;
}

void PopupFinish::SetData(bool bClear) {
    _bClear = bClear;
    Show(_goTitle, bClear);
    auto* stages = StageManager::_this.get();
    auto* info = GameInfoManager::_this.get();
    // Missing managers are written as 0 here and in the lines below, so the popup still opens.
    const int32_t chapter = stages ? stages->GetChapterNum() : 0;
    Write(_txtChapter, std::to_string(chapter));
    Write(_txtStage, std::to_string(stages ? stages->GetStageNo() : 0));
    Write(_txtGoldAmount, std::to_string(info ? info->GetDropGold() : 0));
    Write(_txtCashAmount, std::to_string(info ? info->GetAcquireCash() : 0));
    AddDropList();
    StartExpBar();
    StartAcquireExp();
    Show(_goResult, true);
    Show(_goRelicUnlock, false);
    PlayEnd(bClear);
    auto* gdm = GameDataManager::_this.get();
    // Worked out before FinishGame is called, against the last chapter cleared so far: with 3
    // cleared, a run in chapter 4 sets it and a replay of chapter 3 does not. A failed run can set
    // it too, which is why Exit also tests _bClear.
    _bUnlockRelicPopup = GameDataDefine::_eGameMode != GameMode::HELL && gdm && gdm->GetFinalClearChapterNo() < chapter;
    Show(_goHellMode, GameDataDefine::_eGameMode == GameMode::HELL);
    battle::Trace(world(), fmt::format("results: {} chapter {} stage {}, gold {}, cash {}, exp {}, {} drops",
                                       bClear ? "clear" : "failure", chapter, stages ? stages->GetStageNo() : 0,
                                       info ? info->GetDropGold() : 0, info ? info->GetAcquireCash() : 0,
                                       info ? info->GetInfo()._iAddExp : 0, _listDropSlot.size()));
    if (info) info->SaveInfo();
    if (auto* gm = GameManager::_this.get()) gm->FinishGame(bClear, false);
    // The refused goods are handed over last, after the run has been saved and finished, and only
    // when there are some.
    if (auto list = ThrowOutList(); !list.empty() && gdm) gdm->IsAcquireReward(0, list);
}

void PopupFinish::Exit() {
    if (!ExitReady()) return;
    // A clear that opens a new chapter takes two presses: the first swaps the results for the
    // relic panel, the second finds that panel showing and leaves. Otherwise the first press
    // leaves.
    if (_bClear && _bUnlockRelicPopup && _goRelicUnlock) {
        if (_goRelicUnlock->activeSelf()) {
            if (auto* gm = GameManager::_this.get()) gm->ReturnMainScene();
            return;
        }
        Show(_goResult, false);
        Show(_goRelicUnlock, true);
        battle::Trace(world(), "results: the next chapter's relics");
        return;
    }
    battle::Trace(world(), "popup: results closed");
    if (auto* gm = GameManager::_this.get()) gm->ReturnMainScene();
}

// ---- daily dungeons

void PopupFinish_Daily::SetData(bool bClear, int32_t iDiffLv) {
    // Hides every slot first, since ShowRewards only turns on the ones it fills.
    HideSlots(_listSlot);
    switch (GameDataDefine::_eChallengeMode) {
        case ChallengeMode::GOLD: Write(_txtTitle, LocalizedText("local0098")); break;
        case ChallengeMode::MAT: Write(_txtTitle, LocalizedText("local0099")); break;
        case ChallengeMode::EQUIP: Write(_txtTitle, LocalizedText("local0100")); break;
        // Another mode leaves the title text as it is.
        default: break;
    }
    // A failure reports the level below the one tried: losing at level 5 writes 4, and losing at
    // level 1 writes 0.
    const int32_t reached = bClear ? iDiffLv : iDiffLv - 1;
    Write(_txtDifficulty, fmt::format("{}{}", reached, LocalizedText("local0101")));
    auto* gdm = GameDataManager::_this.get();
    std::size_t rewards = 0;
    // Rewards and the achievement count belong to a clear; after a failure the slots stay hidden
    // and the traced count is 0.
    if (bClear) {
        std::vector<RewardListData> list;
        if (auto* modes = ModeDataManager::_this.get())
            for (const auto* row : modes->GetDailyRewardData(GameDataDefine::GetModeNo(), iDiffLv))
                list.push_back(RewardListData::Create(row->Reward_Type, row->Reward_No, row->Reward_Qty, 0, 0));
        ShowRewards(_listSlot, list);
        rewards = list.size();
        if (gdm) {
            gdm->ReservationAquireRewardGameSceneToMainScene(list);
            if (auto a = gdm->GetSaveGameData_Achievement()) ++a->_iDailyDungeonClearCount;
        }
    }
    Show(_goResult[0], bClear);
    Show(_goResult[1], !bClear);
    StartExpBar();
    battle::Trace(world(), fmt::format("results: daily dungeon {}, level {}, {} rewards",
                                       bClear ? "clear" : "failure", reached, rewards));
    if (auto* info = GameInfoManager::_this.get()) info->SaveInfo();
    if (auto* gm = GameManager::_this.get()) gm->FinishGame_Mode();
    // The fill starts after the run is finished but still works from the total that StartExpBar
    // took earlier.
    StartAcquireExp();
    PlayEnd(bClear);
}

void PopupFinish_Daily::Exit() {
    if (!ExitReady()) return;
    battle::Trace(world(), "popup: results closed");
    if (auto* gm = GameManager::_this.get()) gm->ReturnMainScene();
}

// ---- time attack

void PopupFinish_TimeAttack::SetData(bool bClear, int32_t iDiffLv, int32_t iStageNo) {
    HideSlots(_listSlot);
    auto* info = GameInfoManager::_this.get();
    Write(_txtGoldAmount, std::to_string(info ? info->GetDropGold() : 0));
    // Entry 0 has no key, so the range test below must keep out 0 and anything above 4; those
    // print NONE. Difficulty 2 picks local0111.
    static const char* kDiffKeys[] = {nullptr, "local0110", "local0111", "local0112", "local0113"};
    const auto diff = static_cast<int32_t>(GameDataDefine::_eDiffLevel);
    Write(_txtDifficulty, diff >= 1 && diff <= 4 ? LocalizedText(kDiffKeys[diff]) : std::string("NONE"));
    Write(_txtClearTime, UIManager::_this ? UIManager::_this->PlayTimeText() : UIManager::FormatPlayTime(0));
    const float playTime = info ? info->GetPlayTime() : 0;
    // Stays null after a failure or when no grade data is found.
    const TimeAttackGradeData* grade = nullptr;
    if (bClear)
        if (auto* modes = ModeDataManager::_this.get()) grade = modes->GetTimeAttackGradeData(iDiffLv, iStageNo, playTime);
    _iGrade = 0;
    std::size_t rewards = 0;
    // The grade indexes the message, rank and colour tables, so only 0 to 4 may pass. Without a
    // valid grade _iGrade stays 0, the message of entry 0 is shown, and even a clear brings no
    // rewards and no achievement count.
    if (grade && grade->Grade >= 0 && grade->Grade < 5) {
        _iGrade = grade->Grade;
        Write(_txtRankMsg, LocalizedText(_strRankMsg[_iGrade]));
        Write(_txtRank, _strRank[_iGrade]);
        if (auto* t = _txtRank.get()) {
            const auto& c = _colorRank[_iGrade];
            // The table holds channels on a 0 to 255 scale and the text wants 0 to 1, so 51
            // becomes 0.2.
            t->color = platform::Color{c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1.0f};
        }
        Write(_txtGoal, fmt::format("{}   {}", LocalizedText("local0122"),
                                     platform::FormatMinutesSeconds(platform::WholeSeconds(grade->Time))));
        std::vector<RewardListData> list;
        // The manager needs no null test here, because a grade can only have come from it.
        for (const auto* row : ModeDataManager::_this->GetTimeAttackRewardData(iDiffLv, iStageNo, grade->Grade))
            list.push_back(RewardListData::Create(row->Reward_Type, row->Reward_No, row->Reward_Qty, 0, 0));
        ShowRewards(_listSlot, list);
        rewards = list.size();
        if (auto* gdm = GameDataManager::_this.get()) {
            gdm->ReservationAquireRewardGameSceneToMainScene(list);
            if (auto a = gdm->GetSaveGameData_Achievement()) ++a->_iTimeAttackClearCount;
        }
    } else {
        Write(_txtRankMsg, LocalizedText(_strRankMsg[0]));
    }
    Show(_goResult[0], bClear);
    Show(_goResult[1], !bClear);
    // Drops are listed whether the run was cleared or not, unlike the grade rewards above.
    AddDropList();
    StartExpBar();
    battle::Trace(world(), fmt::format("results: time attack {}, time {}, grade {}, {} rewards",
                                       bClear ? "clear" : "failure", _txtClearTime ? _txtClearTime->text() : "",
                                       _strRank[_iGrade].empty() ? "none" : _strRank[_iGrade], rewards));
    if (info) info->SaveInfo();
    if (auto* gm = GameManager::_this.get()) gm->FinishGame_Mode();
    StartAcquireExp();
    PlayEnd(bClear);
}

// One press leaves, as in the daily popup; there is no relic panel in between.
void PopupFinish_TimeAttack::Exit() {
    if (!ExitReady()) return;
    battle::Trace(world(), "popup: results closed");
    if (auto* gm = GameManager::_this.get()) gm->ReturnMainScene();
}

}  // namespace qm
