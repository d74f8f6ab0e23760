#pragma once
// One reward of a grant: shop products and boxes, mail, achievements, season tiers, the monster
// log book, the idle reward, energy purchases, dismantling and challenge results all describe
// what they give as a list of these. A plain value: lists hold their own copies.
#include <cstdint>
#include <string>
#include <utility>

namespace qm {

struct RewardListData {
    std::string _strNo;    // item number; not read for gold, cash and energy
    int32_t _iType = 0;    // reward type code (RewardCode)
    int32_t _iAmount = 0;  // gold, cash or energy, material count, or number of random picks
    int32_t _iClass = 0;   // for display
    int32_t _iGroup = 0;   // for display

    static RewardListData Create(int32_t iType, std::string strNo, int32_t iAmount, int32_t iClass = 0,
                                 int32_t iGroup = 0) {
        return RewardListData{std::move(strNo), iType, iAmount, iClass, iGroup};
    }

    friend bool operator==(const RewardListData&, const RewardListData&) = default;
};

// The reward type codes and what they mean to the cap test and the automatic save.
namespace RewardCode {
inline constexpr int32_t Gold = 10;
inline constexpr int32_t Gold2 = 11;
inline constexpr int32_t GoldPurchase = 12;
inline constexpr int32_t Cash = 20;
inline constexpr int32_t Cash2 = 21;
inline constexpr int32_t CashPurchase = 22;
inline constexpr int32_t Energy = 31;
inline constexpr int32_t Equip = 41;
inline constexpr int32_t Material = 42;
inline constexpr int32_t RandomMaterial = 101;
inline constexpr int32_t Character = 10000;

constexpr bool IsGold(int32_t c) { return c == Gold || c == Gold2 || c == GoldPurchase; }
constexpr bool IsCash(int32_t c) { return c == Cash || c == Cash2 || c == CashPurchase; }
// 201-206, 301-306, ..., 601-606 and 9901-9906.
constexpr bool IsRandomEquip(int32_t c) {
    if (c >= 9901 && c <= 9906) return true;
    return c >= 201 && c <= 606 && c % 100 >= 1 && c % 100 <= 6;
}
}  // namespace RewardCode

}  // namespace qm
