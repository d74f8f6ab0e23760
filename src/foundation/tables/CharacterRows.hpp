#pragma once
// Table rows: characters with their level stats, talents, level-up costs and skills;
// equipment with its epic options, upgrade costs and dismantle yields; materials; relics; drones;
// account levels.
//
// Each row is a plain record whose public fields are the table's columns, in the design sheet's column
// order, read by name from the table text (QM_JSON_RECORD: a missing key keeps the default below).
// int is int32_t, long int64_t, float a 32-bit float, text std::string. Item numbers are digit texts.
// Copying a row (the copy constructor, or Clone) copies every column.
//
// Index: CharacterData, CharacterStatData, CharacterTalentData, CharacterUpgradeData,
//        CharacterSkillData, EquipmentData, EquipOptionData, EquipmentUpgradeCost,
//        EquipDismantleLvData, EquipDismantleClassData, MaterialData, RelicData, DroneData, UserLvData.
#include <cstdint>
#include <string>

#include "foundation/RelicTemper.hpp"
#include "foundation/tables/TableText.hpp"
#include "platform/io/Json.hpp"

namespace qm {

// listCharacterData; key No: a playable character.
struct CharacterData {
    std::string No;  // "10001" upwards
    std::string Name;
    int32_t HP = 0;  // at level 1
    int32_t At = 0;  // at level 1
    float At_Speed_Rate = 0;
    float DR_Rate = 0;
    float Critical_Chance = 0;
    float Dodge_Chance = 0;
    std::string Desc;
    std::string Unlock_Desc;  // "x" or empty = no unlock condition
    std::string Skill_No;     // CharacterSkillData::No
    int32_t HP_Up = 0;        // per level above 1
    int32_t At_Up = 0;        // per level above 1
    int32_t Default = 0;      // 1 = a new account owns it
    int32_t Order = 0;
    int32_t Is_Buy = 0;
    int32_t Cost_Type = 0;  // 1 gold, 2 cash, 7 not sold
    int32_t Cost_No = 0;
    int32_t Cost_Qty = 0;
    std::string Damage_Sound;
    std::string Death_Sound;
    int32_t Is_Open = 0;  // 1 = in the game

    CharacterData Clone() const { return *this; }
    std::string GetLocalText_Name() const { return TableText::LocalOr(Name); }
    std::string GetLocalText_Desc() const { return TableText::LocalOr(Desc); }
};
QM_JSON_RECORD(CharacterData, No, Name, HP, At, At_Speed_Rate, DR_Rate, Critical_Chance, Dodge_Chance, Desc,
               Unlock_Desc, Skill_No, HP_Up, At_Up, Default, Order, Is_Buy, Cost_Type, Cost_No, Cost_Qty,
               Damage_Sound, Death_Sound, Is_Open)

// listCharacterStatData; key Char, Char_Level: bonuses a character gains at a level.
struct CharacterStatData {
    std::string Char;
    int32_t Char_Level = 0;
    std::string Desc;
    int32_t HP = 0;
    int32_t At = 0;
    float HP_Rate = 0;
    float DR_Rate = 0;
    float At_Rate = 0;
    float At_Speed_Rate = 0;
    float Critical_Chance = 0;
    float Dodge_Chance = 0;
    float Skill_Time_Rate = 0;
    float Skill_At_Rate = 0;
    int32_t Stat_Reward = 0;  // talent points granted at Char_Level

    std::string GetLocalText_Desc() const { return TableText::LocalOr(Desc); }
};
QM_JSON_RECORD(CharacterStatData, Char, Char_Level, Desc, HP, At, HP_Rate, DR_Rate, At_Rate, At_Speed_Rate,
               Critical_Chance, Dodge_Chance, Skill_Time_Rate, Skill_At_Rate, Stat_Reward)

// listCharacterTalentData; key Order: an account-wide talent.
struct CharacterTalentData {
    std::string Name;
    std::string Desc;
    int32_t Max_Lv = 0;
    float Effect_Value = 0;  // per level
    int32_t Order = 0;       // identity; level at talent index Order - 1

    std::string GetLocalText_Name() const { return TableText::LocalOr(Name); }
    std::string GetLocalText_Desc() const { return TableText::LocalOr(Desc); }
};
QM_JSON_RECORD(CharacterTalentData, Name, Desc, Max_Lv, Effect_Value, Order)

// listCharacterUpgradeData; key Char_Level: cost of raising any character from a level.
struct CharacterUpgradeData {
    int32_t Char_Level = 0;
    int32_t Material = 0;  // amount of "43004"
    int32_t Coin = 0;
};
QM_JSON_RECORD(CharacterUpgradeData, Char_Level, Material, Coin)

// listCharacterSkillData; key No: a character skill.
struct CharacterSkillData {
    std::string No;
    float Skill_Charge = 0;  // gauge needed to cast
    int32_t Skill_At = 0;
    std::string Skill_Name;
    std::string Skill_Desc;
    std::string Skill_Sound;

    std::string GetLocalText_SkillName() const { return TableText::LocalOr(Skill_Name); }
    std::string GetLocalText_SkillDesc() const { return TableText::LocalOr(Skill_Desc); }
};
QM_JSON_RECORD(CharacterSkillData, No, Skill_Charge, Skill_At, Skill_Name, Skill_Desc, Skill_Sound)

// listEquipmentData; key No: an equipment item kind.
struct EquipmentData {
    std::string No;  // eight digits; the last two are the class
    std::string Item_Name;
    int32_t Equip_Part = 0;  // Equipment: WEAPON 1, ARMOR 2, HAT 3, RING 4, DRONE 5
    int32_t Group = 0;
    int32_t Class = 0;  // Equipment_Rarity COMMON 1 to MYTH 6
    int32_t Weapon_Type = 0;
    int32_t Max_Lv = 0;
    int32_t HP = 0;
    int32_t HP_Up = 0;
    float HP_Rate = 0;
    int32_t At = 0;
    int32_t At_Up = 0;
    float At_Rate = 0;
    float At_Speed = 0;  // attacks per second (weapons)
    float At_Speed_Rate = 0;
    float DR_Rate = 0;
    float Critical_Chance = 0;
    float Dodge_Chance = 0;
    float Heal_HP_Rate = 0;
    float Projectile_Speed = 0;
    float Projectile_Range = 0;
    float Reaction_Distance = 0;
    float Range = 0;
    std::string Material;  // material number of upgrades and single dismantles
    std::string Item_Desc;
    std::string Option_Desc;
    std::string Weapon_Sound;

    EquipmentData Clone() const { return *this; }
    std::string GetLocalText_ItemName() const { return TableText::LocalOr(Item_Name); }
    std::string GetLocalText_ItemDesc() const { return TableText::LocalOr(Item_Desc); }
    std::string GetLocalText_OptionDesc() const { return TableText::LocalOr(Option_Desc); }
};
QM_JSON_RECORD(EquipmentData, No, Item_Name, Equip_Part, Group, Class, Weapon_Type, Max_Lv, HP, HP_Up,
               HP_Rate, At, At_Up, At_Rate, At_Speed, At_Speed_Rate, DR_Rate, Critical_Chance, Dodge_Chance,
               Heal_HP_Rate, Projectile_Speed, Projectile_Range, Reaction_Distance, Range, Material,
               Item_Desc, Option_Desc, Weapon_Sound)

// listEquipOptionData: epic options of equipment groups.
struct EquipOptionData {
    int32_t Group = 0;
    int32_t Class = 0;  // lowest class at which the option is active
    int32_t Option_Type = 0;
    float Option_Value = 0;
};
QM_JSON_RECORD(EquipOptionData, Group, Class, Option_Type, Option_Value)

// listEquipmentUpgradeCost; key Equipment_Lv.
struct EquipmentUpgradeCost {
    int32_t Equipment_Lv = 0;
    int32_t Material = 0;
    int32_t Coin = 0;
};
QM_JSON_RECORD(EquipmentUpgradeCost, Equipment_Lv, Material, Coin)

// listEquipDismantleLvData; key Equipment_Lv.
struct EquipDismantleLvData {
    int32_t Equipment_Lv = 0;
    int32_t Material = 0;
    int32_t Coin = 0;
};
QM_JSON_RECORD(EquipDismantleLvData, Equipment_Lv, Material, Coin)

// listEquipDismantleClassData; key Equipment_Class.
struct EquipDismantleClassData {
    int32_t Equipment_Class = 0;
    int32_t Material = 0;
    int32_t Coin = 0;
};
QM_JSON_RECORD(EquipDismantleClassData, Equipment_Class, Material, Coin)

// listMaterialData; key No: a material.
struct MaterialData {
    std::string No;  // "42001" to "42005", "43001" to "43004"
    std::string Item_Name;
    std::string Item_Desc;
    int32_t Order = 0;
    int32_t Time_Reward = 0;  // 1 = the idle reward may give it

    std::string GetLocalText_ItemName() const { return TableText::LocalOr(Item_Name); }
    std::string GetLocalText_ItemDesc() const { return TableText::LocalOr(Item_Desc); }
};
QM_JSON_RECORD(MaterialData, No, Item_Name, Item_Desc, Order, Time_Reward)

// listRelicData; key No: a relic kind.
struct RelicData {
    std::string No;  // "101" upwards
    std::string Relic;
    int32_t Type = 0;  // category; 36 = needs an equipped drone
    int32_t Rank = 0;
    // Set by the relic lookups from GameDataDefine::_dicRelic when they are created; a number
    // missing from the dictionary keeps what the table gave (0 when absent).
    RelicTemper Type_enum = static_cast<RelicTemper>(0);
    std::string Desc;
    std::string Accu_Desc;
    int32_t Unlock_Chapter = 0;
    int32_t Own_Limit = 0;

    bool operator==(const RelicData&) const = default;
    std::string GetLocalText_Relic() const { return TableText::LocalOr(Relic); }
    std::string GetLocalText_Desc() const { return TableText::LocalOr(Desc); }
    std::string GetLocalText_AccuDesc() const { return TableText::LocalOr(Accu_Desc); }
};
QM_JSON_RECORD(RelicData, No, Relic, Type, Rank, Type_enum, Desc, Accu_Desc, Unlock_Chapter, Own_Limit)

// listDroneData; key Equipment_No: the fighting values of a drone item.
struct DroneData {
    std::string Equipment_No;
    std::string Name;
    int32_t At = 0;  // at level 1
    float Orbit_Distance = 0;
    float Move_Speed = 0;
    float Chase_Range = 0;  // negative = never
    float Chase_Speed = 0;
    float Chase_Distance = 0;
    float Chase_Distance_Vari = 0;
    float Attack_Range = 0;
    float Attack_Speed = 0;
    float Bullet_Speed = 0;
    float Bullet_Range = 0;
    float Attack_Cooltime = 0;
    float Return_Range = 0;
    std::string Attack_Sound;
};
QM_JSON_RECORD(DroneData, Equipment_No, Name, At, Orbit_Distance, Move_Speed, Chase_Range, Chase_Speed,
               Chase_Distance, Chase_Distance_Vari, Attack_Range, Attack_Speed, Bullet_Speed, Bullet_Range,
               Attack_Cooltime, Return_Range, Attack_Sound)

// listUserLvData: account levels.
struct UserLvData {
    int32_t Level = 0;
    int64_t XP = 0;
    int64_t Exp_Sum = 0;  // experience at which the level is left; 0 on the top level
    int32_t Reward_Jewel = 0;
};
QM_JSON_RECORD(UserLvData, Level, XP, Exp_Sum, Reward_Jewel)

}  // namespace qm
