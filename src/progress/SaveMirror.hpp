#pragma once
// Copies between a save part and its runtime mirror, field by field between fields of the same
// name. Towards the part, lists are emptied and rebuilt from the mirror's entries, so no part
// entry is ever a mirror entry; towards the mirror, lists are replaced by new lists of new entries.
#include "progress/InGameData.hpp"
#include "progress/SaveGameData.hpp"

namespace qm {

// Part from mirror (before the part's JSON is made).
void ChangeSaveData(SaveGameData_Normal& part, const InGameData_Normal& mirror);
void ChangeSaveData(SaveGameData_Energy& part, const InGameData_Energy& mirror);
void ChangeSaveData(SaveGameData_Inven& part, const InGameData_Inven& mirror);
void ChangeSaveData(SaveGameData_Character& part, const InGameData_Character& mirror);
void ChangeSaveData(SaveGameData_UserLevel& part, const InGameData_UserLevel& mirror);
void ChangeSaveData(SaveGameData_TimeReward& part, const InGameData_TimeReward& mirror);

// Mirror from part (at start-up).
void ChangeSaveData(InGameData_Normal& mirror, const SaveGameData_Normal& part);
void ChangeSaveData(InGameData_Energy& mirror, const SaveGameData_Energy& part);
void ChangeSaveData(InGameData_Inven& mirror, const SaveGameData_Inven& part);
void ChangeSaveData(InGameData_Character& mirror, const SaveGameData_Character& part);
void ChangeSaveData(InGameData_UserLevel& mirror, const SaveGameData_UserLevel& part);
void ChangeSaveData(InGameData_TimeReward& mirror, const SaveGameData_TimeReward& part);

}  // namespace qm
