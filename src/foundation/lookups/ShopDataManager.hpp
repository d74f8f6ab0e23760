#pragma once
// ShopDataManager: the shop tables (products, product rewards, boxes, box rewards,
// random rewards, the four package-shop tabs) and the product reward rows that apply at the
// player's account level.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/core/Manager.hpp"
#include "platform/core/Component.hpp"

namespace qm {

struct JsonData_Total;
struct PopupShopRewardData;
struct ShopBoxData;
struct ShopBoxRewardData;
struct ShopProductData;
struct ShopProductRewardData;
struct ShopRandomRewardData;

class ShopDataManager : public Manager<ShopDataManager> {
public:
    // The table set's own lists.
    std::span<const ShopProductData> _listShopProductData;
    std::span<const ShopProductRewardData> _listShopProductRewardData;
    std::span<const ShopBoxData> _listShopBoxData;
    std::span<const ShopBoxRewardData> _listShopBoxRewardData;
    std::span<const ShopRandomRewardData> _listRandomRewardData;
    std::span<const PopupShopRewardData> _listProductShopData_Limit;
    std::span<const PopupShopRewardData> _listProductShopData_Daily;
    // Sorted in place by Group descending when the manager is created: the first row carries the
    // length of the weekly rotation.
    std::span<const PopupShopRewardData> _listProductShopData_Weekly;
    std::span<const PopupShopRewardData> _listProductShopData_First;

    int ExecutionOrder() const override;
    void Awake() override;
    // Takes the lists from a table set and sorts its weekly tab (what Awake does with the table
    // manager's set).
    void Init(std::shared_ptr<JsonData_Total> tables);

    const ShopProductData* FindProductData(const std::string& no) const;
    // For every reward slot (Product_No, Index) with a row at or below the account level
    // (GameDataManager::GetUserLv through LookupContext), the row of the highest such level (of
    // equal levels the later in the table); slots in reverse table order of their last rows.
    std::vector<const ShopProductRewardData*> GetProductRewardDataList() const;
    std::vector<const ShopProductRewardData*> GetProductRewardDataList(int accountLevel) const;

    std::span<const ShopProductData> GetProductDataList() const { return _listShopProductData; }
    std::span<const PopupShopRewardData> GetProductShopDataList_Limit() const {
        return _listProductShopData_Limit;
    }
    std::span<const PopupShopRewardData> GetProductShopDataList_Daily() const {
        return _listProductShopData_Daily;
    }
    std::span<const PopupShopRewardData> GetProductShopDataList_Weekly() const {
        return _listProductShopData_Weekly;
    }
    std::span<const PopupShopRewardData> GetProductShopDataList_First() const {
        return _listProductShopData_First;
    }
    std::span<const ShopRandomRewardData> GetRandomRewardDataList() const { return _listRandomRewardData; }
    std::span<const ShopBoxData> GetRandomBoxDataList() const { return _listShopBoxData; }
    std::span<const ShopBoxRewardData> GetRandomBoxRewardDataList() const { return _listShopBoxRewardData; }

    // Takes the four package-tab lists from the table set again.
    void Init_AppReview();

private:
    void TakePackageTabs();

    std::shared_ptr<JsonData_Total> tables_;
};

}  // namespace qm
