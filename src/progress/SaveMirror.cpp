/*
 * Converts six save parts to and from the records the running game works on. Plain fields and
 * number lists are assigned directly, while lists of items, materials and characters pass through
 * Rebuild or Build, which pick the entry conversion by overload on the entry type. Nothing here
 * holds state, checks ranges or fills in missing data. A field must appear in both directions: one
 * left out towards the part is not saved, and one left out towards the mirror is not restored.
 */
#include "progress/SaveMirror.hpp"

#include <memory>

namespace qm {

namespace {

// The values are matched by position, not by name. Group, class, level and equip part are all
// int32_t, so swapping two of them would still compile and mix up the saved item.
SaveGameData_Equip_Info ToPart(const InGameData_Equip_Info& e) {
    return {e._strNo, e._iGroup, e._iClass, e._iLv, e._iEquipPart, e._bUse, e._iLeftRight};
}
SaveGameData_Mat_Info ToPart(const InGameData_Mat_Info& e) { return {e._strNo, e._iCount, e._bNew}; }
SaveGameData_Character_Info ToPart(const InGameData_Character_Info& e) { return {e._strNo, e._bUse, e._iLv}; }

// Each call makes a new shared entry, so two conversions of the same part item give two objects
// that change independently.
EquipPtr ToMirror(const SaveGameData_Equip_Info& e) {
    return std::make_shared<InGameData_Equip_Info>(
        InGameData_Equip_Info{e._strNo, e._iGroup, e._iClass, e._iLv, e._iEquipPart, e._bUse, e._iLeftRight});
}
MatPtr ToMirror(const SaveGameData_Mat_Info& e) {
    return std::make_shared<InGameData_Mat_Info>(InGameData_Mat_Info{e._strNo, e._iCount, e._bNew});
}
CharacterPtr ToMirror(const SaveGameData_Character_Info& e) {
    return std::make_shared<InGameData_Character_Info>(InGameData_Character_Info{e._strNo, e._bUse, e._iLv});
}

// A null entry in a mirror list is a caller's fault; it is skipped rather than written.
template <typename PartEntry, typename MirrorPtr>
void Rebuild(std::vector<PartEntry>& out, const std::vector<MirrorPtr>& in) {
    // Clearing first lets the same part be rebuilt before every save without the entries piling
    // up. Three pointers with one null among them give two part entries, in the same order.
    out.clear();
    out.reserve(in.size());
    for (const auto& e : in)
        if (e) out.push_back(ToPart(*e));
}

// MirrorPtr appears only in the return type and cannot be deduced, so callers name it. Part
// entries are values, so there is no null case here.
template <typename MirrorPtr, typename PartEntry>
std::vector<MirrorPtr> Build(const std::vector<PartEntry>& in) {
    std::vector<MirrorPtr> out;
    out.reserve(in.size());
    for (const auto& e : in) out.push_back(ToMirror(e));
    return out;
}

}  // namespace

// The destination comes first in every overload, so the order of the arguments alone decides the
// direction of the copy.
void ChangeSaveData(SaveGameData_Normal& part, const InGameData_Normal& m) {
    part._iGold = m._iGold;
    part._iGold_Purchase = m._iGold_Purchase;
    part._iCash = m._iCash;
    part._iCash_Purchase = m._iCash_Purchase;
}

void ChangeSaveData(SaveGameData_Energy& part, const InGameData_Energy& m) {
    part._iEnergy = m._iEnergy;
    part._strUseEnergyTime = m._strUseEnergyTime;
    part._iPurchaseEnergyAd = m._iPurchaseEnergyAd;
}

void ChangeSaveData(SaveGameData_Inven& part, const InGameData_Inven& m) {
    Rebuild(part._listSaveData_Equip, m._listSaveData_Equip);
    Rebuild(part._listSaveData_Mat, m._listSaveData_Mat);
}

void ChangeSaveData(SaveGameData_Character& part, const InGameData_Character& m) {
    part._iSelectedCharNo = m._iSelectedCharNo;
    Rebuild(part._listChar, m._listChar);
}

void ChangeSaveData(SaveGameData_UserLevel& part, const InGameData_UserLevel& m) {
    part._iUserLv = m._iUserLv;
    part._iUserExp = m._iUserExp;
    part._listCommonStatLv = m._listCommonStatLv;
}

void ChangeSaveData(SaveGameData_TimeReward& part, const InGameData_TimeReward& m) {
    part._iTimeRaward_TimeCount = m._iTimeRaward_TimeCount;
    part._iTimeReward_Gold = m._iTimeReward_Gold;
    part._iTimeReward_Sapphire = m._iTimeReward_Sapphire;
    part._strTimeRewardTime = m._strTimeRewardTime;
    Rebuild(part._listTimeReward_EquipMat, m._listTimeReward_EquipMat);
}

void ChangeSaveData(InGameData_Normal& m, const SaveGameData_Normal& part) {
    m._iGold = part._iGold;
    m._iGold_Purchase = part._iGold_Purchase;
    m._iCash = part._iCash;
    m._iCash_Purchase = part._iCash_Purchase;
}

void ChangeSaveData(InGameData_Energy& m, const SaveGameData_Energy& part) {
    m._iEnergy = part._iEnergy;
    m._strUseEnergyTime = part._strUseEnergyTime;
    m._iPurchaseEnergyAd = part._iPurchaseEnergyAd;
}

// Pointers taken from the earlier lists keep the old entries alive, but changes made through them
// no longer reach the next save.
void ChangeSaveData(InGameData_Inven& m, const SaveGameData_Inven& part) {
    m._listSaveData_Equip = Build<EquipPtr>(part._listSaveData_Equip);
    m._listSaveData_Mat = Build<MatPtr>(part._listSaveData_Mat);
}

void ChangeSaveData(InGameData_Character& m, const SaveGameData_Character& part) {
    m._iSelectedCharNo = part._iSelectedCharNo;
    m._listChar = Build<CharacterPtr>(part._listChar);
}

void ChangeSaveData(InGameData_UserLevel& m, const SaveGameData_UserLevel& part) {
    m._iUserLv = part._iUserLv;
    m._iUserExp = part._iUserExp;
    m._listCommonStatLv = part._listCommonStatLv;
}

void ChangeSaveData(InGameData_TimeReward& m, const SaveGameData_TimeReward& part) {
    m._iTimeRaward_TimeCount = part._iTimeRaward_TimeCount;
    m._iTimeReward_Gold = part._iTimeReward_Gold;
    m._iTimeReward_Sapphire = part._iTimeReward_Sapphire;
    m._strTimeRewardTime = part._strTimeRewardTime;
    m._listTimeReward_EquipMat = Build<MatPtr>(part._listTimeReward_EquipMat);
}

}  // namespace qm
