/*
 * Builds new equipment, material and character entries as shared objects in their starting state;
 * equipment also takes its group, class and part from a table row.
 */
#include "progress/InGameData.hpp"

#include "foundation/tables/JsonDataManager.hpp"
#include "foundation/tables/JsonData_Total.hpp"

namespace qm {

std::shared_ptr<InGameData_Equip_Info> InGameData_Equip_Info::Create(const std::string& strRewardNo) {
    auto tables = JsonDataManager::CurrentTables();
    return Create(strRewardNo, *tables);
}

std::shared_ptr<InGameData_Equip_Info> InGameData_Equip_Info::Create(const std::string& strRewardNo,
                                                                     const JsonData_Total& tables) {
    // The first row with the number wins, and the fields are copied, so the item does not depend
    // on the table afterwards.
    for (const EquipmentData& row : tables.listEquipmentData) {
        if (row.No != strRewardNo) continue;
        auto item = std::make_shared<InGameData_Equip_Info>();
        item->_strNo = row.No;
        item->_iGroup = row.Group;
        item->_iClass = row.Class;
        item->_iEquipPart = row.Equip_Part;
        item->_iLv = 1;
        item->_bUse = false;
        item->_iLeftRight = 0;
        return item;
    }
    return nullptr;
}

std::shared_ptr<InGameData_Mat_Info> InGameData_Mat_Info::Create(const std::string& strNo, int32_t iCount) {
    // The values are matched to the struct's fields by position, so reordering those fields means
    // changing this line too; true marks the entry as new.
    return std::make_shared<InGameData_Mat_Info>(InGameData_Mat_Info{strNo, iCount, true});
}

std::shared_ptr<InGameData_Character_Info> InGameData_Character_Info::Create(const std::string& strNo) {
    return std::make_shared<InGameData_Character_Info>(InGameData_Character_Info{strNo, false, 1});
}

}  // namespace qm
