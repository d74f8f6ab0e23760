/*
 * Draws the products on sale as shop rows and carries out their purchase. SetData looks a product
 * up once, fills its price, icons and reward cells and keeps the caller's purchase callback, while
 * SetTime runs from Update to keep the countdown current. BtnPurchase only hands the product to
 * that callback; the charge is made in ActionPurchaseSuccess, which pays, records a one-time
 * purchase and requests the rewards together with a save. SaveFinishAction ends the chain when the
 * save reports back. After SetData, each of these steps does nothing while _productData is empty.
 */
#include "equipment_shop/MainScene_ShopInAppProduct.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "equipment_shop/ShopLobby.hpp"
#include "equipment_shop/ShopSupport.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/ui/MyAtlasManager.hpp"
#include "platform/core/TimeSpanText.hpp"
#include "progress/AccountClock.hpp"
#include "progress/GameDataManager.hpp"

namespace qm {

// ---- reward cell

void MainScene_ShopInAppProductRewardSlot::SetData(const ShopProductRewardData& reward) {
    // The type code first picks names and a sprite source, and only then are the widgets touched,
    // so an undrawn type can return before anything has changed.
    const int32_t t = reward.Reward_Type;
    enum class From { Etc, Equip, Mat, Random } from = From::Etc;
    std::string bg, icon, amount;
    const std::string wealth = FunctionManager::WealthChange(reward.Reward_Qty);
    const std::string plain = std::to_string(reward.Reward_Qty);
    // Splits the code into group and class: 305 gives group 3 and class 5, so the background is
    // bg_slot_class_5. 207 gives class 7, outside 1 to 6, and falls through to the last branch.
    const int32_t group = t / 100, cls = t % 100;
    if (t == 11 || t == 12) {
        bg = "bg_slot_material", icon = "icon_gold", amount = wealth;
    } else if (t == 21 || t == 22) {
        bg = "bg_slot_material", icon = "icon_cash", amount = wealth;
    } else if (t == 31) {
        bg = "bg_slot_material", icon = "icon_stamina", amount = wealth;
    } else if (t == 41) {
        // The last character of Reward_No picks the background: a number ending in 3 gets
        // bg_slot_class_3. The empty check must come first, since back() on an empty string is
        // undefined. This branch sets no amount, which blanks the quantity text below.
        const char last = reward.Reward_No.empty() ? '0' : reward.Reward_No.back();
        bg = fmt::format("bg_slot_class_{}", last), icon = reward.Reward_No, from = From::Equip;
    } else if (t == 42) {
        bg = "bg_slot_material", icon = reward.Reward_No, amount = plain, from = From::Mat;
    } else if (t == 101) {
        bg = "bg_slot_material", amount = plain, from = From::Random;
    } else if (((group >= 2 && group <= 6) || group == 99) && cls >= 1 && cls <= 6) {
        bg = fmt::format("bg_slot_class_{}", cls), amount = plain, from = From::Random;
    } else {
        return;  // a type the cell does not draw: left as it was
    }
    const MyAtlasManager* atlas = MyAtlasManager::_this.get();
    // The names are stored even without an atlas or image; only the sprite assignment needs both.
    _strBg = bg;
    if (auto* img = _imgBg.get(); img && atlas) img->sprite = atlas->GetEtcSprite(bg);
    switch (from) {
        case From::Etc:
            _strIcon = icon;
            break;
        case From::Equip:
            _strIcon = MyAtlasManager::EquipSpriteName(icon);
            break;
        case From::Mat:
            _strIcon = icon;
            break;
        case From::Random:
            _strIcon = MyAtlasManager::RandomSpriteName(t);
            break;
    }
    if (auto* img = _imgIcon.get(); img && atlas) {
        switch (from) {
            case From::Etc:
                img->sprite = atlas->GetEtcSprite(icon);
                break;
            case From::Equip:
                img->sprite = atlas->GetEquipSprite(icon);
                break;
            case From::Mat:
                img->sprite = atlas->GetMaterialSprite(icon);
                break;
            case From::Random:
                img->sprite = atlas->GetRandomSprite(t);
                break;
        }
    }
    if (auto* txt = _textRewardQty.get()) txt->SetText(amount);
}

// ---- product row

void MainScene_ShopInAppProduct::Update() {
    SetTime();
}

void MainScene_ShopInAppProduct::SetData(PurchaseAction actionPurchase) {
    // Runs until one lookup succeeds. Later calls skip the block, so the first action stays in
    // place and only the clock is refreshed; after a failed lookup the next call tries again with
    // its own action.
    if (!_productData) {
        _actionPurchase = std::move(actionPurchase);
        const ShopProductData* row = shop::FindProduct(_strProductNo);
        if (!row) {
            // A row naming no product sells nothing.
            gameObject()->SetActive(false);
            return;
        }
        _productData = *row;
        // All cost icons go off first, so at most one is lit. A cost type other than gold or cash
        // leaves them off and the price text as it was.
        for (auto& go : _goTypes) shop::SetActive(go.get(), false);
        const int32_t cost = _productData->Cost_Type;
        if (cost == shop::kCostGold || cost == shop::kCostCash) {
            const std::size_t icon = cost == shop::kCostGold ? 0 : 1;
            if (icon < _goTypes.size()) shop::SetActive(_goTypes[icon].get(), true);
            if (auto* t = _txtPrice.get()) t->SetText(std::to_string(_productData->Cost_Qty));
        }
        const auto rewards = shop::ProductRewards(_strProductNo);
        if (auto* t = _txtReward.get(); t && !rewards.empty())
            t->SetText(std::to_string(rewards.front()->Reward_Qty));
        // Stops at the shorter list: three rewards with two cells draw the first two, and spare
        // cells keep the state they had.
        for (std::size_t i = 0; i < rewards.size() && i < _listPackageSlot.size(); ++i) {
            MainScene_ShopInAppProductRewardSlot* cell = _listPackageSlot[i].get();
            if (!cell) continue;
            cell->SetData(*rewards[i]);
            cell->gameObject()->SetActive(true);
        }
    }
    SetTime();
}

void MainScene_ShopInAppProduct::SetTime() {
    platform::Text* clock = _txtRemainTime.get();
    if (!clock || !_productData) return;
    if (!(_productData->Time_Limit > 0)) {
        clock->SetText("");
        return;
    }
    const GameDataManager* gdm = GameDataManager::_this.get();
    const auto purchase = gdm ? gdm->GetSaveGameData_Purchase() : nullptr;
    // The loop has no break, so the last matching entry wins if a product is listed twice.
    const ShopProductTimeLimitData* start = nullptr;
    if (purchase)
        for (const auto& row : purchase->_listShopProductTimeLimitData)
            if (row._strProductNo == _strProductNo) start = &row;
    const auto begun = start ? FunctionManager::ChangeStringToDateTime(start->_strStartTime) : std::nullopt;
    if (!begun) {
        // Without its start the offer's window is unknown: it is not offered.
        clock->SetText("");
        gameObject()->SetActive(false);
        return;
    }
    // Time_Limit counts hours. With a limit of 24 and a start at 10:00, one hour is left at 09:00
    // the next day, and at 10:00 the difference reaches zero and the row hides.
    const platform::DateTime end = begun->AddHours(_productData->Time_Limit);
    const platform::TimeSpan left = end - AccountClock::Now();
    clock->SetText(platform::FormatDaysHoursMinutesSeconds(left, shop::Text("local0061")));
    if (left.TotalSeconds() <= 0) gameObject()->SetActive(false);
}

void MainScene_ShopInAppProduct::BtnPurchase() {
    if (_actionPurchase && _productData) _actionPurchase(gameObject(), *_productData);
}

void MainScene_ShopInAppProduct::ActionPurchaseSuccess() {
    GameDataManager* gdm = GameDataManager::_this.get();
    const auto purchase = gdm ? gdm->GetSaveGameData_Purchase() : nullptr;
    if (!purchase || !_productData) return;
    const ShopProductData product = *_productData;
    auto& bought = purchase->_listPurchaseOneChancePackage;
    // Tested before paying, so a one-time product already in the list is neither charged nor
    // granted again.
    const bool once = product.Buy_Limit == 1;
    if (once && std::find(bought.begin(), bought.end(), product.Product_No) != bought.end()) return;
    // Pay checks the balance itself and a refusal ends the purchase here. Other cost types take
    // nothing at this point and go straight on to the reward.
    if ((product.Cost_Type == shop::kCostGold || product.Cost_Type == shop::kCostCash) &&
        !shop::Pay(product.Cost_Type, product.Cost_Qty))
        return;
    // Recorded only after the payment went through, or a refused one would leave the product
    // marked as bought. It also comes before the save request, whose parts include PURCHASE.
    if (once) bought.push_back(product.Product_No);
    // The save answers through a callback, so the row is held by a Ref that is tested before use.
    platform::Ref<MainScene_ShopInAppProduct> self(this);
    gdm->AquireReward_SaveFinish(
        shop::ProductRewardList(product.Product_No),
        [self](bool ok) {
            if (self) self->SaveFinishAction(ok);
        },
        {SaveDataType::NORMAL, SaveDataType::INVEN, SaveDataType::ENERGY, SaveDataType::PURCHASE});
}

void MainScene_ShopInAppProduct::SaveFinishAction(bool bResult) {
    if (!bResult || !_productData) return;
    // Pay leaves the top bar alone, so the new balance is shown here, once the save has succeeded.
    if (_productData->Cost_Type == shop::kCostGold || _productData->Cost_Type == shop::kCostCash)
        shop::RefreshTop(_productData->Cost_Type);
    if (_productData->Buy_Limit == 1) gameObject()->SetActive(false);
}

}  // namespace qm
