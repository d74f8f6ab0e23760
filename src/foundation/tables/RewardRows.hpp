#pragma once
// Table rows: relic offers, NPC offers and chances, shop, package tabs, quests and
// rewards over time, tutorial texts, push texts, error codes, text tables, the sound table; and the
// server configuration row ConfigData (not a table row, but specified with them).
//
// Each row is a plain record whose public fields are the table's columns, in the design sheet's column
// order, read by name from the table text (QM_JSON_RECORD: a missing key keeps the default below).
// int is int32_t, long int64_t, float a 32-bit float, text std::string.
// Reward_Type / Reward_No / Reward_Qty are a reward in the codes of RewardListData; Chance is a
// weight; Relic_Type 36 marks a relic that needs an equipped drone.
//
// Index: [relic offers] RelicRewardData, StartRewardData, BossRewardData, TimeAttackAndDailyRelicData
//        [NPC offers] StoreRewardData, DevilRewardData, TombRewardData, DoctorRewardData,
//                     ADRewardData, NPCChanceData, ADChanceData
//        [shop] ShopProductData, ShopProductRewardData, ShopBoxData, ShopBoxRewardData,
//               ShopRandomRewardData, PopupShopRewardData (+ four record types without a table)
//        [quests] AchievementData, AchievementRewardData, SeasonData, SeasonRewardData,
//                 TimeRewardData, TimeAttackGradeData, TimeAttackRewardData, DailyDungeonRewardData
//        [texts] TutorialData, PushData, ErrorCodeData, LocalizingData, SoundData
//        [server] ConfigDataType, ConfigData
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/tables/TableText.hpp"
#include "platform/core/DateTime.hpp"
#include "platform/io/Json.hpp"

namespace qm {

// ---------------------------------------------------------------------------------------------
// [SECTION] Relic offers in a run
// ---------------------------------------------------------------------------------------------

// listRelicRewardData: candidates of the relic experience bar.
struct RelicRewardData {
    int32_t Chapter_No = 0;
    int32_t Room_Group = 0;
    int32_t Unlock_Chapter = 0;
    std::string Relic_No;
    float Chance = 0;
    int32_t Own_Limit = 0;
    int32_t Relic_Type = 0;
};
QM_JSON_RECORD(RelicRewardData, Chapter_No, Room_Group, Unlock_Chapter, Relic_No, Chance, Own_Limit,
               Relic_Type)

// listStartRewardData: run-start offers. Reward_Group 1 = a relic (Reward_No is its number), 2 and 3
// item rewards.
struct StartRewardData {
    int32_t Reward_Set = 0;
    int32_t Reward_Group = 0;
    int32_t Reward_Type = 0;
    int32_t Reward_No = 0;
    int32_t Reward_Qty = 0;
    int32_t Unlock_Chapter = 0;
    float Chance = 0;
    int32_t Own_Limit = 0;
    int32_t Relic_Type = 0;
};
QM_JSON_RECORD(StartRewardData, Reward_Set, Reward_Group, Reward_Type, Reward_No, Reward_Qty, Unlock_Chapter,
               Chance, Own_Limit, Relic_Type)

// listBossRewardData: offers for the death of a boss or special enemy.
struct BossRewardData {
    int32_t Reward_Set = 0;    // StageEnemyMajor::Reward_Set
    int32_t Reward_Group = 0;  // 1 = a relic row
    int32_t Reward_Type = 0;
    int32_t Unlock_Chapter = 0;
    std::string Reward_No;
    int32_t Reward_Qty = 0;
    float Chance = 0;
    int32_t Own_Limit = 0;
};
QM_JSON_RECORD(BossRewardData, Reward_Set, Reward_Group, Reward_Type, Unlock_Chapter, Reward_No, Reward_Qty,
               Chance, Own_Limit)

// listTimeAttackRelicData and listDailyDungeonRelicData: challenge start offers.
struct TimeAttackAndDailyRelicData {
    int32_t Mode = 0;        // daily dungeons: 4 gold, 5 material, 6 equipment
    int32_t Chapter_No = 0;  // difficulty level
    std::string Relic_No;
    int32_t Relic_Type = 0;
    int32_t Unlock_Chapter = 0;
    float Chance = 0;
    int32_t Own_Limit = 0;
};
QM_JSON_RECORD(TimeAttackAndDailyRelicData, Mode, Chapter_No, Relic_No, Relic_Type, Unlock_Chapter, Chance,
               Own_Limit)

// ---------------------------------------------------------------------------------------------
// [SECTION] NPC offers
// ---------------------------------------------------------------------------------------------

// listStoreRewardData: the store's wares.
struct StoreRewardData {
    int32_t Chapter_No = 0;
    int32_t index = 0;
    float Chance = 0;
    int32_t Reward_Type = 0;  // 41 equipment, 42 material
    std::string Reward_No;
    int32_t Reward_Qty = 0;
    int32_t Cost_Type = 0;  // 10 gold, 20 cash
    int32_t Cost_No = 0;
    int32_t Cost_Qty = 0;
};
QM_JSON_RECORD(StoreRewardData, Chapter_No, index, Chance, Reward_Type, Reward_No, Reward_Qty, Cost_Type,
               Cost_No, Cost_Qty)

// listDevilRewardData: the devil offers relic A or relic B.
struct DevilRewardData {
    int32_t Index = 0;
    float Chance = 0;
    int32_t Cost_Type = 0;
    float Cost_Rate = 0;
    int32_t Unlock_Chapter = 0;
    std::string Reward_Relic_A;
    int32_t Relic_A_Own_Limit = 0;
    std::string Reward_Relic_B;
    int32_t Relic_B_Own_Limit = 0;
    int32_t Relic_Type_A = 0;
    int32_t Relic_Type_B = 0;
};
QM_JSON_RECORD(DevilRewardData, Index, Chance, Cost_Type, Cost_Rate, Unlock_Chapter, Reward_Relic_A,
               Relic_A_Own_Limit, Reward_Relic_B, Relic_B_Own_Limit, Relic_Type_A, Relic_Type_B)

// listTombRewardData: the tomb raider's relic.
struct TombRewardData {
    int32_t Index = 0;
    float Chance = 0;
    int32_t Unlock_Chapter = 0;
    std::string Reward_Relic;
    int32_t Own_Limit = 0;
    int32_t Relic_Type = 0;
    int32_t Reward_Qty = 0;  // upper bound of the offered count (1 to Reward_Qty)
};
QM_JSON_RECORD(TombRewardData, Index, Chance, Unlock_Chapter, Reward_Relic, Own_Limit, Relic_Type, Reward_Qty)

// listDoctorRewardData: the doctor's relic.
struct DoctorRewardData {
    std::string Relic_No;
    int32_t Relic_Type = 0;
    float Chance = 0;
    int32_t Unlock_Chapter = 0;
    int32_t Own_Limit = 0;
};
QM_JSON_RECORD(DoctorRewardData, Relic_No, Relic_Type, Chance, Unlock_Chapter, Own_Limit)

// listADRewardData: the relic offered for watching an ad.
struct ADRewardData {
    int32_t In_Room_Index = 0;
    std::string Relic_No;
    int32_t Unlock_Chapter = 0;
    float Chance = 0;
    int32_t Own_Limit = 0;
    int32_t Relic_Type = 0;
};
QM_JSON_RECORD(ADRewardData, In_Room_Index, Relic_No, Unlock_Chapter, Chance, Own_Limit, Relic_Type)

// listNPCChanceData: the rows of one mode and chapter, in table order, are the store, the devil,
// the tomb raider and the doctor; 1 - (sum of their Chance) is the weight of no NPC.
struct NPCChanceData {
    int32_t Mode = 0;
    int32_t Chapter = 0;
    int32_t NPC = 0;
    float Chance = 0;
};
QM_JSON_RECORD(NPCChanceData, Mode, Chapter, NPC, Chance)

// listADChanceData: chance that the ad relic offer is shown (first row of the mode and chapter).
struct ADChanceData {
    int32_t Mode = 0;
    int32_t Chapter = 0;
    float Chance = 0;
};
QM_JSON_RECORD(ADChanceData, Mode, Chapter, Chance)

// ---------------------------------------------------------------------------------------------
// [SECTION] Shop
// ---------------------------------------------------------------------------------------------

// listShopProductData; key Product_No.
struct ShopProductData {
    std::string Product_No;
    std::string Name;
    int32_t Buy_Limit = 0;  // 1 = can be bought once
    float Time_Limit = 0;   // hours on sale from the recorded start; 0 or less = no limit
    int32_t Reward_Count = 0;
    int32_t Cost_Type = 0;  // 10 gold, 20 cash, 81 watch an ad, 99 free bonus of the first package
    int32_t Cost_No = 0;
    int32_t Cost_Qty = 0;

    std::string GetLocalText_Name() const { return TableText::LocalOr(Name); }
};
QM_JSON_RECORD(ShopProductData, Product_No, Name, Buy_Limit, Time_Limit, Reward_Count, Cost_Type, Cost_No,
               Cost_Qty)

// listShopProductRewardData: per reward slot (Product_No, Index) the row of the highest Lv not above
// the account level applies.
struct ShopProductRewardData {
    std::string Product_No;
    int32_t Index = 0;
    int32_t Lv = 0;
    int32_t Reward_Type = 0;
    std::string Reward_No;
    int32_t Reward_Qty = 0;
};
QM_JSON_RECORD(ShopProductRewardData, Product_No, Index, Lv, Reward_Type, Reward_No, Reward_Qty)

// listShopBoxData; key Chest_No: an equipment box (61001 normal, 61002 special).
struct ShopBoxData {
    int32_t Chest_No = 0;
    int32_t Is_Item = 0;  // 1 = can be opened with a key item
    int32_t Item_No = 0;
    int32_t Item_Qty = 0;
    int32_t One_Cost_Type = 0;
    int32_t One_Cost_No = 0;
    int32_t One_Cost_Qty = 0;
    int32_t One_More_Cost_Type = 0;
    int32_t One_More_Cost_No = 0;
    int32_t One_More_Cost_Qty = 0;
    int32_t Ten_Cost_Type = 0;
    int32_t Ten_Cost_No = 0;
    int32_t Ten_Cost_Qty = 0;
    int32_t Ten_More_Cost_Type = 0;
    int32_t Ten_More_Cost_No = 0;
    int32_t Ten_More_Cost_Qty = 0;
};
QM_JSON_RECORD(ShopBoxData, Chest_No, Is_Item, Item_No, Item_Qty, One_Cost_Type, One_Cost_No, One_Cost_Qty,
               One_More_Cost_Type, One_More_Cost_No, One_More_Cost_Qty, Ten_Cost_Type, Ten_Cost_No,
               Ten_Cost_Qty, Ten_More_Cost_Type, Ten_More_Cost_No, Ten_More_Cost_Qty)

// listShopBoxRewardData.
struct ShopBoxRewardData {
    int32_t Chest_No = 0;
    int32_t Index = 0;
    float Rate = 0;  // weight in the box's roll
    int32_t Reward_Type = 0;
    std::string Reward_No;
    int32_t Reward_Qty = 0;
};
QM_JSON_RECORD(ShopBoxRewardData, Chest_No, Index, Rate, Reward_Type, Reward_No, Reward_Qty)

// listShopRandomRewardData: the concrete items of a random reward (by Random_Reward_No).
struct ShopRandomRewardData {
    std::string Random_Reward_No;
    int32_t Index = 0;
    float Rate = 0;  // weight
    int32_t Reward_Type = 0;
    std::string Reward_No;
};
QM_JSON_RECORD(ShopRandomRewardData, Random_Reward_No, Index, Rate, Reward_Type, Reward_No)

// listPopupShopDailyData, listPopupShopLimitData, listPopupShopWeeklyData, listPopupShopFirstData:
// the four tabs of the package shop.
struct PopupShopRewardData {
    std::string Product_No;  // a ShopProductData number
    int32_t Group = 0;       // which rows are shown now (by tab)
    int32_t Order = 0;
};
QM_JSON_RECORD(PopupShopRewardData, Product_No, Group, Order)

// Record types with the columns of PopupShopRewardData that no table uses.
struct PopupShopDailyData : PopupShopRewardData {};
struct PopupShopLimitData : PopupShopRewardData {};
struct PopupShopWeeklyData : PopupShopRewardData {};
struct PopupShopFirstData : PopupShopRewardData {};

// ---------------------------------------------------------------------------------------------
// [SECTION] Quests and rewards over time
// ---------------------------------------------------------------------------------------------

// listAchievementData; key No.
struct AchievementData {
    int32_t No = 0;
    std::string Icon_Text_1;
    std::string Icon_Text_2;
    std::string Desc;
    int32_t Type = 0;  // goal kind, icon "icon_ac_{0}"
    int32_t Chap = 0;
    int32_t Goal = 0;
    int32_t Order = 0;
    int32_t Category = 0;  // tab 1 to 3
    int32_t Is_Open = 0;   // 1 = listed

    std::string GetLocalText_Desc() const { return TableText::LocalOr(Desc); }
};
QM_JSON_RECORD(AchievementData, No, Icon_Text_1, Icon_Text_2, Desc, Type, Chap, Goal, Order, Category,
               Is_Open)

// listAchievementRewardData.
struct AchievementRewardData {
    int32_t Achievement_No = 0;
    int32_t Index = 0;
    int32_t Reward_Type = 0;
    std::string Reward_No;
    int32_t Reward_Qty = 0;
};
QM_JSON_RECORD(AchievementRewardData, Achievement_No, Index, Reward_Type, Reward_No, Reward_Qty)

// listSeasonData.
struct SeasonData {
    int32_t Group = 0;
    int32_t Type = 0;  // 1 kills of every kind, 2 boss kills
    int32_t Tier = 0;
    int32_t Goal = 0;
};
QM_JSON_RECORD(SeasonData, Group, Type, Tier, Goal)

// listSeasonRewardData.
struct SeasonRewardData {
    int32_t Group = 0;
    int32_t Tier = 0;
    int32_t Pass_Type = 0;  // 0 first track, 1 second track
    int32_t Reward_Type = 0;
    std::string Reward_No;
    int32_t Reward_Qty = 0;
};
QM_JSON_RECORD(SeasonRewardData, Group, Tier, Pass_Type, Reward_Type, Reward_No, Reward_Qty)

// listTimeRewardData; key Lv: idle reward per minute.
struct TimeRewardData {
    int32_t Lv = 0;
    int32_t Coin_Qty = 0;
    float Coin_Chance = 0;
    int32_t Material_Qty = 0;
    float Material_Chance = 0;
    int32_t Saphire_Qty = 0;
    float Saphire_Chance = 0;
};
QM_JSON_RECORD(TimeRewardData, Lv, Coin_Qty, Coin_Chance, Material_Qty, Material_Chance, Saphire_Qty,
               Saphire_Chance)

// listTimeAttackGradeData.
struct TimeAttackGradeData {
    int32_t Chapter_No = 0;  // difficulty level
    int32_t Stage_No = 0;
    int32_t Grade = 0;
    int32_t Time = 0;  // seconds: a clear faster than Time earns at least this grade
};
QM_JSON_RECORD(TimeAttackGradeData, Chapter_No, Stage_No, Grade, Time)

// listTimeAttackRewardData.
struct TimeAttackRewardData {
    int32_t Chapter_No = 0;
    int32_t Stage_No = 0;
    int32_t grade = 0;
    int32_t index = 0;
    int32_t Reward_Type = 0;
    std::string Reward_No;
    int32_t Reward_Qty = 0;
};
QM_JSON_RECORD(TimeAttackRewardData, Chapter_No, Stage_No, grade, index, Reward_Type, Reward_No, Reward_Qty)

// listDailyDungeonRewardData.
struct DailyDungeonRewardData {
    int32_t Mode = 0;      // 4 gold, 5 material, 6 equipment
    int32_t Stage_No = 0;  // difficulty level
    int32_t index = 0;
    int32_t Reward_Type = 0;
    std::string Reward_No;
    int32_t Reward_Qty = 0;
};
QM_JSON_RECORD(DailyDungeonRewardData, Mode, Stage_No, index, Reward_Type, Reward_No, Reward_Qty)

// ---------------------------------------------------------------------------------------------
// [SECTION] Texts and messages
// ---------------------------------------------------------------------------------------------

// listTutorialData; key No.
struct TutorialData {
    int32_t No = 0;                 // TUTORIAL_TYPE 1 to 24
    std::vector<std::string> Desc;  // text keys of its lines, in order

    // Every key looked up; Desc unchanged when any one key yields the empty text.
    std::vector<std::string> GetLocalText_Desc() const { return TableText::LocalOrAll(Desc); }
};
QM_JSON_RECORD(TutorialData, No, Desc)

// listPushData.
struct PushData {
    int64_t Seconds = 0;
    std::string Title;
    std::string Text;
    int32_t No = 0;  // 1 = the energy-full notification

    std::string GetLocalText_Title() const { return TableText::LocalOr(Title); }
    std::string GetLocalText_Text() const { return TableText::LocalOr(Text); }
};
QM_JSON_RECORD(PushData, Seconds, Title, Text, No)

// listErrorCodeData; key Code.
struct ErrorCodeData {
    std::string Name;
    std::string Code;  // "x" = the retry-or-quit row
    std::string Comment;
    std::string Output_Type;
    std::string Error_Desc;
    std::string Button_1;
    std::string Button_2;

    std::string GetLocalText_Name() const { return TableText::LocalOr(Name); }
    std::string GetLocalText_Error_Desc() const { return TableText::LocalOr(Error_Desc); }
};
QM_JSON_RECORD(ErrorCodeData, Name, Code, Comment, Output_Type, Error_Desc, Button_1, Button_2)

// listLocalizingData, listLocalizingData_JsonFile, listLocalizingData_Scene; key Key.
struct LocalizingData {
    std::string Key;
    std::string ko;
    std::string jp;
    std::string en;
    std::string ch_simp;
    std::string ch_trad;
};
QM_JSON_RECORD(LocalizingData, Key, ko, jp, en, ch_simp, ch_trad)

// listSoundData: parsed, read by nothing.
struct SoundData {
    int32_t type = 0;
    std::string name;
    float volume = 0;
    int32_t loop = 0;
};
QM_JSON_RECORD(SoundData, type, name, volume, loop)

// ---------------------------------------------------------------------------------------------
// [SECTION] Server configuration (not a table; received with the login and configuration replies)
// ---------------------------------------------------------------------------------------------

enum class ConfigDataType : int32_t {
    NONE = 0,
    DAILY_PACK = 1,
    WEEKLY_PACK = 2,
    LIMIT_PACK = 3,
    SEASON_PACK = 4,
    COIN_BOOST = 5,
    MAT_BOOST = 6,
    EQUIP_BOOST = 7,
    EXP_BOOST = 8,
    REVIEW = 9,
    COUPON = 10,
    TIME_ATTACK = 11,
    DAILY_DUNGEON = 12,
    END = 13,
};

// One configuration row. It counts only while the game's now lies within [start, end) (the save
// store's lookup applies the period). The reply fields are "type", "value1", "value2",
// "start", "end"; reading the reply is the save store's.
struct ConfigData {
    int32_t _iType = 0;  // ConfigDataType
    std::string _strValue1;
    std::string _strValue2;
    std::string _strStartTime;  // date-time text
    std::string _strEndTime;

    // The two texts read with the general date-time parser; an unreadable text reads as the
    // earliest date-time (so a row with an unreadable end is never within its period).
    platform::DateTime StartTime() const {
        return platform::DateTime::Parse(_strStartTime).value_or(platform::DateTime());
    }
    platform::DateTime EndTime() const {
        return platform::DateTime::Parse(_strEndTime).value_or(platform::DateTime());
    }
};

}  // namespace qm
