#pragma once
// The runtime mirrors of six save parts: game code changes these, and a part is refreshed from
// its mirror right before its JSON is made (SaveMirror.hpp). Inventory and character entries are
// shared objects: the inventory screens and the lobby's new-item list hold the very entries of
// the owned lists, and removal is by object.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>


namespace qm {

struct JsonData_Total;

struct InGameData_Equip_Info {
    std::string _strNo;  // eight-digit equipment number
    int32_t _iGroup = 0;
    int32_t _iClass = 0;      // 1 to 6
    int32_t _iLv = 0;         // from 1
    int32_t _iEquipPart = 0;  // 1 weapon .. 5 drone
    bool _bUse = false;
    int32_t _iLeftRight = 0;  // ring side: -1 left, 1 right, 0 otherwise

    // A new unequipped item at level 1 from the equipment row of that number (of the table
    // manager's set, or the set given); null when no row has the number.
    static std::shared_ptr<InGameData_Equip_Info> Create(const std::string& strRewardNo);
    static std::shared_ptr<InGameData_Equip_Info> Create(const std::string& strRewardNo, const JsonData_Total& tables);
};

struct InGameData_Mat_Info {
    std::string _strNo;
    int32_t _iCount = 0;
    bool _bNew = false;

    static std::shared_ptr<InGameData_Mat_Info> Create(const std::string& strNo, int32_t iCount);
};

struct InGameData_Character_Info {
    std::string _strNo;
    bool _bUse = false;
    int32_t _iLv = 0;

    static std::shared_ptr<InGameData_Character_Info> Create(const std::string& strNo);
};

using EquipPtr = std::shared_ptr<InGameData_Equip_Info>;
using MatPtr = std::shared_ptr<InGameData_Mat_Info>;
using CharacterPtr = std::shared_ptr<InGameData_Character_Info>;

struct InGameData_Normal {
    int64_t _iGold = 0;
    int64_t _iGold_Purchase = 0;
    int64_t _iCash = 0;
    int64_t _iCash_Purchase = 0;
};

struct InGameData_Energy {
    int32_t _iEnergy = 0;
    std::string _strUseEnergyTime;  // empty while no regeneration runs
    int32_t _iPurchaseEnergyAd = 0;
};

struct InGameData_Inven {
    std::vector<EquipPtr> _listSaveData_Equip;
    std::vector<MatPtr> _listSaveData_Mat;
};

struct InGameData_Character {
    int32_t _iSelectedCharNo = 0;
    std::vector<CharacterPtr> _listChar;
};

struct InGameData_TimeReward {
    int32_t _iTimeRaward_TimeCount = 0;
    int32_t _iTimeReward_Gold = 0;
    int32_t _iTimeReward_Sapphire = 0;
    std::string _strTimeRewardTime;
    std::vector<MatPtr> _listTimeReward_EquipMat;

    InGameData_TimeReward() = default;
    // The idle reward screen claims from a copy: counters and time copied, the list a new list
    // holding the same entry objects.
    InGameData_TimeReward(const InGameData_TimeReward&) = default;
    InGameData_TimeReward& operator=(const InGameData_TimeReward&) = default;
};

struct InGameData_UserLevel {
    int32_t _iUserLv = 0;
    int64_t _iUserExp = 0;
    std::vector<int32_t> _listCommonStatLv;
};

}  // namespace qm
