/*
 * Offers a revive against a countdown and settles the outcome. SetData stores the callback, lays
 * out the buttons, starts the countdown and saves the mark of an open offer. Jewel, item and ad
 * each pay in their own way and then meet in Revive; the countdown's end and the back action go to
 * Exit. Both ends set _fCountdown below 0, which stops Update and makes a late ad reward void, and
 * both clear the saved mark.
 */
#include "battle_ui/PopupRevive.hpp"

#include <cmath>

#include "battle/BattleSeam.hpp"
#include "battle/PlayerManager.hpp"
#include "battle_ui/PopupManager.hpp"
#include "foundation/core/BackBtnManager.hpp"
#include "foundation/core/TimeManager.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/RectTransform.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/GameInfoManager.hpp"
#include "progress/SaveLocalData.hpp"

namespace qm {

namespace {
constexpr const char* kReviveWater = "43001";
MatPtr ReviveWater() {
    auto* gdm = GameDataManager::_this.get();
    return gdm ? gdm->FindGameData_Inven_Mat(kReviveWater) : nullptr;
}
// Moves a button sideways only, keeping its y position.
void PlaceX(platform::Graphic* g, float x) {
    if (!g) return;
    auto* rt = g->rectTransform();
    rt->SetAnchoredPosition({x, rt->anchoredPosition().y});
}
}  // namespace

void PopupRevive::OnEnable() {
    if (auto* back = BackBtnManager::_this.get()) back->SetAction(BackAction::Of(this, &PopupRevive::Exit));
}
void PopupRevive::OnDisable() {
    _fCountdown = -1;
    if (auto* back = BackBtnManager::_this.get()) back->DeleteAction(BackAction::Of(this, &PopupRevive::Exit));
}

// Changes the flag and saves at once, so the file matches the popup even if the run is cut off
// right after. Without battle save data it does nothing.
void PopupRevive::WriteMark(bool bOn) {
    auto* gdm = GameDataManager::_this.get();
    if (!gdm || !gdm->GetSaveLocalData_Battle()) return;
    gdm->GetSaveLocalData_Battle()->_bRevivePopup = bOn;
    gdm->SaveData_Local(SaveDataType::LOCAL_BATTLE);
}

void PopupRevive::SetData(std::function<void(bool)> actionReviveCheck, bool bAd) {
    _actionReviveCheck = std::move(actionReviveCheck);
    PopupManager::StopJoyStick();
    if (auto* ad = _imgBtnAd.get()) ad->gameObject()->SetActive(bAd);
    // The two buttons share the row: with both shown, the item sits at -200 and the ad at 200,
    // while one alone is centred at 0.
    PlaceX(_imgItem.get(), bAd ? -200.0f : 0.0f);
    auto* gdm = GameDataManager::_this.get();
    int64_t cash = gdm ? gdm->GetTotalCash() : 0;
    // The two totals are added before the test: 20 and 10 make 30 and lift the cover, 29 leaves it
    // on.
    if (auto* info = GameInfoManager::_this.get()) cash += info->GetTotalCash();
    if (auto* cover = _goNoTouch.get()) cover->SetActive(cash < kReviveCash);
    if (MatPtr water = ReviveWater(); water && water->_iCount > 0) {
        if (auto* item = _imgItem.get()) item->gameObject()->SetActive(true);
        if (auto* t = _txtItemCount.get()) t->SetText(std::to_string(water->_iCount));
        PlaceX(_imgBtnAd.get(), 200.0f);
    } else {
        if (auto* item = _imgItem.get()) item->gameObject()->SetActive(false);
        PlaceX(_imgBtnAd.get(), 0.0f);
    }
    if (auto* t = _txtSeconds.get()) t->SetText("5");
    _fCountdown = _fCountdownLength;
    WriteMark(true);
    battle::Trace(world(), std::string("popup: revive offer") + (bAd ? " with the ad" : ""));
}

// The countdown runs on real time: the battle is paused while the offer is up.
void PopupRevive::Update() {
    if (_fCountdown < 0) return;
    _fCountdown -= world().time().unscaledDeltaTime;
    // Rounded up, so 4.2 shows 5 and 0.3 still shows 1. The clamp keeps a long last frame from
    // showing a negative number.
    if (auto* t = _txtSeconds.get()) t->SetText(std::to_string(static_cast<int>(std::ceil(std::max(_fCountdown, 0.0f)))));
    if (_fCountdown <= 0) Exit();
}

void PopupRevive::BtnJewel() {
    // The cover set in SetData doubles as the price check: while it is active the tap takes no
    // cash.
    if (auto* cover = _goNoTouch.get(); cover && cover->activeSelf()) return;
    if (auto* info = GameInfoManager::_this.get()) info->_infoData._iUseCash -= kReviveCash;
    battle::Trace(world(), "revive: 30 cash");
    Revive();
}

void PopupRevive::BtnItem() {
    MatPtr water = ReviveWater();
    // The count is read again at the tap, so it can't be taken below zero here.
    if (!water || water->_iCount <= 0) return;
    --water->_iCount;
    battle::Trace(world(), "revive: a revive water");
    Revive();
}

// The countdown keeps running after this call, which is why AdSuccess must check that the offer
// still stands. No failure action is passed, so a failed ad leaves the offer as it was.
void PopupRevive::BtnAd() {
    if (!_showAd) return;
    platform::Ref<PopupRevive> self(this);
    _showAd(
        [self] {
            if (self) self->AdSuccess();
        },
        nullptr, kAdRewardContinue);
}

void PopupRevive::AdSuccess() {
    // A reward that comes after the offer gave up (or was taken another way) revives nothing:
    // the run is already over behind the results.
    if (!gameObject()->activeInHierarchy() || _fCountdown < 0) {
        battle::Trace(world(), "revive: the ad's reward came after the offer closed; ignored");
        return;
    }
    if (auto* gdm = GameDataManager::_this.get()) gdm->UseReviveAd(-1);
    battle::Trace(world(), "revive: a watched ad");
    Revive();
}

// The payment must already be made. The countdown is stopped first, so that neither Update nor a
// late ad reward can act on this offer again.
void PopupRevive::Revive() {
    _fCountdown = -1;
    if (_actionReviveCheck) _actionReviveCheck(true);
    if (auto* pm = PlayerManager::_this.get()) pm->PlayerRevive();
    gameObject()->SetActive(false);
    if (auto* popups = PopupManager::_this.get()) popups->DisablePopupCanvas();
    WriteMark(false);
}

// Gives up without calling _actionReviveCheck, which hears only of a revive. PopupFinish(false)
// opens the way to the results, and this popup then hides itself.
void PopupRevive::Exit() {
    _fCountdown = -1;
    battle::Trace(world(), "revive: given up");
    if (auto* popups = PopupManager::_this.get()) popups->PopupFinish(false);
    gameObject()->SetActive(false);
    WriteMark(false);
}

}  // namespace qm
