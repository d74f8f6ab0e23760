/*
 * Runs the energy popup: energy is bought for cash, or granted for a watched ad while the day's ad
 * count is above zero. PopupOpen_EnergyShop fills the popup and then activates it. A purchase goes
 * from BtnPurchase into AquireReward_SaveFinish, and SaveFinishAction redraws the ad count and the
 * cash once the save has succeeded. Opening needs the top bar's touch flag, which SetData clears
 * and BtnExit sets again, so leaving by another route would keep the popup from reopening.
 */
#include "equipment_shop/MainScene_Popup_Shop_Energy.hpp"

#include <fmt/format.h>

#include "equipment_shop/ShopLobby.hpp"
#include "equipment_shop/ShopSupport.hpp"
#include "foundation/core/BackBtnManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "online/services/AdManager.hpp"
#include "progress/GameDataManager.hpp"

namespace qm {

namespace {
const std::vector<SaveDataType> kEnergyParts = {SaveDataType::NORMAL, SaveDataType::ENERGY,
                                                SaveDataType::PROGRESS};
constexpr const char* kEnergyRewardNo = "43002";
}  // namespace

void MainScene_Popup_Shop_Energy::OnEnable() {
    if (auto* back = BackBtnManager::_this.get())
        back->SetAction(BackAction::Of(this, &MainScene_Popup_Shop_Energy::BtnExit));
}

void MainScene_Popup_Shop_Energy::OnDisable() {
    if (auto* back = BackBtnManager::_this.get())
        back->DeleteAction(BackAction::Of(this, &MainScene_Popup_Shop_Energy::BtnExit));
}

// The text and the lock follow different rules: the text shows the count only while energy is
// below the limit, but the lock looks at the count alone. With 2 ads left and full energy, the
// text is local0094 and the lock stays off.
void MainScene_Popup_Shop_Energy::SetAdCount() {
    const GameDataManager* gdm = GameDataManager::_this.get();
    if (!gdm) return;
    const int32_t n = gdm->_inGameData_Energy._iPurchaseEnergyAd;
    if (auto* t = _txtAdCount.get()) {
        if (gdm->_inGameData_Energy._iEnergy < gdm->_iLimitEnergy)
            t->SetText(FunctionManager::FormatIndexed(shop::Text("local0088"), {std::to_string(n)}));
        else
            t->SetText(shop::Text("local0094"));
    }
    shop::SetActive(_goAdLock.get(), n <= 0);
}

void MainScene_Popup_Shop_Energy::SetData() {
    // Draws from the data at hand first; when the day check reports success, its callback draws
    // again through SaveFinishAction, so a refilled count appears without reopening.
    SetAdCount();
    ShopLobby::Get().SetTouchTop(false);
    GameDataManager* gdm = GameDataManager::_this.get();
    if (!gdm) return;
    platform::Ref<MainScene_Popup_Shop_Energy> self(this);
    gdm->TimeOverCheck_Day(true, [self](bool ok) {
        if (self) self->SaveFinishAction(ok);
    });
}

void MainScene_Popup_Shop_Energy::BtnPurchase(int32_t iType) {
    GameDataManager* gdm = GameDataManager::_this.get();
    if (!gdm) return;
    platform::Ref<MainScene_Popup_Shop_Energy> self(this);
    if (iType == 0) {
        if (gdm->GetTotalCash() < kCashPrice) {
            ShopLobby::Get().Ok("", shop::Text("local0028"), nullptr);
            return;
        }
        // Taken before the grant starts its save, so the balance is already reduced by then. A
        // total of 250 becomes 150.
        gdm->UseCash_NoUI(-kCashPrice);
        shop::Trace(world(), fmt::format("energy: {} bought for {} cash", kCashEnergy, kCashPrice));
        gdm->AquireReward_SaveFinish(
            {RewardListData::Create(31, kEnergyRewardNo, kCashEnergy)},
            [self](bool ok) {
                if (self) self->SaveFinishAction(ok);
            },
            kEnergyParts);
        return;
    }
    // Every type other than 0 takes the ad path. The count is tested here but lowered in
    // ActionPurchaseAd, so an ad that never reports its reward uses up nothing.
    if (gdm->_inGameData_Energy._iPurchaseEnergyAd <= 0) return;
    shop::Trace(world(), "energy: the ad is shown");
    if (AdManager* ads = AdManager::_this.get())
        ads->ShowAd(
            [self] {
                if (self) self->ActionPurchaseAd();
            },
            nullptr, AdRewardType::ENERGY);
}

void MainScene_Popup_Shop_Energy::ActionPurchaseAd() {
    GameDataManager* gdm = GameDataManager::_this.get();
    if (!gdm) return;
    gdm->UsePurchaseEnergyAd(-1);
    shop::Trace(world(), fmt::format("energy: {} for an ad, {} ads left today", kAdEnergy,
                                     gdm->_inGameData_Energy._iPurchaseEnergyAd));
    platform::Ref<MainScene_Popup_Shop_Energy> self(this);
    gdm->AquireReward_SaveFinish(
        {RewardListData::Create(31, kEnergyRewardNo, kAdEnergy)},
        [self](bool ok) {
            if (self) self->SaveFinishAction(ok);
        },
        kEnergyParts);
}

// Shared end of the day check and both purchases; a failed save leaves the shown values as they
// were.
void MainScene_Popup_Shop_Energy::SaveFinishAction(bool bResult) {
    if (!bResult) return;
    SetAdCount();
    ShopLobby::Get().SetTouchTop(false);
    if (const GameDataManager* gdm = GameDataManager::_this.get())
        ShopLobby::Get().SetTopCash(gdm->GetTotalCash());
}

void MainScene_Popup_Shop_Energy::BtnExit() {
    ShopLobby::Get().SetTouchTop(true);
    ShopLobby::Get().DisableSafeAreaMid();
    gameObject()->SetActive(false);
}

// Opened only while the top bar takes taps and the shop is not already up.
void MainScene_PopupManager::PopupOpen_EnergyShop() {
    MainScene_Popup_Shop_Energy* popup = _scrPopup_EnergyShop.get();
    if (!popup || popup->gameObject()->activeSelf() || !ShopLobby::Get().TouchTop()) return;
    EnableSafeAreaMid();
    popup->SetData();
    popup->gameObject()->SetActive(true);
}

}  // namespace qm
