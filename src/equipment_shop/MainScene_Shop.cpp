/*
 * Drives the shop tab: equipment boxes opened singly by ad, key or cash, ten at a time for cash,
 * and products sold for gold or cash. A tap stores its choice in members such as _shopData,
 * adChest_ or _selectProductData, and the confirmation or ad callback reads them back. The handler
 * then rolls or lists the reward, takes the price, changes the inventory and starts a save; the
 * result popup opens when that save succeeds. Closing the popup runs SetData again, so keys,
 * prices and ad state are redrawn. Update recomputes the ad timers every frame.
 */
#include "equipment_shop/MainScene_Shop.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "equipment_shop/MainScene_ShopBoxPopup.hpp"
#include "equipment_shop/MainScene_ShopInAppProduct.hpp"
#include "equipment_shop/ShopLobby.hpp"
#include "equipment_shop/ShopSupport.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/ui/MyAtlasManager.hpp"
#include "online/services/AdManager.hpp"
#include "online/services/ReviewManager.hpp"
#include "platform/core/TimeSpanText.hpp"
#include "platform/core/Transform.hpp"
#include "progress/AccountClock.hpp"
#include "progress/GameDataManager.hpp"

namespace qm {

namespace {
const std::vector<SaveDataType> kBoxParts = {SaveDataType::NORMAL, SaveDataType::PURCHASE,
                                             SaveDataType::INVEN};
// PURCHASE belongs here because the list of bought one-chance products lives in the purchase data
// and has to be saved together with the reward.
const std::vector<SaveDataType> kProductParts = {SaveDataType::NORMAL, SaveDataType::INVEN,
                                                 SaveDataType::ENERGY, SaveDataType::PURCHASE};

// Gives the object that holds a text or image, so that hiding it hides the whole button or timer
// frame and not just the label. Null for a null component or one without a parent.
platform::GameObject* ParentObject(const platform::Component* c) {
    if (!c) return nullptr;
    platform::Transform* parent = c->gameObject()->transform()->parent();
    return parent ? parent->gameObject() : nullptr;
}

bool Contains(const std::vector<std::string>& list, const std::string& no) {
    return std::find(list.begin(), list.end(), no) != list.end();
}
}  // namespace

void MainScene_Shop::Start() {
    for (auto* popup : {_scrShopBoxPopup_One.get(), _scrShopBoxPopup_Ten.get()}) {
        if (!popup) continue;
        popup->gameObject()->SetActive(false);
        popup->Init();
    }
}

// Running this every frame keeps the countdown moving and swaps a button to its ad form as soon as
// the wait is over.
void MainScene_Shop::Update() {
    AdBoxTimeCheck();
}

// ---- filling the screen

void MainScene_Shop::SetBoxButton(int32_t iChestNo, platform::Image* img, platform::Text* txt) {
    // An owned key takes precedence over the cash price, in the same order BtnBoxOpen_One uses.
    // Three keys show as "3/1", owned against needed; with none, the button shows the cash icon
    // and the single price, or an empty text if the chest has no row.
    const int32_t keys = shop::KeysOwned(iChestNo);
    const MyAtlasManager* atlas = MyAtlasManager::_this.get();
    if (keys > 0) {
        if (img && atlas) img->sprite = atlas->GetMaterialSprite(shop::KeyOf(iChestNo));
        if (txt) txt->SetText(fmt::format("{}/1", keys));
    } else {
        if (img && atlas) img->sprite = atlas->GetEtcSprite("icon_cash");
        const ShopBoxData* row = shop::FindBox(iChestNo);
        if (txt) txt->SetText(row ? std::to_string(row->One_Cost_Qty) : std::string());
    }
}

void MainScene_Shop::SetData(int32_t iType) {
    SetBoxButton(shop::kChestNormal, _imgBtnBox_One_1.get(), _txtBtnBox_One_1.get());
    SetBoxButton(shop::kChestSpecial, _imgBtnBox_One_2.get(), _txtBtnBox_One_2.get());
    const MyAtlasManager* atlas = MyAtlasManager::_this.get();
    const std::pair<int32_t, std::pair<platform::Image*, platform::Text*>> tens[] = {
        {shop::kChestNormal, {_imgBtnBox_Ten_1.get(), _txtBtnBox_Ten_1.get()}},
        {shop::kChestSpecial, {_imgBtnBox_Ten_2.get(), _txtBtnBox_Ten_2.get()}}};
    // The ten-box buttons show cash whatever keys are owned, since BtnBoxOpen_Ten has no key or ad
    // path.
    for (const auto& [chest, ui] : tens) {
        if (ui.first && atlas) ui.first->sprite = atlas->GetEtcSprite("icon_cash");
        const ShopBoxData* row = shop::FindBox(chest);
        if (ui.second) ui.second->SetText(row ? std::to_string(row->Ten_Cost_Qty) : std::string());
    }
    // Has to run before the trace below, which reads the two ad flags and the timer texts set
    // here.
    AdBoxTimeCheck();
    auto way = [this](bool ad, int32_t chest) {
        return ad ? "ad" : (shop::KeysOwned(chest) > 0 ? "key" : "cash");
    };
    auto timer = [](bool ad, const platform::Ref<platform::Text>& t) {
        return ad || !t ? std::string() : " (" + t->text() + ")";
    };
    shop::Trace(world(), fmt::format("tab shown ({}): normal box by {}{}, special box by {}{}", iType,
                                     way(_bAdCheck_Normal, shop::kChestNormal),
                                     timer(_bAdCheck_Normal, _txtAdTime_Normal),
                                     way(_bAdCheck_Special, shop::kChestSpecial),
                                     timer(_bAdCheck_Special, _txtAdTime_Special)));
    if (CoroutineManager* co = CoroutineManager::_this.get())
        co->StartUpdateCoroutine(IEMoveScrollbar(iType), gameObject());
    else
        StartCoroutine(IEMoveScrollbar(iType));

    platform::Ref<MainScene_Shop> self(this);
    auto purchase = [self](platform::GameObject* go, const ShopProductData& p) {
        if (self) self->PurchaseProduct(go, p);
    };
    const GameDataManager* gdm = GameDataManager::_this.get();
    const auto purchaseData = gdm ? gdm->GetSaveGameData_Purchase() : nullptr;
    for (auto& ref : _listInAppProduct) {
        MainScene_ShopInAppProduct* row = ref.get();
        if (!row) continue;
        // The row gets a callback that leads back to PurchaseProduct with its own object, so the
        // object can be hidden after a one-time purchase.
        row->SetData(purchase);
        // Products bought earlier under the one-chance rule are hidden each time the tab is
        // filled.
        if (purchaseData && Contains(purchaseData->_listPurchaseOneChancePackage, row->_strProductNo))
            row->gameObject()->SetActive(false);
    }
}

platform::Routine MainScene_Shop::IEMoveScrollbar(int32_t iType) {
    // Waits one step before moving the bar, so the position is set after the current fill of the
    // screen and not in the middle of it.
    co_yield nullptr;
    if (auto* bar = _scrollbar.get()) {
        // Type 2, which ExitPopup also passes, goes to 0.99; types 0 and 1 go to 0; other values
        // leave the bar where it is.
        if (iType == 2)
            bar->SetValue(0.99f);
        else if (iType == 0 || iType == 1)
            bar->SetValue(0);
    }
}

// ---- ad timers

void MainScene_Shop::AdBoxTimeCheck() {
    GameDataManager* gdm = GameDataManager::_this.get();
    const auto purchase = gdm ? gdm->GetSaveGameData_Purchase() : nullptr;
    if (!purchase) return;
    auto& p = *purchase;
    // A new day clears the count and also renews the time, so the first wait of the day, entry 0
    // of the list, runs from this moment. Both values are saved together.
    if (FunctionManager::TimeOverCheck_Day(p._strPurchaseEquipNormalAdTime)) {
        p._iNormalAdTimeCount = 0;
        p._strPurchaseEquipNormalAdTime = AccountClock::Write(AccountClock::Now());
        gdm->SaveData({SaveDataType::PURCHASE});
    }
    // Both flags are cleared first and raised again below only when the wait is over.
    _bAdCheck_Normal = false;
    _bAdCheck_Special = false;

    const std::string label = shop::Text("local0065");
    // The count of ads used today is also the index of the next wait. With three waits in the
    // list, count 1 means the second entry applies, and count 3 means the day's ads are used up.
    const int32_t n = p._iNormalAdTimeCount;
    const auto L = static_cast<int32_t>(gdm->_listNormalBoxRegenTime.size());
    platform::GameObject* normalTimer = ParentObject(_txtAdTime_Normal.get());
    // The bound must be tested before the list is indexed: once n reaches L there is no entry left
    // to read.
    if (n < L &&
        FunctionManager::TimeOverCheck(p._strPurchaseEquipNormalAdTime, gdm->_listNormalBoxRegenTime[n])) {
        _bAdCheck_Normal = true;
        shop::SetActive(normalTimer, false);
    } else {
        // With the day's ads used up there is no wait to count down, so the clock is fixed at zero
        // and the text ends in, for example, "(3/3) : 00:00:00" until the day changes.
        const std::string clock =
            n < L ? platform::FormatHoursMinutesSeconds(FunctionManager::GetRemainTime(
                        p._strPurchaseEquipNormalAdTime, static_cast<float>(gdm->_listNormalBoxRegenTime[n])))
                  : "00:00:00";
        shop::SetActive(normalTimer, true);
        if (auto* t = _txtAdTime_Normal.get()) t->SetText(fmt::format("{}({}/{}) : {}", label, n, L, clock));
    }

    platform::GameObject* specialTimer = ParentObject(_txtAdTime_Special.get());
    if (FunctionManager::TimeOverCheck(p._strPurchaseEquipSpecialAdTime, gdm->_iSpecialBoxRegenTime)) {
        _bAdCheck_Special = true;
        shop::SetActive(specialTimer, false);
    } else {
        const platform::TimeSpan left = FunctionManager::GetRemainTime(
            p._strPurchaseEquipSpecialAdTime, static_cast<float>(gdm->_iSpecialBoxRegenTime));
        shop::SetActive(specialTimer, true);
        if (auto* t = _txtAdTime_Special.get())
            t->SetText(fmt::format("{} : {}", label, platform::FormatDaysHoursMinutesSeconds(left, shop::Text("local0061"))));
    }
    ShowAdForms();
}

// The ad button and the ordinary button of a chest exclude each other: one flag shows the first
// and hides the second.
void MainScene_Shop::ShowAdForms() {
    shop::SetActive(_goAdBox_Normal.get(), _bAdCheck_Normal);
    shop::SetActive(ParentObject(_imgBtnBox_One_1.get()), !_bAdCheck_Normal);
    shop::SetActive(_goAdBox_Special.get(), _bAdCheck_Special);
    shop::SetActive(ParentObject(_imgBtnBox_One_2.get()), !_bAdCheck_Special);
}

// ---- boxes

EquipPtr MainScene_Shop::RandomReward(int32_t iChestNo, int32_t iCostType, bool bOne) {
    // firstBox_ is passed by address, so the roll can change it; the key and ad paths pass it to
    // BoxParts after rolling to choose what is saved.
    return shop::RollBox(iChestNo, iCostType, bOne, &firstBox_);
}

void MainScene_Shop::AddItem(const EquipPtr& item) {
    if (GameDataManager* gdm = GameDataManager::_this.get()) gdm->AddGameData_Inven_Equip(item);
}

// Tries the ways to open one box in a fixed order: a ready ad, then an owned key, then cash after
// a question. The key path finishes here, while the ad and cash paths continue in AdAction and
// PopupYes.
void MainScene_Shop::BtnBoxOpen_One(int32_t iChestNo) {
    GameDataManager* gdm = GameDataManager::_this.get();
    const ShopBoxData* row = shop::FindBox(iChestNo);
    if (!gdm || !row) return;
    _shopData = *row;
    // Cleared on every tap, otherwise a key opening would leave its mark on a later cash opening,
    // and the result popup is given this value.
    _bUseItem = false;
    platform::Ref<MainScene_Shop> self(this);
    const bool special = iChestNo == shop::kChestSpecial;
    if ((special && _bAdCheck_Special) || (!special && iChestNo == shop::kChestNormal && _bAdCheck_Normal)) {
        // Remembered because the ad's callback carries no chest number; AdAction reads it to know
        // which timer to restart and which box to roll.
        adChest_ = iChestNo;
        shop::Trace(world(), fmt::format("box {} by ad: the ad is shown", iChestNo));
        if (AdManager* ads = AdManager::_this.get())
            ads->ShowAd(
                [self] {
                    if (self) self->AdAction();
                },
                nullptr, special ? AdRewardType::BOX_SPECIAL : AdRewardType::BOX_NORMAL);
        if (special)
            if (ReviewManager* review = _review.get()) review->ConditionCheck(1);
        return;
    }
    if (row->Is_Item == 1 && shop::KeysOwned(iChestNo) > 0) {
        // The roll comes before the key is taken, so an empty roll or an item without an equipment
        // row returns with the key still owned.
        EquipPtr item = RandomReward(iChestNo, shop::kRollKey, true);
        const EquipmentData* equip = item ? shop::FindEquipment(item->_strNo) : nullptr;
        if (!equip) return;
        _bUseItem = true;
        _equip = *equip;
        shop::TakeKey(iChestNo);
        AddItem(item);
        gdm->SaveData_Local(SaveDataType::LOCAL_ETC);
        shop::Trace(world(),
                    fmt::format("box {} by key: {} (class {})", iChestNo, item->_strNo, item->_iClass));
        gdm->SaveData(
            [self](bool ok) {
                if (self) self->SaveFinishAction_Normal_One(ok);
            },
            shop::BoxParts(firstBox_));
        return;
    }
    // An early refusal that spares the player the question; PopupYes tests the balance again
    // before it charges.
    if (!shop::CanPay(shop::kCostCash, row->One_Cost_Qty)) {
        shop::Trace(world(), fmt::format("box {}: too little cash ({})", iChestNo, row->One_Cost_Qty));
        ShopLobby::Get().Toast(shop::Text("local0028"));
        return;
    }
    shop::Trace(world(), fmt::format("box {} for {} cash: asked", iChestNo, row->One_Cost_Qty));
    ShopLobby::Get().YesNo(
        shop::Text("local0067"), shop::Text("local0066"), shop::Text("local0075"), shop::Text("local0017"),
        [self] {
            if (self) self->PopupYes();
        },
        [self] {
            if (self) self->PopupNo();
        });
}

void MainScene_Shop::PopupYes() {
    GameDataManager* gdm = GameDataManager::_this.get();
    if (!gdm) return;
    // The balance may have changed while the question was open; a spend it cannot cover takes
    // nothing, so it must not give the box either.
    if (!shop::CanPay(shop::kCostCash, _shopData.One_Cost_Qty)) {
        ShopLobby::Get().Toast(shop::Text("local0028"));
        return;
    }
    // Rolled before paying, for the same reason as with a key: if there is no item or no equipment
    // row, the method returns with the cash untouched.
    EquipPtr item = RandomReward(_shopData.Chest_No, shop::kRollCash, true);
    const EquipmentData* equip = item ? shop::FindEquipment(item->_strNo) : nullptr;
    if (!equip) return;
    _equip = *equip;
    shop::Pay(shop::kCostCash, _shopData.One_Cost_Qty);
    AddItem(item);
    gdm->SaveData_Local(SaveDataType::LOCAL_ETC);
    shop::Trace(world(), fmt::format("box {} for {} cash: {}", _shopData.Chest_No, _shopData.One_Cost_Qty,
                                     item->_strNo));
    platform::Ref<MainScene_Shop> self(this);
    gdm->SaveData(
        [self](bool ok) {
            if (self) self->SaveFinishAction_Normal_One(ok);
        },
        kBoxParts);
}

void MainScene_Shop::SaveFinishAction_Normal_One(bool bResult) {
    // _equip was set just before the save began and supplies the popup's content. The key and cash
    // openings both end here, so the top cash is refreshed even when a key was used.
    if (!bResult || !_equip) return;
    if (const GameDataManager* gdm = GameDataManager::_this.get())
        ShopLobby::Get().SetTopCash(gdm->GetTotalCash());
    ShopLobby::Get().NewCheckIndividual(0);
    platform::Ref<MainScene_Shop> self(this);
    if (MainScene_ShopBoxPopup* popup = _scrShopBoxPopup_One.get()) {
        popup->SetData(*_equip, _shopData, _bUseItem, [self] {
            if (self) self->ExitPopup();
        });
        popup->gameObject()->SetActive(true);
    }
}

void MainScene_Shop::AdAction() {
    GameDataManager* gdm = GameDataManager::_this.get();
    const auto purchase = gdm ? gdm->GetSaveGameData_Purchase() : nullptr;
    const ShopBoxData* row = shop::FindBox(adChest_);
    if (!purchase || !row) return;
    _shopData = *row;
    const std::string now = AccountClock::Write(AccountClock::Now());
    if (adChest_ == shop::kChestNormal) {
        // The count stops at the length of the wait list. With three waits, count 2 becomes 3 and
        // the time is renewed; at 3 neither changes.
        if (purchase->_iNormalAdTimeCount < static_cast<int32_t>(gdm->_listNormalBoxRegenTime.size())) {
            purchase->_iNormalAdTimeCount += 1;
            purchase->_strPurchaseEquipNormalAdTime = now;
        }
        _bAdCheck_Normal = false;
    } else {
        // The special box has no count, so renewing its time is enough to restart the wait.
        purchase->_strPurchaseEquipSpecialAdTime = now;
        _bAdCheck_Special = false;
    }
    EquipPtr item = RandomReward(adChest_, shop::kRollAd, true);
    const EquipmentData* equip = item ? shop::FindEquipment(item->_strNo) : nullptr;
    platform::Ref<MainScene_Shop> self(this);
    if (equip) {
        // The popup is filled now but stays inactive; SaveFinishAction_Ad activates it after a
        // successful save.
        _equip = *equip;
        if (MainScene_ShopBoxPopup* popup = _scrShopBoxPopup_One.get())
            popup->SetData(*equip, _shopData, true, [self] {
                if (self) self->ExitPopup();
            });
        AddItem(item);
        shop::Trace(world(),
                    fmt::format("box {} by ad: {} (class {})", adChest_, item->_strNo, item->_iClass));
    }
    // The save is made even when nothing was rolled, because the ad time and count have already
    // changed. The shown flag then keeps the popup, which was not filled, from opening.
    gdm->SaveData_Local(SaveDataType::LOCAL_ETC);
    gdm->SaveData(
        [self, shown = equip != nullptr](bool ok) {
            if (self && shown) self->SaveFinishAction_Ad(ok);
        },
        shop::BoxParts(firstBox_));
}

void MainScene_Shop::SaveFinishAction_Ad(bool bResult) {
    if (!bResult) return;
    ShopLobby::Get().NewCheckIndividual(0);
    // AdAction cleared the flag of the chest just opened, so this brings its ordinary button back.
    ShowAdForms();
    if (MainScene_ShopBoxPopup* popup = _scrShopBoxPopup_One.get()) popup->gameObject()->SetActive(true);
}

void MainScene_Shop::BtnBoxOpen_Ten(int32_t iChestNo) {
    const ShopBoxData* row = shop::FindBox(iChestNo);
    if (!row) return;
    // The row is copied, so the price and chest stay the same for PopupYes_Ten while the question
    // is open.
    _shopData = *row;
    if (!shop::CanPay(shop::kCostCash, row->Ten_Cost_Qty)) {
        ShopLobby::Get().Toast(shop::Text("local0028"));
        return;
    }
    platform::Ref<MainScene_Shop> self(this);
    ShopLobby::Get().YesNo(
        shop::Text("local0067"), shop::Text("local0066"), shop::Text("local0075"), shop::Text("local0017"),
        [self] {
            if (self) self->PopupYes_Ten();
        },
        [self] {
            if (self) self->PopupNo_Ten();
        });
}

void MainScene_Shop::PopupYes_Ten() {
    GameDataManager* gdm = GameDataManager::_this.get();
    if (!gdm) return;
    // The full price of ten must be covered here, even though the amount charged below depends on
    // how many items were rolled.
    if (!shop::CanPay(shop::kCostCash, _shopData.Ten_Cost_Qty)) {
        ShopLobby::Get().Toast(shop::Text("local0028"));
        return;
    }
    // The list is a member because SaveFinishAction hands it to the popup after the save; without
    // clearing, the items of an earlier opening would be shown and counted in the price again.
    _listEquip.clear();
    for (int i = 0; i < 10; ++i) {
        EquipPtr item = RandomReward(_shopData.Chest_No, shop::kRollTen, false);
        // An empty roll is skipped and not retried, so the list may hold fewer than ten items; its
        // size then sets the price.
        if (!item) continue;
        _listEquip.push_back(item);
        AddItem(item);
    }
    // What did not roll (a reward row without its item) is not charged, as a single opening
    // that rolls nothing charges nothing.
    const int32_t price = shop::TenPrice(_shopData.Ten_Cost_Qty, _listEquip.size());
    if (_listEquip.empty()) {
        shop::Trace(world(),
                    fmt::format("ten boxes {}: nothing rolled, nothing charged", _shopData.Chest_No));
        return;
    }
    ShopLobby::Get().NewCheckIndividual(0);
    gdm->UseCash(-price);
    ShopLobby::Get().SetTopCash(gdm->GetTotalCash());
    gdm->SaveData_Local(SaveDataType::LOCAL_ETC);
    shop::Trace(world(), fmt::format("ten boxes {} for {} cash: {} items", _shopData.Chest_No, price,
                                     _listEquip.size()));
    platform::Ref<MainScene_Shop> self(this);
    gdm->SaveData(
        [self](bool ok) {
            if (self) self->SaveFinishAction(ok);
        },
        kBoxParts);
}

void MainScene_Shop::SaveFinishAction(bool bResult) {
    if (!bResult) return;
    platform::Ref<MainScene_Shop> self(this);
    if (MainScene_ShopBoxPopup* popup = _scrShopBoxPopup_Ten.get()) {
        popup->SetData(_listEquip, _shopData, [self] {
            if (self) self->ExitPopup();
        });
        popup->gameObject()->SetActive(true);
    }
}

// Called by the result popups when they close. Redrawing is needed because the opening may have
// spent a key or restarted an ad wait.
void MainScene_Shop::ExitPopup() {
    SetData(2);
    ShopLobby::Get().ShowSecondBottom();
    ShopLobby::Get().EnableTop();
    if (ReviewManager* review = _review.get()) review->RequestReview();
}

// ---- products

void MainScene_Shop::PurchaseProduct(platform::GameObject* goSlot, const ShopProductData& product) {
    // The tab sells for gold or cash only; any other price would be handed out for nothing.
    if (product.Cost_Type != shop::kCostGold && product.Cost_Type != shop::kCostCash) return;
    GameDataManager* gdm = GameDataManager::_this.get();
    const auto purchase = gdm ? gdm->GetSaveGameData_Purchase() : nullptr;
    if (!purchase) return;
    // Slot and product are kept for the confirmation, since the question's callback passes neither
    // of them on.
    _goPruductSlot = goSlot;
    _selectProductData = product;
    // A product already in the one-chance list gets a notice and its row is hidden, which also
    // corrects a row that was still visible.
    if (Contains(purchase->_listPurchaseOneChancePackage, product.Product_No)) {
        ShopLobby::Get().Ok("", shop::Text("local0068"), nullptr);
        shop::SetActive(goSlot, false);
        return;
    }
    if (!shop::CanPay(product.Cost_Type, product.Cost_Qty)) {
        ShopLobby::Get().Ok("", shop::Text(shop::ShortageKey(product.Cost_Type)), nullptr);
        return;
    }
    const auto rewards = shop::ProductRewards(product.Product_No);
    // The question names the quantity of the first reward row only; a product with no reward rows
    // gives an empty amount.
    const std::string amount = rewards.empty() ? std::string() : std::to_string(rewards.front()->Reward_Qty);
    platform::Ref<MainScene_Shop> self(this);
    ShopLobby::Get().YesNo(
        shop::Text("local0077"), fmt::format("{} {}", amount, shop::Text("local0078")), "", "",
        [self] {
            if (self) self->ActionPurchaseSuccess();
        },
        nullptr);
}

// Repeats the checks of PurchaseProduct, since the data may have changed while the question was
// open. Payment is the last step that can refuse, so an earlier return costs the player nothing.
void MainScene_Shop::ActionPurchaseSuccess() {
    GameDataManager* gdm = GameDataManager::_this.get();
    const auto purchase = gdm ? gdm->GetSaveGameData_Purchase() : nullptr;
    if (!purchase || !_selectProductData) return;
    // A copy, not a reference: another tap may replace the member before the save completes, and
    // the callback below needs this product.
    const ShopProductData product = *_selectProductData;
    // Only a limit of exactly 1 makes a product one-time. Others are never added to the list here
    // and can be bought again.
    const bool once = product.Buy_Limit == 1;
    if (once && Contains(purchase->_listPurchaseOneChancePackage, product.Product_No)) return;
    const std::vector<RewardListData> list = shop::ProductRewardList(product.Product_No);
    if (!gdm->IsAcquireReward(1, list)) return;
    if (!shop::Pay(product.Cost_Type, product.Cost_Qty)) {
        ShopLobby::Get().Ok("", shop::Text(shop::ShortageKey(product.Cost_Type)), nullptr);
        return;
    }
    // Recorded before the save, so the bought mark travels with the grant in the same request.
    if (once) purchase->_listPurchaseOneChancePackage.push_back(product.Product_No);
    shop::Trace(world(), fmt::format("product {} bought for {} {}", product.Product_No, product.Cost_Qty,
                                     product.Cost_Type == shop::kCostGold ? "gold" : "cash"));
    // The completion answers this purchase, whatever was selected since.
    platform::Ref<MainScene_Shop> self(this);
    platform::Ref<platform::GameObject> slot = _goPruductSlot;
    gdm->AquireReward_SaveFinish(
        list,
        [self, product, slot](bool ok) {
            if (!self) return;
            // Puts this purchase's product and slot back into the members, because
            // SaveFinishAction_PurchaseProduct reads them there to choose the balance to refresh
            // and the row to hide.
            self->_selectProductData = product;
            self->_goPruductSlot = slot;
            self->SaveFinishAction_PurchaseProduct(ok);
        },
        kProductParts);
}

void MainScene_Shop::SaveFinishAction_PurchaseProduct(bool bResult) {
    if (!bResult || !_selectProductData) return;
    shop::RefreshTop(_selectProductData->Cost_Type);
    // The row disappears only after a successful save; on a failed one the method has already
    // returned and the row stays visible.
    if (_selectProductData->Buy_Limit == 1) shop::SetActive(_goPruductSlot.get(), false);
}

}  // namespace qm
