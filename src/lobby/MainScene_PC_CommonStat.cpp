/*
 * Spends, takes back and resets the account's talent points. The levels live in GameDataManager,
 * and the helpers below give direct access to them, so a change is made in memory first and then
 * saved. Random allotment and reset keep a copy of the old levels and put it back if the save is
 * refused; _bSaving blocks further changes in between. A random allotment is also revealed step by
 * step by a coroutine, which waits for _bStart until the save has succeeded.
 */
#include "lobby/LobbyUi.hpp"
#include "lobby/MainScene_PC_CommonStat.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <span>

#include "battle_ui/TutorialManager.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/localization/LocalizingManager.hpp"
#include "foundation/lookups/PlayerDataManager.hpp"
#include "foundation/tables/CharacterRows.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_World.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/World.hpp"
#include "progress/GameDataManager.hpp"

namespace qm {

namespace {
using lobbyui::Show;
using lobbyui::Localized;

// Gives null for an index past the end as well as for an unset reference, so a layout with fewer
// widgets than talents is simply filled as far as it goes.
template <typename T>
T* At(const std::vector<platform::Ref<T>>& list, size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}
void SetText(platform::Text* t, const std::string& s) {
    if (t) t->SetText(s);
}
// Switching off and on again makes an effect play from the start even if it is still active.
void Restart(platform::GameObject* go) {
    if (!go) return;
    go->SetActive(false);
    go->SetActive(true);
}

// The talent rows (talent i is row i) and the account's levels, one per row.
std::span<const CharacterTalentData> Talents() {
    const PlayerDataManager* pdm = PlayerDataManager::_this.get();
    return pdm ? pdm->GetPlayerCommonStatList() : std::span<const CharacterTalentData>{};
}
// Returns the live list, not a copy. It grows to one entry per talent row, new ones at 0, so
// callers may index it by any valid row. It never shrinks.
std::vector<int32_t>* Levels() {
    GameDataManager* gdm = GameDataManager::_this.get();
    if (!gdm) return nullptr;
    std::vector<int32_t>& lv = gdm->_inGameDataUserLevel._listCommonStatLv;
    if (lv.size() < Talents().size()) lv.resize(Talents().size(), 0);
    return &lv;
}
// Row ids start at 1 while talents are counted from 0, hence the + 1. A missing row gives 0, which
// keeps that talent out of the random draw.
int32_t MaxLv(size_t i) {
    const PlayerDataManager* pdm = PlayerDataManager::_this.get();
    const CharacterTalentData* row = pdm ? pdm->FindPlayerCommonStatData(static_cast<int>(i) + 1) : nullptr;
    return row ? row->Max_Lv : 0;
}

}  // namespace

// ---- points and texts

int32_t MainScene_PC_CommonStat::StatPoints() {
    const GameDataManager* gdm = GameDataManager::_this.get();
    const PlayerDataManager* pdm = PlayerDataManager::_this.get();
    if (!gdm) return 0;
    // Points are never stored; they are derived each time. At account level 10, with character
    // rewards of 3 and 2 and talent levels adding up to 4, the result is 10 + 5 - 4 = 11.
    int64_t points = gdm->GetUserLv();
    if (pdm)
        for (const CharacterPtr& c : gdm->_inGameDataCharacter._listChar) {
            if (!c) continue;
            // Sums the rewards of the rows returned for the character's number and level; zero and
            // negative rewards add nothing.
            for (const CharacterStatData* row : pdm->FindPlayerStatData(c->_strNo, c->_iLv))
                if (row->Stat_Reward > 0) points += row->Stat_Reward;
        }
    for (int32_t lv : gdm->_inGameDataUserLevel._listCommonStatLv) points -= lv;
    // The sum runs in 64 bits and is clamped before narrowing. It can be negative when more levels
    // are stored than points were earned.
    return static_cast<int32_t>(std::clamp<int64_t>(points, INT32_MIN, INT32_MAX));
}

std::string MainScene_PC_CommonStat::EffectText(float fEffectValue, int32_t iLv) {
    // An effect of 0.005 at level 3 gives 0.005 * 3 * 100, shown as "1.5%". Seven significant
    // digits hide the float's rounding noise and drop trailing zeros.
    const float percent = fEffectValue * static_cast<float>(iLv) * 100.0f;
    return fmt::format("{:.7g}%", percent);
}

// ---- the screen

void MainScene_PC_CommonStat::Trace(const std::string& line) {
    world().trace().Add(world().time().frameCount, line);
}

// Each button has two looks: form 0 for usable, form 1 for greyed out. Exactly one is shown.
void MainScene_PC_CommonStat::ShowForms(const std::array<platform::Ref<platform::GameObject>, 2>& forms,
                                        bool bActive) {
    Show(forms[0], bActive);
    Show(forms[1], !bActive);
}

void MainScene_PC_CommonStat::SetTouchBlock(bool bOn) {
    // Remembers that this screen raised the blocker, so that OnDisable and StopReveal lower only
    // their own.
    _bTouchBlockShown = bOn;
    if (MainScene_PopupManager* pm = MainScene_PopupManager::_this.get()) Show(pm->_goTouchBlock, bOn);
}

void MainScene_PC_CommonStat::OnDisable() {
    // Hiding the screen stops the reveal: the blocker it showed must not stay over the lobby.
    if (_bTouchBlockShown) SetTouchBlock(false);
}

// Must run before a new reveal starts, or two coroutines would write to the same texts. It also
// lowers the blocker, since a stopped coroutine never reaches its own last line.
void MainScene_PC_CommonStat::StopReveal() {
    if (_coClickEffect) StopCoroutine(_coClickEffect);
    _coClickEffect = {};
    if (_bTouchBlockShown) SetTouchBlock(false);
}

// Redraws everything from the stored levels and puts effects and information panels back to
// hidden. It also refreshes _iStatCountTotal, which BtnRandomStat relies on for the number of
// draws.
void MainScene_PC_CommonStat::SetData() {
    Show(_goResetEffect, false);
    for (const auto& fx : _goClickEffects) Show(fx, false);
    Show(_goInfo, true);
    for (const auto& info : _goInfos) Show(info, false);

    const std::span<const CharacterTalentData> rows = Talents();
    const std::vector<int32_t>* lv = Levels();
    int64_t spent = 0, maxTotal = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int32_t level = lv ? (*lv)[i] : 0;
        SetText(At(_txtCurrentStatLv, i), std::to_string(level));
        SetText(At(_txtCurrentStat, i), EffectText(rows[i].Effect_Value, level));
        SetText(At(_txtStatName, i), rows[i].GetLocalText_Name());
        SetText(At(_txtStatDesc, i), rows[i].GetLocalText_Desc());
        SetText(At(_txtStatValue, i), "");
        spent += level;
        maxTotal += MaxLv(i);
    }
    _iStatCountTotal = StatPoints();
    SetText(_txtPoint.get(), std::to_string(_iStatCountTotal));
    TutorialCheck();
    // Allotting needs both a free point and a talent below its maximum. With 30 levels spent of 30
    // possible the button is inactive even if points remain.
    ShowForms(_goBtnRandomStat, spent < maxTotal && _iStatCountTotal > 0);
    ShowForms(_goBtnReset, spent > 0);
}

void MainScene_PC_CommonStat::TutorialCheck() {
    const GameDataManager* gdm = GameDataManager::_this.get();
    if (!gdm || gdm->IsTutorial(TUTORIAL_TYPE::Telant)) return;
    if (TutorialManager* t = TutorialManager::_this.get()) t->StartMainTutorial(TUTORIAL_TYPE::Telant);
}

// Moves no points: it toggles the information panel of one talent and closes the others. Calling
// it for the talent whose panel is open closes that one too, leaving none.
void MainScene_PC_CommonStat::BtnPlusStat(int32_t iOrder) {
    for (size_t i = 0; i < _goInfos.size(); ++i) {
        platform::GameObject* info = _goInfos[i].get();
        if (!info) continue;
        const bool show = static_cast<int32_t>(i) == iOrder && !info->activeSelf();
        if (static_cast<int32_t>(i) == iOrder)
            Trace(fmt::format("talents: talent {} information {}", i, show ? "shown" : "hidden"));
        info->SetActive(show);
    }
}

// Takes one level back and returns its point, saving at once. It updates only the three texts
// involved.
void MainScene_PC_CommonStat::BtnMinusStat(int32_t iOrder) {
    std::vector<int32_t>* lv = Levels();
    // Levels() has already grown the list to the row count, so an index that passes this test is
    // valid for both.
    if (_bSaving || !lv || iOrder < 0 || static_cast<size_t>(iOrder) >= Talents().size()) return;
    int32_t& level = (*lv)[iOrder];
    if (level <= 0) return;
    ++_iStatCountTotal;
    --level;
    SetText(At(_txtCurrentStatLv, iOrder), std::to_string(level));
    SetText(At(_txtCurrentStat, iOrder), EffectText(Talents()[iOrder].Effect_Value, level));
    SetText(_txtPoint.get(), std::to_string(_iStatCountTotal));
    Trace(fmt::format("talents: talent {} lowered to {}", iOrder, level));
    if (GameDataManager* gdm = GameDataManager::_this.get()) gdm->SaveData({SaveDataType::USER_LEVEL});
}

// ---- random allocation

void MainScene_PC_CommonStat::BtnRandomStat() {
    GameDataManager* gdm = GameDataManager::_this.get();
    std::vector<int32_t>* lv = Levels();
    if (_bSaving || !gdm || !lv) return;
    _bStart = false;
    // Runs before the draw, so the screen keeps showing the old levels until the reveal replaces
    // them, and the point count is fresh.
    SetData();

    std::vector<int32_t> candidates;
    for (size_t i = 0; i < Talents().size(); ++i)
        if ((*lv)[i] < MaxLv(i)) candidates.push_back(static_cast<int32_t>(i));
    if (candidates.empty()) return;

    // Taken before the first draw; the refusal callback restores exactly this list.
    const std::vector<int32_t> before = *lv;
    std::vector<int32_t> raised;
    const int32_t n = _iStatCountTotal;
    // Each point goes to a random talent that still has room, with equal chance per talent. With 3
    // points and one candidate a single level below its maximum, the first draw fills it, the list
    // becomes empty and 2 points stay unspent.
    for (int32_t draw = 0; draw < n && !candidates.empty(); ++draw) {
        const int k = platform::Random::Range(0, static_cast<int>(candidates.size()));
        const int32_t t = candidates[k];
        --_iStatCountTotal;
        // A talent leaves the candidates as soon as it is full, so no level can pass its maximum.
        if (++(*lv)[t] >= MaxLv(t)) candidates.erase(candidates.begin() + k);
        // Listed once however often it is drawn, so the reveal shows each raised talent a single
        // time at its final level.
        if (std::find(raised.begin(), raised.end(), t) == raised.end()) raised.push_back(t);
    }
    const std::vector<int32_t> after = *lv;
    Trace(fmt::format("talents: {} points allotted to [{}], levels [{}]", n - _iStatCountTotal,
                      fmt::join(raised, " "), fmt::join(after, " ")));

    StopReveal();
    // The coroutine starts before the save but idles until _bStart is set, so nothing is revealed
    // for an allotment the server may still refuse.
    _coClickEffect = StartCoroutine(IEClickEffect(raised, after));
    // Set before the request goes out, so that a callback arriving at once can clear it.
    _bSaving = true;
    platform::Ref<MainScene_PC_CommonStat> self(this);
    gdm->SaveData(
        [self](bool ok) {
            if (auto* s = self.get()) s->SaveFinishAction_Random(ok);
        },
        [self, before] {
            // Refused: the allocation never happened.
            if (GameDataManager* g = GameDataManager::_this.get())
                g->_inGameDataUserLevel._listCommonStatLv = before;
            MainScene_PC_CommonStat* s = self.get();
            if (!s) return;
            s->_bSaving = false;
            s->StopReveal();
            // A hidden screen is left alone; redrawing it could start the tutorial from SetData.
            if (s->gameObject()->activeInHierarchy()) s->SetData();
            s->Trace("talents: allotment refused, levels put back");
        },
        {SaveDataType::USER_LEVEL});
}

void MainScene_PC_CommonStat::SaveFinishAction_Random(bool bSuccess) {
    if (!bSuccess) return;
    _bSaving = false;
    // Releases the waiting coroutine.
    _bStart = true;
    // The draw ended because points or candidates ran out, so no further allotment is possible for
    // now.
    ShowForms(_goBtnRandomStat, false);
    ShowForms(_goBtnReset, true);
    Trace("talents: allotment saved");
    if (MainScene_World* main = MainScene_World::_this.get()) main->NewCheckIndividual(7);
    if (AudioManager* audio = AudioManager::_this.get()) audio->PlaySFX("fx_talent_allot");
}

// Both lists are taken by value, since the coroutine runs on after BtnRandomStat has returned.
platform::Routine MainScene_PC_CommonStat::IEClickEffect(std::vector<int32_t> listUp,
                                                         std::vector<int32_t> listLv) {
    while (!_bStart) co_yield nullptr;
    // Touches are blocked only for the reveal itself, not while the save is pending; _bSaving
    // guards that time.
    SetTouchBlock(true);
    // Reveals in talent order and not in the order drawn: draws of 4, 1, 3 appear as 1, 3, 4.
    std::sort(listUp.begin(), listUp.end());
    const std::span<const CharacterTalentData> rows = Talents();
    for (int32_t t : listUp) {
        co_yield _wait;
        if (t < 0 || static_cast<size_t>(t) >= rows.size() || static_cast<size_t>(t) >= listLv.size())
            continue;
        Restart(At(_goClickEffects, t));
        SetText(At(_txtCurrentStatLv, t), std::to_string(listLv[t]));
        SetText(At(_txtCurrentStat, t), EffectText(rows[t].Effect_Value, listLv[t]));
        // The total already has the whole allotment taken off, so the first step shows the final
        // number.
        SetText(_txtPoint.get(), std::to_string(_iStatCountTotal));
        Trace(fmt::format("talents: talent {} shown at level {}", t, listLv[t]));
    }
    SetTouchBlock(false);
}

// ---- reset

void MainScene_PC_CommonStat::BtnResetStat() {
    const GameDataManager* gdm = GameDataManager::_this.get();
    MainScene_PopupManager* pm = MainScene_PopupManager::_this.get();
    if (_bSaving || !gdm || !pm) return;
    // Only checks and asks. The gems are taken in PointReset, after the player agrees.
    if (gdm->GetTotalCash() < kResetCost) {
        pm->PopupOpen_Toast(Localized("local0028"));
        return;
    }
    platform::Ref<MainScene_PC_CommonStat> self(this);
    pm->PopupOpen_Normal_YesOk(
        Localized("local0007"), Localized("local0037"),
        [self] {
            if (auto* s = self.get()) s->PointReset();
        },
        [] {}, Localized("local0020"), Localized("local0017"));
}

void MainScene_PC_CommonStat::PointReset() {
    GameDataManager* gdm = GameDataManager::_this.get();
    std::vector<int32_t>* lv = Levels();
    // A save may have begun while the question was open, so the guard is repeated.
    if (_bSaving || !gdm || !lv) return;
    // The question may have waited: the gems are counted again when it is answered.
    if (gdm->GetTotalCash() < kResetCost) {
        if (auto* pm = MainScene_PopupManager::_this.get()) pm->PopupOpen_Toast(Localized("local0028"));
        return;
    }
    const std::vector<int32_t> before = *lv;
    std::fill(lv->begin(), lv->end(), 0);
    // A negative amount spends and a positive one gives back; the refusal callback uses the
    // opposite sign to undo this.
    gdm->UseCash_NoUI(-static_cast<int32_t>(kResetCost));
    Trace(fmt::format("talents: reset for {} gems", kResetCost));
    _bSaving = true;
    platform::Ref<MainScene_PC_CommonStat> self(this);
    gdm->SaveData(
        [self](bool ok) {
            if (auto* s = self.get()) s->SaveFinishAction_Reset(ok);
        },
        [self, before] {
            // Refused: nothing was reset and nothing spent.
            if (GameDataManager* g = GameDataManager::_this.get()) {
                // Levels and gems are returned together, and outside the screen check, so a closed
                // screen cannot lose either.
                g->_inGameDataUserLevel._listCommonStatLv = before;
                g->UseCash_NoUI(static_cast<int32_t>(kResetCost));
            }
            MainScene_PC_CommonStat* s = self.get();
            if (!s) return;
            s->_bSaving = false;
            if (s->gameObject()->activeInHierarchy()) s->SetData();
            s->Trace("talents: reset refused, levels and gems put back");
        },
        {SaveDataType::NORMAL, SaveDataType::USER_LEVEL});
}

void MainScene_PC_CommonStat::SaveFinishAction_Reset(bool bSuccess) {
    if (!bSuccess) return;
    _bSaving = false;
    SetData();
    // Has to follow SetData, which hides this effect; the other way round it would never be seen.
    Restart(_goResetEffect.get());
    ShowForms(_goBtnRandomStat, true);
    ShowForms(_goBtnReset, false);
    const GameDataManager* gdm = GameDataManager::_this.get();
    MainScene_World* main = MainScene_World::_this.get();
    // The spending itself went through the call without UI, so the top bar gets its new amount
    // here, once the save is confirmed.
    if (main && gdm) main->SetTopCash(gdm->GetTotalCash());
    Trace("talents: reset saved");
    if (main) main->NewCheckIndividual(7);
    if (AudioManager* audio = AudioManager::_this.get()) audio->PlaySFX("fx_talent_allot");
}

}  // namespace qm
