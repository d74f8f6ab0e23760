#pragma once
// What the shop's screens share: the box and key numbers, the cost types, texts by key, the table
// lookups (a missing row reads as none) and the box roll.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/DateTime.hpp"
#include "progress/InGameData.hpp"
#include "progress/SaveDataType.hpp"

namespace platform {
class GameObject;
class World;
}  // namespace platform

namespace qm {

struct EquipmentData;
struct ShopBoxData;
struct ShopProductData;
struct ShopProductRewardData;
struct RewardListData;

namespace shop {

inline constexpr int32_t kChestNormal = 61001;
inline constexpr int32_t kChestSpecial = 61002;
inline constexpr const char* kKeyNormal = "43002";
inline constexpr const char* kKeySpecial = "43003";

inline constexpr int32_t kCostGold = 10;
inline constexpr int32_t kCostCash = 20;
inline constexpr int32_t kCostAd = 81;
inline constexpr int32_t kCostBonus = 99;

// How a single box was paid, as the roll reads it.
inline constexpr int32_t kRollTen = 0;
inline constexpr int32_t kRollKey = 1;
inline constexpr int32_t kRollAd = 2;
inline constexpr int32_t kRollCash = 3;

// The text of a key in the current language (empty without a localisation manager or row).
std::string Text(const std::string& strKey);
// One line of the run's trace ("shop: ...").
void Trace(platform::World& world, const std::string& strLine);
void SetActive(platform::GameObject* go, bool bActive);

// Table rows; null when there is none.
const ShopBoxData* FindBox(int32_t iChestNo);
const ShopProductData* FindProduct(const std::string& strNo);
const EquipmentData* FindEquipment(const std::string& strNo);
// The reward rows of a product that apply at the account's level, in the lookup's order.
std::vector<const ShopProductRewardData*> ProductRewards(const std::string& strNo);
std::vector<RewardListData> ProductRewardList(const std::string& strNo);

// The key material of a box ("" for another chest) and how many the player owns.
const char* KeyOf(int32_t iChestNo);
int32_t KeysOwned(int32_t iChestNo);
// Takes one key; false (nothing taken) when none is owned.
bool TakeKey(int32_t iChestNo);

// The weighted roll of a box: the chest's rows in table order by Rate. A single opening by key or
// ad before the box's first-box tutorial is done draws only the weapons of the first-box class (2
// normal, 3 special) and marks that tutorial done in memory (`bFirstBox` says so): the opening's
// own save carries PROGRESS with the item, so the mark and the weapon reach the server together or
// not at all. A new level-1 item; null for a chest without rows or a row without an equipment row.
EquipPtr RollBox(int32_t iChestNo, int32_t iCostType, bool bOne, bool* bFirstBox = nullptr);
// The parts a box opening saves in one request: NORMAL, PURCHASE and INVEN, and PROGRESS after a
// first-box roll.
std::vector<SaveDataType> BoxParts(bool bFirstBox);

// Every box price (one, one more, ten, ten more) is counted in cash, whatever the row's cost
// type: the shop's own buttons charge cash, and one more charges the same currency.
inline constexpr int32_t kBoxCurrency = kCostCash;

// The price of a ten-box opening of which `iRolled` items rolled: the row's price for ten, less
// the share of what did not roll (rounded in the player's favour).
int32_t TenPrice(int32_t iTenPrice, std::size_t iRolled);

// Whether the balance covers a price of that cost type (10 gold, anything else cash), and the
// spend without a top-bar refresh. A spend the balance cannot cover takes nothing and says false.
bool CanPay(int32_t iCostType, int64_t lPrice);
bool Pay(int32_t iCostType, int32_t iPrice);
// The shortage text of a cost type ("local0026" gold, "local0028" cash).
const char* ShortageKey(int32_t iCostType);
// The top bar's amount of a cost type refreshed.
void RefreshTop(int32_t iCostType);

}  // namespace shop
}  // namespace qm
