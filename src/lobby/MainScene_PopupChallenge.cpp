/*
 * Lets the player enter two kinds of challenge for a limited number of entries and shows what they
 * can win. An Open function activates the popup and calls its SetData; a button then picks the
 * difficulty or dungeon, and BtnPlay hands over to SpendEntry, which takes one entry and saves.
 * The save's answer leads either to SaveFinishAction_Play, which writes the run's parameters into
 * GameDataDefine and calls StartRun, or to GiveBack. The entry counts live in the progress save,
 * so the popups read them again after each answer and keep no copy.
 */
#include "lobby/LobbyUi.hpp"
#include "lobby/MainScene_PopupChallenge.hpp"

#include <fmt/format.h>

#include <charconv>

#include "foundation/core/BackBtnManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/localization/LocalizingManager.hpp"
#include "foundation/lookups/ModeDataManager.hpp"
#include "foundation/lookups/PlayerDataManager.hpp"
#include "foundation/tables/RewardRows.hpp"
#include "lobby/MainSceneManager.hpp"
#include "lobby/MainScene_ItemSlot_Common.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/SaveGameData.hpp"
#include "progress/ServerDataManager.hpp"

namespace qm {

namespace {
using lobbyui::Show;
using lobbyui::SetText;
using lobbyui::Localized;

void Trace(platform::Component& c, const std::string& line) { c.world().trace().Add(c.world().time().frameCount, line); }

// Null until both the manager and its progress save exist. Display code then shows 0, and
// SpendEntry does nothing.
SaveGameData_Progress* Progress() {
    GameDataManager* gdm = GameDataManager::_this.get();
    return gdm ? gdm->_saveGameDataProgress.get() : nullptr;
}

void Ok(const std::string& text) {
    // Without a popup manager the message is dropped.
    if (auto* pm = MainScene_PopupManager::_this.get()) pm->PopupOpen_Normal_Ok("", text, nullptr);
}

// The character in use carries its battle data into the run.
void SetPlayerInUse() {
    GameDataManager* gdm = GameDataManager::_this.get();
    PlayerDataManager* pdm = PlayerDataManager::_this.get();
    if (!gdm || !pdm) return;
    for (const auto& c : gdm->GetSaveData_Server_Inven_Char())
        if (c && c->_bUse) {
            pdm->SetPlayerNormalData(c->_strNo);
            // The first character marked as in use wins; with none marked, the battle data stays
            // as it was.
            break;
        }
}

// Both popups: the parameters are written, the lobby file kept, and the loading scene started
// (once: the lobby's loader refuses a second load).
void StartRun(platform::Component& popup, const std::string& what) {
    // The order matters: the character is handed over before the loading scene is requested. The
    // caller must already have written the mode values, which are read from GameDataDefine and not
    // passed in.
    SetPlayerInUse();
    Trace(popup, fmt::format("lobby: challenge {} starts (mode {}, challenge {}, difficulty {})", what,
                             static_cast<int>(GameDataDefine::_eMode), static_cast<int>(GameDataDefine::_eChallengeMode),
                             static_cast<int>(GameDataDefine::_eDiffLevel)));
    if (auto* m = MainSceneManager::_this.get()) m->LoadLoadingScene();
    if (GameDataManager* gdm = GameDataManager::_this.get()) gdm->SaveData_Local(SaveDataType::LOCAL_ETC);
}

// A challenge's start: one entry of `count` spent now and saved with the energy; the confirmation
// starts the run, a refusal gives the entry back. `_bPlay` keeps a second tap from spending again.
template <typename Popup>
void SpendEntry(Popup& popup, int32_t SaveGameData_Progress::*count, const std::string& noEntries, const char* what) {
    // The counter comes in as a pointer to member, so both popups share this code. A popup type
    // used here needs _bPlay, SaveFinishAction_Play and GiveBack.
    GameDataManager* gdm = GameDataManager::_this.get();
    SaveGameData_Progress* p = Progress();
    if (!gdm || !p || popup._bPlay) return;
    // Checked before _bPlay is set, so a tap without entries shows the message and leaves the
    // button usable.
    if (p->*count <= 0) {
        Ok(noEntries);
        return;
    }
    // Set before the save is requested, since the answer may come later. A refusal clears it
    // again; a confirmed save leaves it set while the run loads.
    popup._bPlay = true;
    // Changes the count in memory but not on screen: with 3 entries the save carries 2, while the
    // popup still shows 3 until the save is confirmed.
    p->*count -= 1;
    Trace(popup, fmt::format("lobby: {} entry taken, {} left", what, p->*count));
    platform::Ref<Popup> self(&popup);
    // The first callback reports completion with its result, the second a refusal. Both test the
    // Ref, so an answer that finds no popup is ignored.
    gdm->SaveData(
        [self](bool ok) {
            if (auto* s = self.get()) s->SaveFinishAction_Play(ok);
        },
        [self] {
            if (auto* s = self.get()) s->GiveBack();
        },
        {SaveDataType::ENERGY, SaveDataType::PROGRESS});
}

template <typename Popup>
void GiveEntryBack(Popup& popup, int32_t SaveGameData_Progress::*count, const char* what) {
    if (SaveGameData_Progress* p = Progress()) {
        // Adds one to the present count instead of restoring a remembered one, so a change made
        // while the save was under way is kept.
        p->*count += 1;
        SetText(popup._textLimitChallengCount, std::to_string(p->*count));
    }
    // Cleared even without a progress save, so the button works again after any refusal.
    popup._bPlay = false;
    Trace(popup, fmt::format("lobby: {} entry refused, given back", what));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] time attack reward information
// ---------------------------------------------------------------------------------------------

void MainScene_PopupChallengeRewardInfo::OnEnable() {
    // The back button closes this popup while it is active; OnDisable must name the same method to
    // remove the action.
    if (auto* back = BackBtnManager::_this.get())
        back->SetAction(BackAction::Of(this, &MainScene_PopupChallengeRewardInfo::BtnExit));
}

void MainScene_PopupChallengeRewardInfo::OnDisable() {
    if (auto* back = BackBtnManager::_this.get())
        back->DeleteAction(BackAction::Of(this, &MainScene_PopupChallengeRewardInfo::BtnExit));
}

// Formats whole seconds as minutes, seconds and hundredths: 95 becomes 01:35.00. Minutes come from
// the remainder of an hour, so the format suits goals below 60 minutes. The 64-bit copy keeps t *
// 100 from overflowing for large values.
std::string MainScene_PopupChallengeRewardInfo::FormatGoalTime(int32_t iSeconds) {
    const int64_t t = iSeconds;
    return fmt::format("{:02}:{:02}.{:02}", (t % 3600) / 60, t % 60, (t * 100) % 100);
}

// Fills the goal times and reward cells for one difficulty and stage. The tables count grades from
// 1 and the lists from 0, hence the + 1 and the g - 1. Without a ModeDataManager the times are
// blank and all cells stay hidden.
void MainScene_PopupChallengeRewardInfo::SetData(int32_t iDiff, int32_t iStage, const std::string& strTitle) {
    SetText(_textTitle, strTitle);
    const ModeDataManager* mode = ModeDataManager::_this.get();
    for (size_t i = 0; i < _listGoalTime.size(); ++i) {
        const TimeAttackGradeData* grade = mode ? mode->GetTimeAttackGradeData(iDiff, iStage, static_cast<int>(i) + 1) : nullptr;
        // A grade the table lacks shows no goal rather than a made-up one.
        SetText(_listGoalTime[i], grade ? FormatGoalTime(grade->Time) : std::string());
    }
    for (int g = 1; g <= kGrades; ++g) {
        auto& cells = _listRewardRank[g - 1];
        // All cells of the grade are hidden first; otherwise a difficulty with fewer rewards would
        // still show some from the one viewed before.
        for (const auto& c : cells)
            if (auto* cell = c.get()) cell->gameObject()->SetActive(false);
        if (!mode) continue;
        const auto rows = mode->GetTimeAttackRewardData(iDiff, iStage, g);
        // Rows beyond the available cells are logged and left out: 5 rows for 4 cells show the
        // first 4.
        if (rows.size() > cells.size())
            platform::LogWarning("time attack rewards: difficulty {} stage {} grade {} has {} rows for {} cells", iDiff, iStage, g,
                                 rows.size(), cells.size());
        for (size_t k = 0; k < rows.size() && k < cells.size(); ++k) {
            MainScene_ItemSlot_Common* cell = cells[k].get();
            if (!cell) continue;
            cell->SetData(RewardListData::Create(rows[k]->Reward_Type, rows[k]->Reward_No, rows[k]->Reward_Qty));
            cell->gameObject()->SetActive(true);
        }
    }
}

void MainScene_PopupChallengeRewardInfo::BtnExit() { gameObject()->SetActive(false); }

// ---------------------------------------------------------------------------------------------
// [SECTION] daily dungeon reward information
// ---------------------------------------------------------------------------------------------

void MainScene_PopupChallengeRewardInfo_DailyDungeonSlot::SetData(const std::vector<RewardListData>& listReward, int32_t iLevel) {
    // A slot is filled once. The cells are instantiated below, so a second pass would add them
    // again beside the first ones.
    if (_bFilled) return;
    _bFilled = true;
    SetText(_txtTitle, fmt::format("{}{}", iLevel, Localized("local0102")));
    platform::GameObject* parent = _transItemSlotParent.get();
    for (const RewardListData& reward : listReward) {
        // Without a parent object the cells go under the slot itself.
        platform::GameObject* go = world().Instantiate(_itemSlotPref, parent ? parent->transform() : transform());
        auto* cell = go ? go->GetComponent<MainScene_ItemSlot_Common>() : nullptr;
        if (!cell) continue;
        cell->SetData(reward);
        go->SetActive(true);
        _listItemSlot.emplace_back(cell);
    }
}

void MainScene_PopupChallengeRewardInfo_DailyDungeon::SetData(int32_t iBtn) {
    // The slots of all three dungeons are built on the first opening and later just switched on
    // and off. The number of levels is read at that moment: with 5 opened levels this creates 3 x
    // 5 = 15 slots.
    if (!_bBuilt) {
        _bBuilt = true;
        const GameDataManager* gdm = GameDataManager::_this.get();
        const ModeDataManager* mode = ModeDataManager::_this.get();
        const int32_t levels = gdm ? gdm->GetOpenedFinalChapterIndex(1) : 0;
        platform::GameObject* parent = _transSlotParent.get();
        for (int k = 0; k < 3; ++k)
            for (int d = 1; d <= levels; ++d) {
                platform::GameObject* go = world().Instantiate(_slotPref, parent ? parent->transform() : transform());
                auto* slot = go ? go->GetComponent<MainScene_PopupChallengeRewardInfo_DailyDungeonSlot>() : nullptr;
                if (!slot) continue;
                std::vector<RewardListData> rewards;
                // The reward table numbers the dungeons from 4, so k = 0, 1, 2 asks for 4, 5, 6,
                // while levels count from 1. This numbering differs from the one BtnDiff uses for
                // the challenge mode.
                if (mode)
                    for (const DailyDungeonRewardData* r : mode->GetDailyRewardData(k + 4, d))
                        rewards.push_back(RewardListData::Create(r->Reward_Type, r->Reward_No, r->Reward_Qty));
                slot->SetData(rewards, d);
                // Slots start hidden; the loop at the end shows those of the chosen dungeon.
                go->SetActive(false);
                _listSlot[k].emplace_back(slot);
            }
    }
    static constexpr const char* kTitles[] = {"local0098", "local0099", "local0100"};
    // A number outside 1 to 3 keeps the old title, and the loop below then hides every slot,
    // because no k matches.
    if (iBtn >= 1 && iBtn <= 3) SetText(_txtTitle, Localized(kTitles[iBtn - 1]));
    for (int k = 0; k < 3; ++k)
        for (const auto& s : _listSlot[k])
            if (auto* slot = s.get()) slot->gameObject()->SetActive(k == iBtn - 1);
}

void MainScene_PopupChallengeRewardInfo_DailyDungeon::BtnExit() { gameObject()->SetActive(false); }

// ---------------------------------------------------------------------------------------------
// [SECTION] time attack entry
// ---------------------------------------------------------------------------------------------

void MainScene_PopupChallenge_TimeAttack::OnEnable() {
    if (auto* back = BackBtnManager::_this.get())
        back->SetAction(BackAction::Of(this, &MainScene_PopupChallenge_TimeAttack::BtnExit));
}

void MainScene_PopupChallenge_TimeAttack::OnDisable() {
    if (auto* back = BackBtnManager::_this.get())
        back->DeleteAction(BackAction::Of(this, &MainScene_PopupChallenge_TimeAttack::BtnExit));
}

// Shows the stored count at once and starts with the first difficulty chosen. The day check may
// change the count, so its answer goes to SaveFinish, which writes the text again.
void MainScene_PopupChallenge_TimeAttack::SetData() {
    if (auto* t = _textMapNo.get()) t->gameObject()->SetActive(false);
    const SaveGameData_Progress* p = Progress();
    SetText(_textLimitChallengCount, std::to_string(p ? p->_iChallenge_TimeAttackCount : 0));
    // The reward information is closed here so that it does not reappear from an earlier visit.
    if (auto* info = _popupInfo.get()) info->gameObject()->SetActive(false);
    BtnTimeAttack(1);
    Trace(*this, fmt::format("lobby: time attack opened, {} entries left", p ? p->_iChallenge_TimeAttackCount : 0));
    platform::Ref<MainScene_PopupChallenge_TimeAttack> self(this);
    if (GameDataManager* gdm = GameDataManager::_this.get())
        gdm->TimeOverCheck_Day(true, [self](bool ok) {
            if (auto* s = self.get()) s->SaveFinish(ok);
        });
}

// The result is not needed: after success or failure the progress save holds the count that
// counts, and it is simply read again.
void MainScene_PopupChallenge_TimeAttack::SaveFinish(bool /*bResult*/) {
    const SaveGameData_Progress* p = Progress();
    SetText(_textLimitChallengCount, std::to_string(p ? p->_iChallenge_TimeAttackCount : 0));
}

// Clears all marks before setting one, so at most one stays lit. A number without a mark is still
// stored in _iDiffLv, which SaveFinishAction_Play later casts to the difficulty, so buttons must
// pass valid values.
void MainScene_PopupChallenge_TimeAttack::BtnTimeAttack(int32_t iDiff) {
    _iDiffLv = iDiff;
    for (const auto& mark : _listSelectedEffect) Show(mark, false);
    if (iDiff >= 1 && iDiff <= static_cast<int32_t>(_listSelectedEffect.size())) Show(_listSelectedEffect[iDiff - 1], true);
}

// The stage is not chosen by the player but read from the TIME_ATTACK configuration row, whose
// first value is text.
void MainScene_PopupChallenge_TimeAttack::BtnInfo(int32_t iDiff) {
    const ServerDataManager* store = ServerDataManager::_this.get();
    const ConfigData* row = store ? store->FindConfigData(ConfigDataType::TIME_ATTACK) : nullptr;
    int32_t stage = 0;
    // The row is tested before its text is read. from_chars reports an error when the text does
    // not begin with a number, an empty text included; digits followed by other characters still
    // give the number.
    if (!row || std::from_chars(row->_strValue1.data(), row->_strValue1.data() + row->_strValue1.size(), stage).ec != std::errc()) {
        // Reached only through the menu while the row is in force; a row gone since shows nothing.
        platform::LogWarning("time attack: no readable TIME_ATTACK row; no reward information");
        return;
    }
    MainScene_PopupChallengeRewardInfo* info = _popupInfo.get();
    if (!info) return;
    // The popup takes its title from the label of the chosen difficulty; a number without a label
    // gives an empty title.
    const platform::Text* title =
        iDiff >= 1 && iDiff <= static_cast<int32_t>(_listDiff.size()) ? _listDiff[iDiff - 1].get() : nullptr;
    // Filled before it is activated, so the player does not see the previous difficulty's rewards.
    info->SetData(iDiff, stage, title ? title->text() : std::string());
    info->gameObject()->SetActive(true);
}

void MainScene_PopupChallenge_TimeAttack::BtnPlay() {
    const GameDataManager* gdm = GameDataManager::_this.get();
    if (!gdm) return;
    // The message for an empty count is built on every tap, but SpendEntry shows it only when no
    // entry is left.
    SpendEntry(*this, &SaveGameData_Progress::_iChallenge_TimeAttackCount,
               FunctionManager::FormatIndexed(Localized("local0123"), {std::to_string(gdm->_iTimeAttack)}), "time attack");
}

// SpendEntry calls this by name when the save is refused; the popup only adds which counter is
// meant.
void MainScene_PopupChallenge_TimeAttack::GiveBack() {
    GiveEntryBack(*this, &SaveGameData_Progress::_iChallenge_TimeAttackCount, "time attack");
}

void MainScene_PopupChallenge_TimeAttack::SaveFinishAction_Play(bool bResult) {
    // A failure is the server layer's (its retry keeps this completion); nothing starts.
    if (!bResult) return;
    const SaveGameData_Progress* p = Progress();
    SetText(_textLimitChallengCount, std::to_string(p ? p->_iChallenge_TimeAttackCount : 0));
    // The parameters are written after the save was confirmed and before StartRun. A refused start
    // thus leaves those of the previous run untouched.
    GameDataDefine::_eDiffLevel = static_cast<Challenge_Time_Attack_DifficultyLevel>(_iDiffLv);
    GameDataDefine::_eMode = Mode::CHALLENGE;
    GameDataDefine::_eChallengeMode = ChallengeMode::TIME_ATTACK;
    StartRun(*this, "time attack");
}

void MainScene_PopupChallenge_TimeAttack::BtnExit() {
    // Balances the EnablePopup call made when the popup was opened; leaving one out would put the
    // popup manager out of step.
    if (auto* pm = MainScene_PopupManager::_this.get()) pm->DisablePopup();
    gameObject()->SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] daily dungeon entry
// ---------------------------------------------------------------------------------------------

void MainScene_PopupChallenge_DailyDungeon::OnEnable() {
    if (auto* back = BackBtnManager::_this.get())
        back->SetAction(BackAction::Of(this, &MainScene_PopupChallenge_DailyDungeon::BtnExit));
}

void MainScene_PopupChallenge_DailyDungeon::OnDisable() {
    if (auto* back = BackBtnManager::_this.get())
        back->DeleteAction(BackAction::Of(this, &MainScene_PopupChallenge_DailyDungeon::BtnExit));
}

// Works as in the time attack popup, with the daily dungeon counter: show the stored count, choose
// the first dungeon, then let the day check correct the number.
void MainScene_PopupChallenge_DailyDungeon::SetData() {
    const SaveGameData_Progress* p = Progress();
    SetText(_textLimitChallengCount, std::to_string(p ? p->_iChallenge_DailyDungeon : 0));
    if (auto* info = _popupInfo.get()) info->gameObject()->SetActive(false);
    BtnDiff(1);
    Trace(*this, fmt::format("lobby: daily dungeons opened, {} entries left", p ? p->_iChallenge_DailyDungeon : 0));
    platform::Ref<MainScene_PopupChallenge_DailyDungeon> self(this);
    if (GameDataManager* gdm = GameDataManager::_this.get())
        gdm->TimeOverCheck_Day(true, [self](bool ok) {
            if (auto* s = self.get()) s->SaveFinish(ok);
        });
}

// Reads the count again whatever the result, because the day check may have changed it.
void MainScene_PopupChallenge_DailyDungeon::SaveFinish(bool /*bResult*/) {
    const SaveGameData_Progress* p = Progress();
    SetText(_textLimitChallengCount, std::to_string(p ? p->_iChallenge_DailyDungeon : 0));
}

// The buttons 1, 2 and 3 become the challenge modes with the values 2, 3 and 4. Any other number
// clears the marks but keeps the mode chosen before, so _eChallengeType is not cast from a stray
// value.
void MainScene_PopupChallenge_DailyDungeon::BtnDiff(int32_t iBtn) {
    _iDiffLv = iBtn;
    for (const auto& mark : _listSelectedEffect) Show(mark, false);
    if (iBtn >= 1 && iBtn <= static_cast<int32_t>(_listSelectedEffect.size())) Show(_listSelectedEffect[iBtn - 1], true);
    if (iBtn >= 1 && iBtn <= 3) _eChallengeType = static_cast<ChallengeMode>(iBtn + 1);
}

void MainScene_PopupChallenge_DailyDungeon::BtnInfo(int32_t iBtn) {
    MainScene_PopupChallengeRewardInfo_DailyDungeon* info = _popupInfo.get();
    if (!info) return;
    // The first call builds the slots, later ones only switch them; either way it happens before
    // the popup becomes visible.
    info->SetData(iBtn);
    info->gameObject()->SetActive(true);
}

void MainScene_PopupChallenge_DailyDungeon::BtnPlay() {
    const GameDataManager* gdm = GameDataManager::_this.get();
    if (!gdm) return;
    // The account's own daily count, in the player's language.
    SpendEntry(*this, &SaveGameData_Progress::_iChallenge_DailyDungeon,
               FunctionManager::FormatIndexed(Localized("local0124"), {std::to_string(gdm->_iDailyDungeon)}),
               "daily dungeon");
}

void MainScene_PopupChallenge_DailyDungeon::GiveBack() {
    GiveEntryBack(*this, &SaveGameData_Progress::_iChallenge_DailyDungeon, "daily dungeon");
}

// Runs after the save was answered. Here the choice travels in _eChallengeMode alone; _eDiffLevel
// is not written, so StartRun's trace reports whatever it held before.
void MainScene_PopupChallenge_DailyDungeon::SaveFinishAction_Play(bool bResult) {
    if (!bResult) return;
    const SaveGameData_Progress* p = Progress();
    SetText(_textLimitChallengCount, std::to_string(p ? p->_iChallenge_DailyDungeon : 0));
    GameDataDefine::_eMode = Mode::CHALLENGE;
    GameDataDefine::_eChallengeMode = _eChallengeType;
    StartRun(*this, "daily dungeon");
}

void MainScene_PopupChallenge_DailyDungeon::BtnExit() {
    if (auto* pm = MainScene_PopupManager::_this.get()) pm->DisablePopup();
    gameObject()->SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] opening
// ---------------------------------------------------------------------------------------------

void OpenChallengeTimeAttack() {
    // The popup can be non-null only if pm is, so the one test covers both pointers.
    MainScene_PopupManager* pm = MainScene_PopupManager::_this.get();
    MainScene_PopupChallenge_TimeAttack* popup = pm ? pm->_scrPopupChallenge_TimeAttack.get() : nullptr;
    if (!popup) return;
    pm->EnablePopup();
    // Activated before SetData, so OnEnable has registered the back button by the time the day
    // check starts.
    popup->gameObject()->SetActive(true);
    popup->SetData();
}

void OpenChallengeDaily() {
    MainScene_PopupManager* pm = MainScene_PopupManager::_this.get();
    MainScene_PopupChallenge_DailyDungeon* popup = pm ? pm->_scrPopupChallenge_Daily.get() : nullptr;
    if (!popup) return;
    // The lobby's popup layer is enabled only once the popup is known to exist; otherwise nothing
    // would be there to disable it again through BtnExit.
    pm->EnablePopup();
    popup->gameObject()->SetActive(true);
    popup->SetData();
}

// These two members of the popup manager are defined beside the popups they open and just forward
// to the free functions, so both ways in behave alike.
void MainScene_PopupManager::PopupOpen_ChallengeTimeAttack() { OpenChallengeTimeAttack(); }
void MainScene_PopupManager::PopupOpen_ChallengeDaily() { OpenChallengeDaily(); }

}  // namespace qm
