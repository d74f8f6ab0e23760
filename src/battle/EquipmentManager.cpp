/*
 * Serves table lookups from views over one shared table set and builds the levelled loadout for a
 * battle. Awake passes the current tables to Init, which keeps the set alive and points each list
 * at it. The lookups then scan those lists and return pointers into the tables, not copies.
 * SetEquipedItem joins the account's used items with their table rows and applies each item's
 * level. Init has to come first, since the lookups and the loadout read what it stores.
 */
#include "battle/EquipmentManager.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "battle/Equip_Weapon.hpp"
#include "foundation/tables/JsonDataManager.hpp"
#include "foundation/tables/JsonData_Total.hpp"
#include "platform/core/Log.hpp"
#include "progress/GameDataManager.hpp"

namespace qm {

namespace {

// Null means no row matched. If several match, the earliest in the table wins, and the pointer is
// good only while the table set behind the span lives.
template <typename Row, typename Pred>
const Row* FindFirst(std::span<const Row> rows, Pred pred) {
    for (const Row& row : rows)
        if (pred(row)) return &row;
    return nullptr;
}

// Keeps table order and returns an empty vector when nothing matches; the rows stay owned by the
// table set.
template <typename Row, typename Pred>
std::vector<const Row*> FindAll(std::span<const Row> rows, Pred pred) {
    std::vector<const Row*> out;
    for (const Row& row : rows)
        if (pred(row)) out.push_back(&row);
    return out;
}

}  // namespace

void EquipmentManager::Awake() {
    _this = this;
    Init(JsonDataManager::CurrentTables());
}

void EquipmentManager::OnDestroy() {
    if (_this.get() == this) _this.reset();
}

// The lists are views, not copies, so tables_ must hold the set for as long as they are used. A
// null set becomes an empty one, so lookups find nothing instead of reading through a null
// pointer.
void EquipmentManager::Init(std::shared_ptr<JsonData_Total> tables) {
    tables_ = tables ? std::move(tables) : std::make_shared<JsonData_Total>();
    _listEquipment = tables_->listEquipmentData;
    _listDropData_Equip = tables_->listDropEquipData;
    _listEquipmentUpgradeCost = tables_->listEquipmentUpgradeCost;
    _listMaterialData = tables_->listMaterialData;
    _listDropData_Mat = tables_->listDropMaterialData;
    _listEquipDismatleData_Class = tables_->listEquipDismantleClassData;
    _listEquipDismatleData_Lv = tables_->listEquipDismantleLvData;
    _listEpicOptionData = tables_->listEquipOptionData;
    _listDroneData = tables_->listDroneData;
}

// [SECTION] lookups

const EquipmentData* EquipmentManager::FindEquipment(const std::string& strNo) const {
    return FindFirst(_listEquipment, [&](const EquipmentData& r) { return r.No == strNo; });
}

const EquipmentData* EquipmentManager::FindEquipment(int32_t iGroup, int32_t iClass) const {
    return FindFirst(_listEquipment,
                     [&](const EquipmentData& r) { return r.Group == iGroup && r.Class == iClass; });
}

std::vector<const DropEquipData*> EquipmentManager::GetDropData_Equip(int32_t iChapter, int32_t iMode) const {
    return FindAll(_listDropData_Equip,
                   [&](const DropEquipData& r) { return r.Chapter_No == iChapter && r.Mode == iMode; });
}

const EquipmentUpgradeCost* EquipmentManager::FindEquipUgradeData(int32_t iLv) const {
    return FindFirst(_listEquipmentUpgradeCost,
                     [&](const EquipmentUpgradeCost& r) { return r.Equipment_Lv == iLv; });
}

const MaterialData* EquipmentManager::FindMaterialData(const std::string& strNo) const {
    return FindFirst(_listMaterialData, [&](const MaterialData& r) { return r.No == strNo; });
}

std::vector<const DropMaterialData*> EquipmentManager::GetDropData_Material(int32_t iChapter,
                                                                            int32_t iMode) const {
    return FindAll(_listDropData_Mat,
                   [&](const DropMaterialData& r) { return r.Chapter_No == iChapter && r.Mode == iMode; });
}

const EquipDismantleClassData* EquipmentManager::GetEquipDismantleData_Class(int32_t iClass) const {
    return FindFirst(_listEquipDismatleData_Class,
                     [&](const EquipDismantleClassData& r) { return r.Equipment_Class == iClass; });
}

const EquipDismantleLvData* EquipmentManager::GetEquipDismantleData_Lv(int32_t iLv) const {
    return FindFirst(_listEquipDismatleData_Lv,
                     [&](const EquipDismantleLvData& r) { return r.Equipment_Lv == iLv; });
}

const DroneData* EquipmentManager::FindDroneData(const std::string& strEquipmentNo) const {
    return FindFirst(_listDroneData, [&](const DroneData& r) { return r.Equipment_No == strEquipmentNo; });
}

// [SECTION] loadout

void EquipmentManager::SetEquipedItem() {
    _listPlayerEquipedItem.clear();
    std::vector<EquipmentDataPtr> rows;
    std::vector<int32_t> levels;

    // Items with the use flag set, in inventory order. Without an account this stays empty, and
    // only the empty weapon slot goes into the loadout.
    std::vector<EquipPtr> equipped;
    if (GameDataManager* account = GameDataManager::_this.get())
        for (const EquipPtr& item : account->GetGameData_Inven_Equip())
            if (item && item->_bUse) equipped.push_back(item);

    const bool hasWeapon = std::any_of(equipped.begin(), equipped.end(), [](const EquipPtr& item) {
        return item->_iEquipPart == static_cast<int32_t>(Equipment::WEAPON);
    });
    if (!hasWeapon) {
        // The empty weapon slot is the table row itself, shared with the table set.
        for (EquipmentData& row : tables_->listEquipmentData) {
            if (row.No != kNoWeaponNo) continue;
            // This pointer shares ownership of the whole table set while pointing at one row, so
            // the row lives as long as the entry. Level 1 means a growth of 0 below, which leaves
            // the shared row's numbers as they are.
            rows.push_back(EquipmentDataPtr(tables_, &row));
            levels.push_back(1);
            break;
        }
        if (rows.empty())
            platform::LogError("EquipmentManager: no equipment row \"{}\" for the empty weapon slot",
                               kNoWeaponNo);
    }
    for (const EquipPtr& item : equipped) {
        const EquipmentData* row = FindEquipment(item->_strNo);
        if (!row) {
            platform::LogError("EquipmentManager: equipped item \"{}\" has no equipment row; left out",
                               item->_strNo);
            continue;
        }
        // A clone, because the growth below is written into the entry and would otherwise pile up
        // in the table with each battle.
        rows.push_back(std::make_shared<EquipmentData>(row->Clone()));
        levels.push_back(item->_iLv);
    }

    _listPlayerEquipedItem = std::move(rows);
    for (std::size_t i = 0; i < _listPlayerEquipedItem.size(); ++i) {
        EquipmentData& entry = *_listPlayerEquipedItem[i];
        // Level 1 is the table's own value, so an attack of 10 with 2 per level becomes 10 + 2 * 4
        // = 18 at level 5. Rows and levels are filled in pairs, so index i fits both.
        const int32_t grow = levels[i] - 1;
        if (entry.Equip_Part == static_cast<int32_t>(Equipment::DRONE)) {
            // A drone's growth goes into a copy of its drone row, by the equipment row's attack
            // step; the loadout entry keeps its base numbers.
            if (const DroneData* drone = FindDroneData(entry.No)) {
                _equipedDroneData = *drone;
                _equipedDroneData.At = _equipedDroneData.At + entry.At_Up * grow;
            }
        } else {
            entry.At = entry.At + entry.At_Up * grow;
            entry.HP = entry.HP + entry.HP_Up * grow;
        }
    }
}

}  // namespace qm
