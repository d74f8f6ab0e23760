/*
 * Pays the idle reward, which grows by random rolls for each whole minute since the last claim, up
 * to a cap. SetData asks for the server time, and the reply runs TimeCheck, which rolls the
 * minutes not rolled before, adds them to the piles in the account's time reward record, shows
 * them and saves. A claim, plain or raised by a video, splits each pile at its storage limit,
 * empties the record and saves the grant with it. The record's stamp and minute count belong
 * together: they decide which minutes are still to be rolled. Closing goes through Close on each
 * path, which also runs the opener's exit action.
 */
#include "lobby/LobbyUi.hpp"
#include "lobby/MainScene_Popup_TimeReward.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/core/BackBtnManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/tables/JsonData_Total.hpp"
#include "foundation/ui/MyAtlasManager.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_World.hpp"
#include "online/AppPlayManager.hpp"
#include "online/services/AdManager.hpp"
#include "platform/core/DateTime.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/TimeSpanText.hpp"
#include "platform/core/World.hpp"
#include "progress/GameDataManager.hpp"

namespace qm {

namespace {
using lobbyui::Show;
using lobbyui::SetText;
void Trace(platform::Component& c, const std::string& line) { c.world().trace().Add(c.world().time().frameCount, line); }
// The owned count of a material, without adding an empty entry for one not owned.
int64_t OwnedMaterial(GameDataManager& gdm, const std::string& strNo) {
    // Stops at the first entry with this number and yields 0 when there is none, which leaves the
    // material's whole limit as room.
    for (const MatPtr& m : gdm.GetGameData_Inven_Mat())
        if (m && m->_strNo == strNo) return m->_iCount;
    return 0;
}
}  // namespace

// The back button closes the popup only while it is enabled. OnDisable must name the same object
// and method for the action to be removed again.
void MainScene_Popup_TimeReward::OnEnable() {
    if (auto* back = BackBtnManager::_this.get())
        back->SetAction(BackAction::Of(this, &MainScene_Popup_TimeReward::BtnExit));
}
void MainScene_Popup_TimeReward::OnDisable() {
    if (auto* back = BackBtnManager::_this.get())
        back->DeleteAction(BackAction::Of(this, &MainScene_Popup_TimeReward::BtnExit));
}

void MainScene_Popup_TimeReward::OnApplicationPause(bool bPaused) {
    // Pause events are ignored while the popup is hidden, so a return from the background cannot
    // run Close on a popup that is not open.
    if (!gameObject()->activeInHierarchy()) return;
    if (bPaused) {
        _bPause = true;
        return;
    }
    // Back from the background: the piles are rolled again on the next opening, against a fresh
    // server time; a video under way keeps the popup for its own completion.
    if (_bPause && !_bAd) {
        _bPause = false;
        Trace(*this, "lobby: idle reward closed on return");
        BtnExit();
    }
}

void MainScene_Popup_TimeReward::SetData(std::function<void()> actionExit) {
    _actionExit = std::move(actionExit);
    _bPause = false;
    _bAd = false;
    // Zeros stand in until the server time arrives; TimeCheck then replaces or hides them.
    Show(_goTimeLeft, true);
    SetText(_txtBtnAcquire, "00:00:00");
    SetText(_txtAccumulateTime, "00:00:00");
    Trace(*this, "lobby: idle reward opened");
    if (AppPlayManager* app = AppPlayManager::_this.get()) {
        platform::Ref<MainScene_Popup_TimeReward> self(this);
        // The reply may come after the popup is gone, hence the check through the Ref.
        app->Send_GetServerTime([self] {
            if (auto* p = self.get()) p->TimeCheck();
        });
    }
}

void MainScene_Popup_TimeReward::TimeCheck() {
    GameDataManager* gdm = GameDataManager::_this.get();
    if (!gdm) return;
    InGameData_TimeReward& rec = gdm->_inGameDataTimeReward;
    const platform::DateTime now = FunctionManager::GetCurruntDateTime();
    auto stamp = platform::DateTime::Parse(rec._strTimeRewardTime);
    if (!stamp) {
        // An unreadable stamp counts from now rather than paying three days.
        rec._strTimeRewardTime = now.ToString();
        stamp = now;
    }
    const platform::TimeSpan elapsed = now - *stamp;
    // Partial minutes are cut off, so 75.9 minutes count as 75. The cap is applied to the 64-bit
    // value before narrowing, so a very old stamp cannot overflow the 32-bit count.
    const auto truncated = static_cast<int64_t>(elapsed.TotalMinutes());
    const int32_t M = truncated > kMaxMinutes ? kMaxMinutes : static_cast<int32_t>(truncated);

    const JsonData_Total& tables = *gdm->Tables();
    // The chances and quantities come from the row of the user's current level, also for minutes
    // that passed at a lower level. Without a matching row nothing is rolled.
    const TimeRewardData* row = nullptr;
    for (const TimeRewardData& r : tables.listTimeRewardData)
        if (r.Lv == gdm->GetUserLv()) {
            row = &r;
            break;
        }
    std::vector<const MaterialData*> mats;
    for (const MaterialData& m : tables.listMaterialData)
        if (m.Time_Reward == 1) mats.push_back(&m);

    // Only minutes beyond the stored count are rolled: at 75 minutes with 60 already counted, 15
    // rounds follow. A stamp ahead of the current time gives a negative number, and the loop does
    // not run.
    const int32_t toRoll = row ? M - rec._iTimeRaward_TimeCount : 0;
    for (int32_t i = 0; i < toRoll; ++i) {
        // Each minute makes three separate draws, so one minute can add gold, sapphire and a
        // material, or nothing. Choose gets the hit and miss weights, and index 0 is the hit.
        if (FunctionManager::Choose({row->Coin_Chance, 1 - row->Coin_Chance}) == 0) rec._iTimeReward_Gold += row->Coin_Qty;
        if (FunctionManager::Choose({row->Saphire_Chance, 1 - row->Saphire_Chance}) == 0)
            rec._iTimeReward_Sapphire += row->Saphire_Qty;
        if (FunctionManager::Choose({row->Material_Chance, 1 - row->Material_Chance}) == 0 && !mats.empty()) {
            const int k = platform::Random::Range(0, static_cast<int>(mats.size()));
            const std::string& no = mats[k]->No;
            // A material drawn before grows its existing entry, which keeps one entry, and so one
            // display slot, per material.
            auto it = std::find_if(rec._listTimeReward_EquipMat.begin(), rec._listTimeReward_EquipMat.end(),
                                   [&](const MatPtr& e) { return e && e->_strNo == no; });
            if (it != rec._listTimeReward_EquipMat.end())
                (*it)->_iCount += row->Material_Qty;
            else {
                auto e = std::make_shared<InGameData_Mat_Info>();
                e->_strNo = no;
                e->_iCount = row->Material_Qty;
                rec._listTimeReward_EquipMat.push_back(e);
            }
        }
    }

    if (M >= kMaxMinutes) {
        Show(_goTimeLeft, false);
        if (auto* t = _txtMax.get()) t->SetEnabled(true);
        if (auto* t = _txtAccumulateTime.get()) t->gameObject()->SetActive(false);
    } else {
        if (auto* t = _txtAccumulateTime.get()) t->gameObject()->SetActive(true);
        if (auto* t = _txtMax.get()) t->SetEnabled(false);
        SetText(_txtAccumulateTime, platform::FormatTotalHours(elapsed));
        // During the first hour the countdown is shown. Counting from 3601 seconds keeps it above
        // one second throughout: at 59 minutes 30 seconds it reads 31 seconds, and at 60 minutes
        // it is hidden.
        if (M <= 59) {
            Show(_goTimeLeft, true);
            SetText(_txtBtnAcquire, platform::FormatHoursMinutesSeconds(platform::WholeSeconds(3601) - elapsed));
        } else {
            Show(_goTimeLeft, false);
        }
    }

    // Each icon's parent is hidden first, because ShowSlot only switches parents on and slots from
    // an earlier opening would otherwise remain.
    for (const auto& img : _imgReward)
        if (auto* i = img.get(); i && i->transform()->parent()) i->transform()->parent()->gameObject()->SetActive(false);
    // ShowSlot advances this counter, so the piles fill the slots without gaps: gold, then
    // sapphire, then the materials. Empty gold and sapphire piles take no slot.
    size_t slot = 0;
    const MyAtlasManager* atlas = MyAtlasManager::_this.get();
    if (rec._iTimeReward_Gold >= 1)
        ShowSlot(slot, atlas ? atlas->GetRewardSprite(RewardCode::Gold2, "") : nullptr, rec._iTimeReward_Gold);
    if (rec._iTimeReward_Sapphire >= 1)
        ShowSlot(slot, atlas ? atlas->GetMaterialSprite(kSapphire) : nullptr, rec._iTimeReward_Sapphire);
    for (const MatPtr& e : rec._listTimeReward_EquipMat)
        if (e) ShowSlot(slot, atlas ? atlas->GetMaterialSprite(e->_strNo) : nullptr, e->_iCount);
    if (!_goLine.empty()) Show(_goLine[0], true);
    // The second line appears once more than half of the slots are used; with 8 icons that is from
    // the fifth reward on.
    if (_goLine.size() > 1) Show(_goLine[1], _imgReward.size() / 2 < slot);

    // The count only rises here, so a clock that moved back does not make the same minutes roll
    // twice.
    if (rec._iTimeRaward_TimeCount < M) rec._iTimeRaward_TimeCount = M;
    Trace(*this, fmt::format("lobby: idle reward {} min (rolled {}), gold {}, 43004 {}, materials {}", M,
                             std::max(0, toRoll), rec._iTimeReward_Gold, rec._iTimeReward_Sapphire,
                             rec._listTimeReward_EquipMat.size()));
    // The piles and the minute count are saved together, so opening the popup again continues from
    // these results instead of rolling them anew.
    gdm->SaveData({SaveDataType::TIME_REWARD});
}

void MainScene_Popup_TimeReward::ShowSlot(size_t& iSlot, platform::SpritePtr sprite, int32_t iAmount) {
    // Rewards beyond the last icon are only left out of the display; they stay in the record and
    // are claimed with the rest.
    if (iSlot >= _imgReward.size()) return;
    if (auto* img = _imgReward[iSlot].get()) {
        img->sprite = std::move(sprite);
        if (auto* parent = img->transform()->parent()) parent->gameObject()->SetActive(true);
    }
    if (iSlot < _txtReward.size()) SetText(_txtReward[iSlot], fmt::format("{}", iAmount));
    ++iSlot;
}

// The video multiplies the pile by 1.5 and drops the fraction: 7 becomes 10, and 1 stays 1.
int32_t MainScene_Popup_TimeReward::ClaimAmount(int32_t iPile, bool bAd) {
    if (!bAd) return iPile;
    const float f = static_cast<float>(iPile) * 1.5f;
    return static_cast<int32_t>(std::trunc(f));
}

// A balance already above its limit gives 0, never a negative room; limit 100 and balance 120
// leave 0.
int64_t MainScene_Popup_TimeReward::Room(int64_t lLimit, int64_t lBalance) { return std::max<int64_t>(0, lLimit - lBalance); }

// Splits one pile between the granted list and the list of what exceeds the limit. With 90 to
// claim and room for 60, 60 are granted and 30 go to the other list; with no room, the granted
// entry has quantity 0.
void MainScene_Popup_TimeReward::AddClaim(int32_t iType, const std::string& strNo, int32_t iAmount, int64_t lRoom) {
    if (iAmount > lRoom) {
        _listReward_ThrowOut.push_back(RewardListData::Create(iType, strNo, static_cast<int32_t>(iAmount - lRoom)));
        iAmount = static_cast<int32_t>(lRoom);
    }
    _listReward.push_back(RewardListData::Create(iType, strNo, iAmount));
}

void MainScene_Popup_TimeReward::BtnAcquire() { AcquireReward(false); }

void MainScene_Popup_TimeReward::BtnAcquire_AD() {
    AdManager* ads = AdManager::_this.get();
    if (!ads) return;
    // Must be set before the video starts, since the video can send the app to the background and
    // OnApplicationPause would close the popup on return. Both callbacks clear it.
    _bAd = true;
    platform::Ref<MainScene_Popup_TimeReward> self(this);
    ads->ShowAd(
        [self] {
            if (auto* p = self.get()) p->ActionAcquire_AD();
        },
        [self] {
            if (auto* p = self.get()) p->ActionAcquire_ADFail();
        },
        AdRewardType::TIME_REWARD);
}

void MainScene_Popup_TimeReward::ActionAcquire_AD() {
    _bAd = false;
    AcquireReward(true);
}

void MainScene_Popup_TimeReward::ActionAcquire_ADFail() { _bAd = false; }

void MainScene_Popup_TimeReward::AcquireReward(bool bAd) {
    GameDataManager* gdm = GameDataManager::_this.get();
    if (!gdm) return;
    _listReward.clear();
    _listReward_ThrowOut.clear();
    const InGameData_TimeReward copy = gdm->_inGameDataTimeReward;
    if (copy._iTimeReward_Gold > 0)
        AddClaim(RewardCode::Gold2, "", ClaimAmount(copy._iTimeReward_Gold, bAd),
                 Room(gdm->_lLimitCoin, gdm->GetTotalGold()));
    // A material for which GetLimit yields nothing counts as having a limit of 0, so its whole
    // pile goes to the over-limit list.
    auto materialRoom = [gdm](const std::string& no) {
        const auto cap = gdm->GetLimit(no);
        return Room(cap ? *cap : 0, OwnedMaterial(*gdm, no));
    };
    if (copy._iTimeReward_Sapphire > 0)
        AddClaim(RewardCode::Material, kSapphire, ClaimAmount(copy._iTimeReward_Sapphire, bAd), materialRoom(kSapphire));
    for (const MatPtr& e : copy._listTimeReward_EquipMat)
        if (e) AddClaim(RewardCode::Material, e->_strNo, ClaimAmount(e->_iCount, bAd), materialRoom(e->_strNo));

    // The piles have been read into the claim lists by now, so the record can be emptied; doing it
    // before the save puts the grant and the empty record in the same upload.
    InGameData_TimeReward& rec = gdm->_inGameDataTimeReward;
    rec._strTimeRewardTime = FunctionManager::GetCurruntDateTime().ToString();
    rec._iTimeReward_Gold = 0;
    rec._iTimeReward_Sapphire = 0;
    // The count must restart with the stamp. If it stayed at 75, the first 75 minutes after the
    // claim would roll nothing.
    rec._iTimeRaward_TimeCount = 0;
    rec._listTimeReward_EquipMat = {};
    Trace(*this, fmt::format("lobby: idle reward claimed{} ({} granted, {} over the limits)", bAd ? " with the video" : "",
                             _listReward.size(), _listReward_ThrowOut.size()));
    platform::Ref<MainScene_Popup_TimeReward> self(this);
    gdm->AquireReward_SaveFinish(
        _listReward,
        [self](bool b) {
            // The three parts match what changed: NORMAL for the gold, INVEN for the materials and
            // TIME_REWARD for the emptied record.
            if (auto* p = self.get()) p->SaveFinishAction(b);
        },
        {SaveDataType::NORMAL, SaveDataType::INVEN, SaveDataType::TIME_REWARD});
}

void MainScene_Popup_TimeReward::SaveFinishAction(bool bResult) {
    // After a failed save the popup stays open and the top bar keeps its old value.
    if (!bResult) return;
    // Copied before Close, because the exit action it runs comes from the opener and could start
    // something that clears the member list.
    const std::vector<RewardListData> throwOut = _listReward_ThrowOut;
    Close();
    if (auto* main = MainScene_World::_this.get())
        if (auto* gdm = GameDataManager::_this.get()) main->SetTopGold(gdm->GetTotalGold());
    if (!throwOut.empty())
        if (auto* gdm = GameDataManager::_this.get()) gdm->IsAcquireReward(0, throwOut);
}

void MainScene_Popup_TimeReward::BtnExit() { Close(); }

void MainScene_Popup_TimeReward::Close() {
    if (_actionExit) {
        // The action is called through a copy, so it may open this popup again and replace
        // _actionExit while it is still running.
        auto action = _actionExit;
        action();
    }
    if (auto* main = MainScene_World::_this.get()) main->NewCheckIndividual(1);
    if (auto* pm = MainScene_PopupManager::_this.get()) pm->DisablePopup();
    // Hiding the popup comes last, after the exit action and the popup manager's own clean-up.
    gameObject()->SetActive(false);
}

}  // namespace qm

namespace qm {

// The registry's door to the idle reward (installed as its open hook by the popup's builder).
void OpenTimeReward(std::function<void()> actionExit) {
    // Without a manager or popup nothing opens, and actionExit is dropped without being called.
    // Otherwise EnablePopup here is matched by DisablePopup in Close.
    MainScene_PopupManager* pm = MainScene_PopupManager::_this.get();
    MainScene_Popup_TimeReward* popup = pm ? pm->_scrPopup_TimeReward.get() : nullptr;
    if (!popup) return;
    pm->EnablePopup();
    popup->gameObject()->SetActive(true);
    popup->SetData(std::move(actionExit));
}

}  // namespace qm
