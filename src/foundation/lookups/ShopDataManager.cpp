/*
 * Exposes the shop tables as views into a shared table set and works out which product reward rows
 * apply at an account level. Init must come first, because Init_AppReview reads the set it stores.
 * Only the weekly tab is reordered; the reward query builds a new list of row pointers and leaves
 * its table alone.
 */
#include "foundation/lookups/ShopDataManager.hpp"

#include <algorithm>

#include "foundation/lookups/LookupContext.hpp"
#include "foundation/lookups/LookupScan.hpp"
#include "foundation/tables/JsonDataManager.hpp"
#include "foundation/tables/JsonData_Total.hpp"

namespace qm {

int ShopDataManager::ExecutionOrder() const {
    return kTableLookupExecutionOrder;
}

void ShopDataManager::Awake() {
    SetThis();
    Init(JsonDataManager::CurrentTables());
}

void ShopDataManager::Init(std::shared_ptr<JsonData_Total> tables) {
    tables_ = std::move(tables);
    _listShopProductData = tables_->listShopProductData;
    _listShopProductRewardData = tables_->listShopProductRewardData;
    _listShopBoxData = tables_->listShopBoxData;
    _listShopBoxRewardData = tables_->listShopBoxRewardData;
    _listRandomRewardData = tables_->listShopRandomRewardData;
    // The reference makes the sort reorder the shared set itself, so its other readers see the new
    // order too. Groups 1, 3, 2 become 3, 2, 1; rows of equal Group may end up in any order.
    auto& weekly = tables_->listPopupShopWeeklyData;
    std::sort(weekly.begin(), weekly.end(),
              [](const PopupShopRewardData& a, const PopupShopRewardData& b) { return a.Group > b.Group; });
    TakePackageTabs();
}

void ShopDataManager::TakePackageTabs() {
    _listProductShopData_Limit = tables_->listPopupShopLimitData;
    _listProductShopData_Daily = tables_->listPopupShopDailyData;
    _listProductShopData_Weekly = tables_->listPopupShopWeeklyData;
    _listProductShopData_First = tables_->listPopupShopFirstData;
}

void ShopDataManager::Init_AppReview() {
    TakePackageTabs();
}

const ShopProductData* ShopDataManager::FindProductData(const std::string& no) const {
    return FindFirst(_listShopProductData, [&](const ShopProductData& r) { return r.Product_No == no; });
}

std::vector<const ShopProductRewardData*> ShopDataManager::GetProductRewardDataList() const {
    return GetProductRewardDataList(LookupContext::GetUserLv());
}

std::vector<const ShopProductRewardData*> ShopDataManager::GetProductRewardDataList(int accountLevel) const {
    std::vector<const ShopProductRewardData*> result;
    // Walking backwards with a strict < below lets the later of two equal levels win. For one slot
    // with rows of Lv 1, 5 and 10 and account level 7, 10 is skipped, 5 is taken and 1 does not
    // replace it.
    for (auto it = _listShopProductRewardData.rbegin(); it != _listShopProductRewardData.rend(); ++it) {
        const ShopProductRewardData& row = *it;
        if (row.Lv > accountLevel) continue;
        auto slot = std::find_if(result.begin(), result.end(), [&](const ShopProductRewardData* r) {
            return r->Product_No == row.Product_No && r->Index == row.Index;
        });
        // A better row overwrites the pointer in place, so the slot keeps its position in the
        // result.
        if (slot == result.end())
            result.push_back(&row);
        else if ((*slot)->Lv < row.Lv)
            *slot = &row;
    }
    return result;
}

}  // namespace qm
