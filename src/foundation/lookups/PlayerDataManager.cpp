/*
 * Serves character, level, talent and skill rows from a shared table set and builds the character
 * in use from them. Init must come first: it fills the views and the sorted list of characters on
 * offer. Setting a character looks up its row in that list, copies it, adds the stat rows reached
 * at the level and stores the result as the manager's own object. The table rows keep their base
 * values, so the build can be repeated for another level.
 */
#include "foundation/lookups/PlayerDataManager.hpp"

#include <algorithm>

#include "foundation/lookups/LookupContext.hpp"
#include "foundation/tables/JsonDataManager.hpp"
#include "foundation/tables/JsonData_Total.hpp"
#include "platform/core/Log.hpp"

namespace qm {

namespace {

// Only the pointers are sorted; the table rows stay where they are. Characters of equal Order may
// come out in either order.
std::vector<const CharacterData*> SortedByOrder(std::vector<const CharacterData*> list) {
    std::sort(list.begin(), list.end(),
              [](const CharacterData* a, const CharacterData* b) { return a->Order < b->Order; });
    return list;
}

}  // namespace

// Constructor and destructor are defined here because deleting the unique_ptr's CharacterData
// needs the complete type, which the header only declares.
PlayerDataManager::PlayerDataManager() = default;
PlayerDataManager::~PlayerDataManager() = default;

int PlayerDataManager::ExecutionOrder() const {
    return kTableLookupExecutionOrder;
}

void PlayerDataManager::Awake() {
    SetThis();
    Init(JsonDataManager::CurrentTables());
}

// The overrides are static and would otherwise outlive this instance.
void PlayerDataManager::OnDisable() {
    _gPlayerAttack = 0;
    _gPlayerHp = 0;
}

// The set is taken as non-const because Init_AppReview sorts its character list. A character
// already in use is a separate copy and is not touched here.
void PlayerDataManager::Init(std::shared_ptr<JsonData_Total> tables) {
    tables_ = std::move(tables);
    _listPlayerNormalData.clear();
    for (const auto& row : tables_->listCharacterData)
        if (row.Is_Open == 1) _listPlayerNormalData.push_back(&row);
    _listPlayerNormalData = SortedByOrder(std::move(_listPlayerNormalData));
    _listPlayerUpgradeData = tables_->listCharacterUpgradeData;
    _listPlayerStatData = tables_->listCharacterStatData;
    _listPlayerCommonStatData = tables_->listCharacterTalentData;
    _listPlayerSkillData = tables_->listCharacterSkillData;
}

// Searches the characters on offer, not the whole table, so a row that is not open gives null
// until Init_AppReview has added it.
const CharacterData* PlayerDataManager::FindPlayerNormalData(const std::string& no) const {
    for (const CharacterData* row : _listPlayerNormalData)
        if (row->No == no) return row;
    return nullptr;
}

// Only the lower end is clamped: -2 reads as 1, but a level above the last row gives null.
const CharacterUpgradeData* PlayerDataManager::FindPlayerUpgradeData(int level) const {
    if (level <= 0) level = 1;
    for (const auto& row : _listPlayerUpgradeData)
        if (row.Char_Level == level) return &row;
    return nullptr;
}

std::vector<const CharacterStatData*> PlayerDataManager::FindPlayerStatData(const std::string& no) const {
    std::vector<const CharacterStatData*> out;
    for (const auto& row : _listPlayerStatData)
        if (row.Char == no) out.push_back(&row);
    return out;
}

std::vector<const CharacterStatData*> PlayerDataManager::FindPlayerStatData(const std::string& no,
                                                                            int level) const {
    std::vector<const CharacterStatData*> out;
    for (const auto& row : _listPlayerStatData)
        if (row.Char == no && row.Char_Level <= level) out.push_back(&row);
    return out;
}

const CharacterTalentData* PlayerDataManager::FindPlayerCommonStatData(int order) const {
    for (const auto& row : _listPlayerCommonStatData)
        if (row.Order == order) return &row;
    return nullptr;
}

const CharacterSkillData* PlayerDataManager::FindSkillData(const std::string& no) const {
    for (const auto& row : _listPlayerSkillData)
        if (row.No == no) return &row;
    return nullptr;
}

// The base row comes from the given number, but the level and the stat rows come from the saved
// character in use, which may be a different one.
void PlayerDataManager::SetPlayerNormalData(const std::string& no) {
    auto inUse = LookupContext::GetCharacterInUse();
    if (!inUse) {
        platform::LogError("PlayerDataManager: no saved character is marked in use; character {} not set",
                           no);
        return;
    }
    ApplyLevel(no, inUse->number, inUse->level);
}

void PlayerDataManager::SetPlayerNormalData(const std::string& no, int level) {
    ApplyLevel(no, no, level);
}

void PlayerDataManager::ApplyLevel(const std::string& no, const std::string& statOf, int level) {
    const CharacterData* row = FindPlayerNormalData(no);
    if (!row) {
        platform::LogError("PlayerDataManager: no character on offer has the number {}", no);
        return;
    }
    // Working on a copy keeps repeated calls from piling bonuses onto the table row.
    CharacterData data = *row;

    int32_t sumHp = 0, sumAt = 0;
    float sumHpRate = 0, sumDrRate = 0, sumAtRate = 0, sumAtSpeedRate = 0, sumCritical = 0, sumDodge = 0;
    // Stat rows accumulate: level 3 sums the rows with Char_Level 1, 2 and 3. Rates are added, not
    // compounded, so two rows of 0.25 give 0.5.
    for (const CharacterStatData* stat : FindPlayerStatData(statOf, level)) {
        sumHp += stat->HP;
        sumAt += stat->At;
        sumHpRate += stat->HP_Rate;
        sumDrRate += stat->DR_Rate;
        sumAtRate += stat->At_Rate;
        sumAtSpeedRate += stat->At_Speed_Rate;
        sumCritical += stat->Critical_Chance;
        sumDodge += stat->Dodge_Chance;
    }
    // 32-bit float products, truncated toward zero at the end.
    data.HP = static_cast<int32_t>((1.0f + sumHpRate) *
                                   static_cast<float>(data.HP + data.HP_Up * (level - 1) + sumHp));
    // Growth counts from level 1, and flat bonuses are added before the rate applies. At 20, At_Up
    // 2, level 4, sumAt 5 and sumAtRate 0.5 give (20 + 6 + 5) * 1.5 = 46.5, stored as 46.
    data.At = static_cast<int32_t>((1.0f + sumAtRate) *
                                   static_cast<float>(data.At + data.At_Up * (level - 1) + sumAt));
    data.DR_Rate += sumDrRate;
    data.At_Speed_Rate += sumAtSpeedRate;
    data.Dodge_Chance += sumDodge;
    data.Critical_Chance += sumCritical;
    // Replaces the previous object, so a pointer taken earlier from GetPlayerNormalData must not
    // be used after this.
    _playerNormalData = std::make_unique<CharacterData>(std::move(data));
}

// The new copy is made before the old object is released, so the row passed in may be the current
// character itself.
void PlayerDataManager::SetPlayerNormalData(const CharacterData& row) {
    _playerNormalData = std::make_unique<CharacterData>(row);
}

// Needs an earlier Init, which sets tables_. The sort moves the rows themselves, so a row pointer
// taken before may now show another character; the list is therefore rebuilt from scratch.
void PlayerDataManager::Init_AppReview() {
    auto& rows = tables_->listCharacterData;
    std::sort(rows.begin(), rows.end(),
              [](const CharacterData& a, const CharacterData& b) { return a.Order < b.Order; });
    _listPlayerNormalData.clear();
    for (const auto& row : rows) _listPlayerNormalData.push_back(&row);
}

}  // namespace qm
