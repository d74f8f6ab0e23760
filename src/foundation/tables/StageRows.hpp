#pragma once
// Table rows: chapters, stages (the rooms of a chapter), spawn sets, placed enemies,
// enemy stats, drop chances, coefficients and the monster log book.
//
// Each row is a plain record whose public fields are the table's columns, in the design sheet's column
// order, read by name from the table text (QM_JSON_RECORD: a missing key keeps the default below).
// int is int32_t, float a 32-bit float, double a 64-bit float, text std::string.
//
// Index: ChapterData, CoeData, StageData, StageWaveData, StageInstantData, StageBossData,
//        StageEnemyMajor, StageEnemyNormal, EnemyStateData_Attack, EnemyData, DropEquipData,
//        DropMaterialData, SlimeBookData.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/tables/TableText.hpp"
#include "platform/io/Json.hpp"

namespace qm {

// `StageData::Stage_Type`.
enum class StageType : int32_t { INSTANT = 1, WAVE = 2, BOSS = 3 };

// listChapterData; key No with Mode.
struct ChapterData {
    int32_t No = 0;  // chapter number (1 upwards); 0 is not offered in the lobby
    std::string Name;
    int32_t Type = 0;
    int32_t MaxStage = 0;  // rooms of the chapter
    float HPChaptCoe = 0;
    float HPStageCoe = 0;
    float AtChaptCoe = 0;
    float AtStageCoe = 0;
    float HealChaptCoe = 0;
    float HealStageCoe = 0;
    int32_t IsOpen = 0;  // 1 = the chapter exists
    std::string BGM;
    int32_t Mode = 0;  // GameDataDefine::GetModeNo value

    std::string GetLocalText_Name() const { return TableText::LocalOr(Name); }
};
QM_JSON_RECORD(ChapterData, No, Name, Type, MaxStage, HPChaptCoe, HPStageCoe, AtChaptCoe, AtStageCoe,
               HealChaptCoe, HealStageCoe, IsOpen, BGM, Mode)

// listCoeData; key No. 1 critical damage, 15 orbit offset, 27 shotgun reload, 34 burst delay.
struct CoeData {
    int32_t No = 0;
    std::string Var;
    float Value = 0;
};
QM_JSON_RECORD(CoeData, No, Var, Value)

// listStageData; key Chapter_No, Stage_No, Mode: one room of a chapter.
struct StageData {
    int32_t Chapter_No = 0;
    int32_t Stage_No = 0;    // from 1
    int32_t Stage_Type = 0;  // StageType
    int32_t Enemy_Set = 0;   // key of the room's spawn rows (by room type)
    int32_t Relic_Exp_Const = 0;
    int32_t Relic_Exp_Coe = 0;
    int32_t NPC = 0;  // 0 = random NPC roll; otherwise NPCType NPC - 1
    int32_t Mode = 0;
};
QM_JSON_RECORD(StageData, Chapter_No, Stage_No, Stage_Type, Enemy_Set, Relic_Exp_Const, Relic_Exp_Coe, NPC,
               Mode)

// listStageWaveData; key Enemy_Set, Wave_No: one wave of a WAVE room.
struct StageWaveData {
    int32_t Enemy_Set = 0;
    int32_t Wave_No = 0;  // from 1
    float Wave_Time = 0;  // seconds until the next wave
    int32_t Gen_Enemy = 0;
};
QM_JSON_RECORD(StageWaveData, Enemy_Set, Wave_No, Wave_Time, Gen_Enemy)

// listStageInstantData; key Enemy_Set: an INSTANT room.
struct StageInstantData {
    int32_t Enemy_Set = 0;
    int32_t Gen_Limit = 0;    // alive at once
    int32_t Enemy_Total = 0;  // spawned in all
};
QM_JSON_RECORD(StageInstantData, Enemy_Set, Gen_Limit, Enemy_Total)

// listStageBossData; key Enemy_Set: a BOSS room.
struct StageBossData {
    int32_t Enemy_Set = 0;
    int32_t Gen_Limit = 0;  // enemies at the start, bosses included
    float Respawn_Delay = 0;
};
QM_JSON_RECORD(StageBossData, Enemy_Set, Gen_Limit, Respawn_Delay)

// listStageEnemyMajor; key Chapter_No, Stage_No, Mode: enemies at fixed places of the spawn order.
struct StageEnemyMajor {
    int32_t Chapter_No = 0;
    int32_t Stage_No = 0;
    int32_t Gen_Order = 0;
    int32_t Monster_No = 0;  // EnemyData::No
    int32_t Locator = 0;     // 1 = a boss
    int32_t Reward_Set = 0;  // BossRewardData set
    int32_t Mode = 0;
};
QM_JSON_RECORD(StageEnemyMajor, Chapter_No, Stage_No, Gen_Order, Monster_No, Locator, Reward_Set, Mode)

// listStageEnemyNormal; key Chapter_No, Stage_No, Mode: the pool of ordinary enemies of a room.
struct StageEnemyNormal {
    int32_t Chapter_No = 0;
    int32_t Stage_No = 0;
    int32_t Enemy_No = 0;
    float Gen_Rate = 0;  // weight in the room's weighted choice
    int32_t Mode = 0;
};
QM_JSON_RECORD(StageEnemyNormal, Chapter_No, Stage_No, Enemy_No, Gen_Rate, Mode)

// One of the three attacks of an enemy row (not a table of its own).
struct EnemyStateData_Attack {
    float _fAttackCoe = 0;
    float _fAttackRange = 0;
    float _fAttackSpeed = 0;
    float _fBulletSpeed = 0;
    float _fBulletRange = 0;
};

// listEnemyData; key No: the stats of one enemy kind.
struct EnemyData {
    int32_t No = 0;  // also the enemy number of the enemy's object template
    std::string Name;
    int32_t Monster_Type = 0;
    int32_t Move_Type = 0;  // 3 = spawned around spawn centre 1
    int32_t HP = 0;
    int32_t At = 0;
    float Knock_Back_Rate = 0;
    float Hold_Time = 0;
    float Move_Distance = 0;
    float Move_Distance_Vari = 0;
    float Move_Speed = 0;
    float Chase_Range = 0;
    float Chase_Speed = 0;
    float Chase_Distance = 0;
    float Chase_Distance_Vari = 0;
    float At_Coe_1 = 0;
    float Attack_Range_1 = 0;
    float Attack_Speed_1 = 0;
    float Bullet_Speed_1 = 0;
    float Bullet_Range_1 = 0;
    float At_Coe_2 = 0;
    float Attack_Range_2 = 0;
    float Attack_Speed_2 = 0;
    float Bullet_Speed_2 = 0;
    float Bullet_Range_2 = 0;
    float At_Coe_3 = 0;
    float Attack_Range_3 = 0;
    float Attack_Speed_3 = 0;
    float Bullet_Speed_3 = 0;
    float Bullet_Range_3 = 0;
    int32_t Coin_Qty = 0;
    float Heal_Chance = 0;
    int32_t Heal_Min = 0;
    int32_t Heal_Max = 0;
    std::string Gen_Sound;
    std::string Death_Sound;
    std::string Attack_Sound_1;
    std::string Attack_Sound_2;
    std::string Attack_Sound_3;
    float Move_Chance = 0;
    int32_t Move_Min = 0;
    int32_t Move_Max = 0;

    // The three attacks from the _1, _2 and _3 columns, built on the first call and kept in the row;
    // later calls return the same list.
    const std::vector<EnemyStateData_Attack>& GetEnemyAttackList() const;
    // A new row with every column copied; the attack list is not copied (the clone builds its own).
    EnemyData Clone() const { return *this; }
    std::string GetLocalText_Name() const { return TableText::LocalOr(Name); }

private:
    // Not a column. Copying a row never copies the cache, so a copy builds its own list.
    struct AttackCache {
        AttackCache() = default;
        AttackCache(const AttackCache&) {}
        AttackCache& operator=(const AttackCache&) { return *this; }
        bool built = false;
        std::vector<EnemyStateData_Attack> list;
    };
    mutable AttackCache _attackList;
};
QM_JSON_RECORD(EnemyData, No, Name, Monster_Type, Move_Type, HP, At, Knock_Back_Rate, Hold_Time,
               Move_Distance, Move_Distance_Vari, Move_Speed, Chase_Range, Chase_Speed, Chase_Distance,
               Chase_Distance_Vari, At_Coe_1, Attack_Range_1, Attack_Speed_1, Bullet_Speed_1, Bullet_Range_1,
               At_Coe_2, Attack_Range_2, Attack_Speed_2, Bullet_Speed_2, Bullet_Range_2, At_Coe_3,
               Attack_Range_3, Attack_Speed_3, Bullet_Speed_3, Bullet_Range_3, Coin_Qty, Heal_Chance,
               Heal_Min, Heal_Max, Gen_Sound, Death_Sound, Attack_Sound_1, Attack_Sound_2, Attack_Sound_3,
               Move_Chance, Move_Min, Move_Max)

// listDropEquipData; key Chapter_No, Mode: equipment a kill may drop in a chapter.
struct DropEquipData {
    int32_t Chapter_No = 0;
    int32_t Index = 0;
    std::string Equip_No;
    double Chance = 0;       // while the chapter is beyond the final cleared chapter
    double ChanceAgain = 0;  // once the chapter has been cleared
    int32_t Mode = 0;
};
QM_JSON_RECORD(DropEquipData, Chapter_No, Index, Equip_No, Chance, ChanceAgain, Mode)

// listDropMaterialData; key Chapter_No, Mode: materials a kill may drop.
struct DropMaterialData {
    int32_t Chapter_No = 0;
    int32_t Index = 0;
    std::string Material_No;
    double Chance = 0;
    double ChanceAgain = 0;
    int32_t Min_Qty = 0;
    int32_t Max_Qty = 0;
    int32_t Mode = 0;
};
QM_JSON_RECORD(DropMaterialData, Chapter_No, Index, Material_No, Chance, ChanceAgain, Min_Qty, Max_Qty, Mode)

// listSlimeBookData; key Monster_No: one entry of the monster log book.
struct SlimeBookData {
    int32_t Monster_No = 0;
    int32_t Order = 0;  // the enemy lookups sort the list by it, ascending
    std::string Name;
    std::string Desc;
    int32_t Reward_Type = 0;
    std::string Reward_No;
    int32_t Reward_Qty = 0;
    int32_t IsOpen = 0;  // 1 = shown

    std::string GetLocalText_Name() const { return TableText::LocalOr(Name); }
    std::string GetLocalText_Desc() const { return TableText::LocalOr(Desc); }
};
QM_JSON_RECORD(SlimeBookData, Monster_No, Order, Name, Desc, Reward_Type, Reward_No, Reward_Qty, IsOpen)

}  // namespace qm
