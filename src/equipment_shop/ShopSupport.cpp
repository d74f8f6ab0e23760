/*
 * Gives the shop's screens their table lookups, key handling, box roll and payment helpers. The
 * functions keep no state of their own: each fetches the managers it needs when called and answers
 * with null, zero, false or an empty result when one is absent. Spending and rolling change the
 * account in memory only, so the caller has to request the save, for which BoxParts lists the
 * parts of a box opening. Pay likewise leaves the top bar alone until RefreshTop is called.
 */
#include "equipment_shop/ShopSupport.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

#include "battle/EquipmentManager.hpp"
#include "equipment_shop/ShopLobby.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/localization/LocalizingManager.hpp"
#include "foundation/lookups/ShopDataManager.hpp"
#include "foundation/tables/JsonData_Total.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "progress/GameDataManager.hpp"

namespace qm::shop {

std::string Text(const std::string& strKey) {
    const LocalizingManager* loc = LocalizingManager::_this.get();
    return loc ? loc->GetLocalizingValue(strKey) : std::string();
}

void Trace(platform::World& world, const std::string& strLine) {
    world.trace().Add(world.time().frameCount, "shop: " + strLine);
}

void SetActive(platform::GameObject* go, bool bActive) {
    if (go) go->SetActive(bActive);
}

const ShopBoxData* FindBox(int32_t iChestNo) {
    const ShopDataManager* data = ShopDataManager::_this.get();
    if (!data) return nullptr;
    for (const ShopBoxData& row : data->GetRandomBoxDataList())
        if (row.Chest_No == iChestNo) return &row;
    return nullptr;
}

const ShopProductData* FindProduct(const std::string& strNo) {
    const ShopDataManager* data = ShopDataManager::_this.get();
    return data ? data->FindProductData(strNo) : nullptr;
}

const EquipmentData* FindEquipment(const std::string& strNo) {
    // When the manager exists its answer is final, even if it is null; the account's tables are
    // searched only without it.
    if (const EquipmentManager* equip = EquipmentManager::_this.get()) return equip->FindEquipment(strNo);
    const GameDataManager* gdm = GameDataManager::_this.get();
    if (!gdm) return nullptr;
    for (const EquipmentData& row : gdm->Tables()->listEquipmentData)
        if (row.No == strNo) return &row;
    return nullptr;
}

std::vector<const ShopProductRewardData*> ProductRewards(const std::string& strNo) {
    std::vector<const ShopProductRewardData*> out;
    const ShopDataManager* data = ShopDataManager::_this.get();
    if (!data) return out;
    // The result holds pointers to the lookup's rows, not copies, so they are good only as long as
    // those rows are.
    for (const ShopProductRewardData* r : data->GetProductRewardDataList())
        if (r->Product_No == strNo) out.push_back(r);
    return out;
}

std::vector<RewardListData> ProductRewardList(const std::string& strNo) {
    std::vector<RewardListData> out;
    for (const ShopProductRewardData* r : ProductRewards(strNo))
        out.push_back(RewardListData::Create(r->Reward_Type, r->Reward_No, r->Reward_Qty));
    return out;
}

const char* KeyOf(int32_t iChestNo) {
    if (iChestNo == kChestNormal) return kKeyNormal;
    if (iChestNo == kChestSpecial) return kKeySpecial;
    return "";
}

int32_t KeysOwned(int32_t iChestNo) {
    GameDataManager* gdm = GameDataManager::_this.get();
    const std::string key = KeyOf(iChestNo);
    if (!gdm || key.empty()) return 0;
    return gdm->FindGameData_Inven_Mat(key)->_iCount;
}

bool TakeKey(int32_t iChestNo) {
    GameDataManager* gdm = GameDataManager::_this.get();
    const std::string key = KeyOf(iChestNo);
    if (!gdm || key.empty()) return false;
    MatPtr entry = gdm->FindGameData_Inven_Mat(key);
    // Checked before the decrement, so the count can't drop below zero here.
    if (entry->_iCount < 1) return false;
    entry->_iCount -= 1;
    return true;
}

EquipPtr RollBox(int32_t iChestNo, int32_t iCostType, bool bOne, bool* bFirstBox) {
    if (bFirstBox) *bFirstBox = false;
    GameDataManager* gdm = GameDataManager::_this.get();
    const ShopDataManager* data = ShopDataManager::_this.get();
    if (!gdm || !data) return nullptr;
    std::vector<const ShopBoxRewardData*> rows;
    for (const ShopBoxRewardData& r : data->GetRandomBoxRewardDataList())
        if (r.Chest_No == iChestNo) rows.push_back(&r);

    TUTORIAL_TYPE step{};
    int32_t firstClass = 0;
    // iCostType is one of the kRoll values here, not a kCost value: 1 is a key and 2 an ad. Tens
    // and cash openings skip this block and draw from all the chest's rows.
    if (bOne && (iCostType == kRollKey || iCostType == kRollAd)) {
        if (iChestNo == kChestNormal && !gdm->IsTutorial(TUTORIAL_TYPE::ShopBox_Normal)) {
            step = TUTORIAL_TYPE::ShopBox_Normal;
            firstClass = 2;
        } else if (iChestNo == kChestSpecial && !gdm->IsTutorial(TUTORIAL_TYPE::ShopBox_SpecialBox)) {
            step = TUTORIAL_TYPE::ShopBox_SpecialBox;
            firstClass = 3;
        }
        if (firstClass != 0) {
            // Narrows the draw to rows whose equipment has part 1 and the wanted class. A reward
            // without an equipment row is left out, since its class can't be read.
            std::vector<const ShopBoxRewardData*> first;
            for (const ShopBoxRewardData* r : rows) {
                const EquipmentData* e = FindEquipment(r->Reward_No);
                if (e && e->Equip_Part == 1 && e->Class == firstClass) first.push_back(r);
            }
            // A box without such a weapon keeps all its rows rather than draw from none.
            if (!first.empty()) rows = std::move(first);
        }
    }
    // Must stay ahead of the pick: with no rows, size() - 1 would wrap round to a huge index.
    if (rows.empty()) return nullptr;
    std::vector<float> weights;
    weights.reserve(rows.size());
    for (const ShopBoxRewardData* r : rows) weights.push_back(r->Rate);
    // Weights and rows share one order, so the result serves as an index into rows. It is held in
    // range at both ends: with three rows, -1 becomes 0 and 3 becomes 2.
    const auto pick = static_cast<std::size_t>(std::max(0.0f, FunctionManager::Choose(weights)));
    EquipPtr item = InGameData_Equip_Info::Create(rows[std::min(pick, rows.size() - 1)]->Reward_No, *gdm->Tables());
    // Marked only with an item to go with it: the mark never travels without its weapon.
    if (item && firstClass != 0 && gdm->MarkTutorial(step) && bFirstBox) *bFirstBox = true;
    return item;
}

std::vector<SaveDataType> BoxParts(bool bFirstBox) {
    std::vector<SaveDataType> parts = {SaveDataType::NORMAL, SaveDataType::PURCHASE, SaveDataType::INVEN};
    if (bFirstBox) parts.push_back(SaveDataType::PROGRESS);
    return parts;
}

int32_t TenPrice(int32_t iTenPrice, std::size_t iRolled) {
    // More than ten counts as ten. For a price of 2999 with 7 rolled, 2999 * 7 = 20993, and
    // dividing by 10 drops the remainder to give 2099. The product is taken in 64 bits because a
    // large price times ten could overflow 32.
    const auto rolled = static_cast<int64_t>(std::min<std::size_t>(iRolled, 10));
    return static_cast<int32_t>(static_cast<int64_t>(iTenPrice) * rolled / 10);
}

bool CanPay(int32_t iCostType, int64_t lPrice) {
    const GameDataManager* gdm = GameDataManager::_this.get();
    if (!gdm) return false;
    // Only kCostGold reads the gold balance; any other value, kCostAd and kCostBonus included, is
    // measured against cash.
    return (iCostType == kCostGold ? gdm->GetTotalGold() : gdm->GetTotalCash()) >= lPrice;
}

bool Pay(int32_t iCostType, int32_t iPrice) {
    GameDataManager* gdm = GameDataManager::_this.get();
    // The balance is checked before anything is taken, so a spend is whole or not made at all. The
    // amount goes in negated: a price of 300 is passed as -300.
    if (!gdm || !CanPay(iCostType, iPrice)) return false;
    if (iCostType == kCostGold)
        gdm->UseGold_NoUI(-iPrice);
    else
        gdm->UseCash_NoUI(-iPrice);
    return true;
}

const char* ShortageKey(int32_t iCostType) {
    return iCostType == kCostGold ? "local0026" : "local0028";
}

void RefreshTop(int32_t iCostType) {
    const GameDataManager* gdm = GameDataManager::_this.get();
    if (!gdm) return;
    // Sends the current total rather than a difference, so it belongs after the spend. Going
    // through ShopLobby::Get lets an installed lobby receive it too.
    if (iCostType == kCostGold)
        ShopLobby::Get().SetTopGold(gdm->GetTotalGold());
    else
        ShopLobby::Get().SetTopCash(gdm->GetTotalCash());
}

}  // namespace qm::shop
