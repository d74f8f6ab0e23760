#pragma once
// The names of every saved record and the tutorial steps that index the progress part's tutorial
// list. The languages of the settings file are the texts' own (Language_Type).
#include <cstdint>

#include "foundation/localization/Language_Type.hpp"

namespace qm {

// Values 0 to 9 are the server parts, 10 to 13 the device files; the values are the part numbers
// the server stores, so they never change.
enum class SaveDataType : int32_t {
    NORMAL = 0,
    ENERGY = 1,
    INVEN = 2,
    CHARACTER = 3,
    PROGRESS = 4,
    ACHIEVEMENT = 5,
    USER_LEVEL = 6,
    TIME_REWARD = 7,
    QUEST_SEASON = 8,
    PURCHASE = 9,
    LOCAL_BATTLE = 10,
    LOCAL_SETTINGS = 11,
    LOCAL_ETC = 12,
    LOCAL_APPDATA = 13,
    END = 14,
};

inline constexpr int kServerPartCount = 10;

constexpr bool IsServerPart(SaveDataType t) {
    return static_cast<int32_t>(t) >= 0 && static_cast<int32_t>(t) < kServerPartCount;
}

// Entry t - 1 of the progress part's tutorial list belongs to type t.
enum class TUTORIAL_TYPE : int32_t {
    InGame_Move = 1,
    InGame_Attack = 2,
    InGame_Skill = 3,
    InGame_Relic = 4,
    InGame_RelicSelect = 5,
    InGame_Portal = 6,
    GameStartBtn = 7,
    Inven = 8,
    Forge = 9,
    Character = 10,
    Character_LvUp = 11,
    Season = 12,
    Telant_Unlock = 13,
    Telant = 14,
    NPC_Tomb = 15,
    NPC_Devil = 16,
    NPC_Store = 17,
    ShopBox_Normal = 18,
    ShopBox_SpecialBox = 19,
    NPC_Doctor = 20,
    InGame_Skill_Fire = 21,
    TimeAttack_Unlock = 22,
    Hell_Unlock = 23,
    DailyDungeon_Unlock = 24,
    END = 25,
};

}  // namespace qm
