// The table lookups, on small table sets built here. The managers are
// used as plain objects (Init with a set); JsonDataManagerTests covers their creation in a World.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/core/GameState.hpp"
#include "foundation/lookups/EnemyDataManager.hpp"
#include "foundation/lookups/LookupContext.hpp"
#include "foundation/lookups/ModeDataManager.hpp"
#include "foundation/lookups/NpcDataManager.hpp"
#include "foundation/lookups/PlayerDataManager.hpp"
#include "foundation/lookups/QuestDataManager.hpp"
#include "foundation/lookups/RelicDataManager.hpp"
#include "foundation/lookups/RelicValueAsset.hpp"
#include "foundation/lookups/ShopDataManager.hpp"
#include "foundation/lookups/StageDataManager.hpp"
#include "foundation/tables/JsonData_Total.hpp"
#include "platform/core/World.hpp"

using namespace qm;

namespace {

// Shared ownership lets a test keep the set and look at its tables after a manager has sorted or
// rewritten them. Managers also hand out pointers to rows inside these vectors, so the tables are
// filled before Init and not resized afterwards.
std::shared_ptr<JsonData_Total> NewSet() {
    return std::make_shared<JsonData_Total>();
}

// Tests that install lookup hooks: the hooks go with the test's World.
class HookTest : public ::testing::Test {
protected:
    // world is a member and is built before this body runs, so it can be attached here. Tests
    // using this fixture install their hooks afterwards and need no cleanup of their own.
    HookTest() { GameState::Attach(world); }
    platform::World world;
};

// Copies the rows behind a list of row pointers. A null entry would be dereferenced, so the list
// must hold found rows only.
template <typename Row>
std::vector<Row> Values(const std::vector<const Row*>& rows) {
    std::vector<Row> out;
    for (const Row* r : rows) out.push_back(*r);
    return out;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] characters
// ---------------------------------------------------------------------------------------------

CharacterData Character(std::string no, int order, int open, int hp = 100, int hpUp = 5, int at = 10,
                        int atUp = 2) {
    // The defaults are the base of the worked numbers further down: HP 100 with 5 more per level,
    // At 10 with 2 more per level.
    CharacterData c;
    c.No = std::move(no);
    c.Order = order;
    c.Is_Open = open;
    c.HP = hp;
    c.HP_Up = hpUp;
    c.At = at;
    c.At_Up = atUp;
    return c;
}

CharacterStatData Stat(std::string no, int level, int hp, float hpRate) {
    // Sets the HP columns only, so in the expected values At grows by At_Up per level and by
    // nothing else.
    CharacterStatData s;
    s.Char = std::move(no);
    s.Char_Level = level;
    s.HP = hp;
    s.HP_Rate = hpRate;
    return s;
}

std::shared_ptr<JsonData_Total> CharacterSet() {
    auto set = NewSet();
    // The rows are out of order on purpose. 10009 has Is_Open 0 and the lowest Order, so it is
    // absent from the normal list but comes first once closed characters are offered too.
    set->listCharacterData = {Character("10003", 3, 1), Character("10001", 1, 1), Character("10009", 0, 0),
                              Character("10002", 2, 1)};
    // A row of another character sits between those of 10001. The level 6 row is very large, so
    // adding it by mistake to a level 5 sum would be obvious.
    set->listCharacterStatData = {Stat("10001", 2, 10, 0.1f), Stat("10002", 2, 50, 0.5f),
                                  Stat("10001", 5, 10, 0.1f), Stat("10001", 6, 1000, 1.0f)};
    set->listCharacterUpgradeData = {{1, 5, 100}, {2, 8, 200}};
    set->listCharacterTalentData.resize(2);
    set->listCharacterTalentData[0].Order = 1;
    set->listCharacterTalentData[1].Order = 2;
    set->listCharacterSkillData.resize(1);
    set->listCharacterSkillData[0].No = "20001";
    return set;
}

// Init filters by Is_Open and sorts by Order, so the table order 10003, 10001, 10002 comes out as
// 10001, 10002, 10003. Finding by number goes through the same filter, which is why 10009 is not
// found although the table has it.
TEST(PlayerDataManagerLookups, OffersOpenCharactersByOrderAndFindsByExactNumber) {
    PlayerDataManager m;
    m.Init(CharacterSet());
    std::vector<std::string> order;
    for (const auto* c : m.GetPlayerNormalDataList()) order.push_back(c->No);
    EXPECT_EQ(order, (std::vector<std::string>{"10001", "10002", "10003"}));
    EXPECT_NE(m.FindPlayerNormalData("10002"), nullptr);
    EXPECT_EQ(m.FindPlayerNormalData("10009"), nullptr) << "Is_Open 0";
    EXPECT_EQ(m.FindPlayerNormalData("1000"), nullptr);
    EXPECT_EQ(m.FindPlayerNormalData("010001"), nullptr) << "exact text comparison";
}

TEST(PlayerDataManagerLookups, AppReviewOffersEveryCharacterSortedInTheTableSet) {
    auto set = CharacterSet();
    PlayerDataManager m;
    m.Init(set);
    // Called after Init, this replaces the filtered list with all four characters. The sort is
    // done in the shared table itself, so other readers of the set see the new order as well.
    m.Init_AppReview();
    ASSERT_NE(m.FindPlayerNormalData("10009"), nullptr);
    EXPECT_EQ(m.GetPlayerNormalDataList().size(), 4u);
    std::vector<std::string> tableOrder;
    for (const auto& c : set->listCharacterData) tableOrder.push_back(c.No);
    EXPECT_EQ(tableOrder, (std::vector<std::string>{"10009", "10001", "10002", "10003"}));
}

TEST(PlayerDataManagerLookups, UpgradeLevelZeroOrLessIsLevelOne) {
    PlayerDataManager m;
    m.Init(CharacterSet());
    struct Case {
        int level;
        int expected;  // Char_Level of the row, 0 for none
    } cases[] = {{-3, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 0}};
    // Levels below 1 are raised to 1, but nothing is lowered to the last row: level 3 is past the
    // two rows of the table and gives null, shown here as 0.
    for (const auto& c : cases) {
        const auto* row = m.FindPlayerUpgradeData(c.level);
        EXPECT_EQ(row ? row->Char_Level : 0, c.expected) << c.level;
    }
}

TEST(PlayerDataManagerLookups, StatRowsOfACharacterUpToALevelInTableOrder) {
    PlayerDataManager m;
    m.Init(CharacterSet());
    EXPECT_EQ(m.FindPlayerStatData("10001").size(), 3u);
    // The limit is inclusive: of the rows at levels 2, 5 and 6, a limit of 5 keeps the first two.
    // Without a limit all three come back.
    auto upTo5 = m.FindPlayerStatData("10001", 5);
    ASSERT_EQ(upTo5.size(), 2u);
    EXPECT_EQ(upTo5[0]->Char_Level, 2);
    EXPECT_EQ(upTo5[1]->Char_Level, 5);
    EXPECT_TRUE(m.FindPlayerStatData("10001", 1).empty());
    EXPECT_NE(m.FindPlayerCommonStatData(2), nullptr);
    EXPECT_EQ(m.FindPlayerCommonStatData(3), nullptr);
    EXPECT_NE(m.FindSkillData("20001"), nullptr);
    EXPECT_EQ(m.FindSkillData("2000"), nullptr);
}

// The level stats are (1 + sum of HP_Rate) x (HP + HP_Up x (level - 1) + sum of stat HP), cut to a
// whole number. The sums run over the character's stat rows up to the level.
TEST(PlayerDataManagerLookups, CharacterInUseGetsItsLevelStats) {
    PlayerDataManager m;
    m.Init(CharacterSet());
    struct Case {
        std::string no;
        int level;
        int hp, at;
    } cases[] = {
        {"10003", 1, 100, 10},  // level 1, no stat rows: the table values times 1
        {"10001", 1, 100, 10},  // stat rows start at level 2
        // level 5, rows at 2 and 5 (HP +10, HP_Rate 0.1 each): trunc(1.2 x (100 + 5 x 4 + 20)) = 168
        {"10001", 5, 168, 18},
        {"10002", 2, static_cast<int>(1.5f * 155.0f), 12},
    };
    for (const auto& c : cases) {
        m.SetPlayerNormalData(c.no, c.level);
        ASSERT_NE(m.GetPlayerNormalData(), nullptr);
        EXPECT_EQ(m.GetPlayerNormalData()->No, c.no);
        EXPECT_EQ(m.GetPlayerNormalData()->HP, c.hp) << c.no << " level " << c.level;
        EXPECT_EQ(m.GetPlayerNormalData()->At, c.at) << c.no << " level " << c.level;
    }
    // The character in use is a copy with the level stats worked in. Writing them to the row would
    // raise them again on the next call.
    EXPECT_EQ(m.FindPlayerNormalData("10001")->HP, 100) << "the table row is not changed";
}

// Without a level argument the level comes from the saved character the hook reports. Level 5 of
// 10001 gives the same 168 HP as when the level is passed directly.
TEST_F(HookTest, CharacterInUseComesFromTheSavedCharacterMarkedInUse) {
    PlayerDataManager m;
    m.Init(CharacterSet());
    m.SetPlayerNormalData("10001");
    EXPECT_EQ(m.GetPlayerNormalData(), nullptr) << "no saved character in use: nothing is set";
    LookupContext::_getCharacterInUse = [] { return LookupContext::CharacterInUse{"10001", 5}; };
    m.SetPlayerNormalData("10001");
    ASSERT_NE(m.GetPlayerNormalData(), nullptr);
    EXPECT_EQ(m.GetPlayerNormalData()->HP, 168);
    // No table row has this number, so the character set before stays in use instead of being
    // cleared.
    m.SetPlayerNormalData("10404");
    EXPECT_EQ(m.GetPlayerNormalData()->No, "10001") << "an unknown number changes nothing";
    CharacterData given = Character("10007", 0, 0, 1, 1);
    // The overload taking a row needs neither the table nor the hook: the number is unknown to the
    // set and Is_Open is 0, yet the row is accepted and no level stats are added.
    m.SetPlayerNormalData(given);
    EXPECT_EQ(m.GetPlayerNormalData()->HP, 1) << "a given row is stored unchanged";
}

// ---------------------------------------------------------------------------------------------
// [SECTION] stages, challenges, enemies
// ---------------------------------------------------------------------------------------------

StageEnemyMajor Major(int chapter, int room, int order, int monster, int locator, int mode) {
    // The field between locator and mode is fixed at 0, as these tests do not look at it.
    return {chapter, room, order, monster, locator, 0, mode};
}

TEST(StageDataManagerLookups, RoomsSpawnSetsAndPlacedEnemiesByChapterRoomAndMode) {
    auto set = NewSet();
    // The last row repeats chapter 1, room 1 and mode 1 of the first with another Enemy_Set, to
    // show which of two matching rows a single lookup returns.
    set->listStageData = {{1, 1, 1, 11, 0, 0, 0, 1},
                          {1, 2, 3, 12, 0, 0, 0, 1},
                          {1, 1, 2, 21, 0, 0, 0, 2},
                          {1, 1, 1, 99, 0, 0, 0, 1}};
    set->listStageWaveData = {{5, 1, 10, 3}, {5, 2, 0, 4}, {6, 1, 8, 2}};
    set->listStageInstantData = {{11, 3, 10}};
    set->listStageBossData = {{12, 4, 2.5f}};
    set->listStageEnemyMajor = {Major(1, 2, 1, 900, 1, 1), Major(1, 1, 3, 300, 0, 1),
                                Major(2, 1, 1, 301, 0, 1), Major(1, 3, 2, 901, 1, 1),
                                Major(1, 3, 2, 902, 1, 2)};
    set->listStageEnemyNormal = {{1, 1, 100, 1, 1}, {1, 2, 101, 2, 1}, {1, 1, 102, 1, 2}};
    StageDataManager m;
    m.Init(set);

    ASSERT_NE(m.GetStageData(1, 1, 1), nullptr);
    EXPECT_EQ(m.GetStageData(1, 1, 1)->Enemy_Set, 11) << "first match in table order";
    EXPECT_EQ(m.GetStageData(1, 1, 2)->Enemy_Set, 21);
    EXPECT_EQ(m.GetStageData(1, 3, 1), nullptr);
    // The list form keeps both rows of the repeated key; dropping the second would leave two.
    EXPECT_EQ(m.GetStageDataList(1, 1).size(), 3u);
    EXPECT_EQ(m.GetStageWaveData(5, 2)->Gen_Enemy, 4);
    EXPECT_EQ(m.GetStageWaveDataList(5).size(), 2u);
    EXPECT_EQ(m.GetStageInstantData(11)->Enemy_Total, 10);
    // Set 12 is present in the boss table only. The two tables are searched separately, so the
    // ordinary lookup does not find it.
    EXPECT_EQ(m.GetStageInstantData(12), nullptr);
    EXPECT_FLOAT_EQ(m.GetStageBossInstantData(12)->Respawn_Delay, 2.5f);

    // Every room of the chapter, bosses included, in table order.
    std::vector<int> monsters;
    for (const auto* r : m.GetStageEnemyMajorList(1, 1)) monsters.push_back(r->Monster_No);
    EXPECT_EQ(monsters, (std::vector<int>{900, 300, 901}));
    // With three arguments the second is the room and the third the mode; with two, as above, the
    // second is the mode. Room 3 has an enemy in each of two modes, and mode 1 leaves 901.
    EXPECT_EQ(m.GetStageEnemyMajorList(1, 3, 1).size(), 1u);
    EXPECT_EQ(m.GetStageEnemyNormalList(1, 1).size(), 2u);
    EXPECT_EQ(m.GetStageEnemyNormalList(1, 1, 2).size(), 1u);
}

// The row returned has the smallest Time that is still greater than the clear time. The limit
// itself does not count: 60 seconds misses the 60 row and gets 90, and 120 seconds gets none.
TEST(ModeDataManagerLookups, GradeOfAClearTimeIsTheTightestLimitItBeats) {
    auto set = NewSet();
    // Table order 90, 60, 120 (and another stage).
    set->listTimeAttackGradeData = {{1, 1, 2, 90}, {1, 1, 3, 60}, {1, 1, 1, 120}, {1, 2, 3, 10}};
    ModeDataManager m;
    m.Init(set);
    struct Case {
        float seconds;
        int time;  // Time of the row, 0 for none
    } cases[] = {{0.f, 60}, {59.5f, 60}, {60.f, 90}, {89.99f, 90}, {119.f, 120}, {120.f, 0}, {130.f, 0}};
    for (const auto& c : cases) {
        const auto* row = m.GetTimeAttackGradeData(1, 1, c.seconds);
        EXPECT_EQ(row ? row->Time : 0, c.time) << c.seconds;
    }
    // Picking the tightest limit must not reorder the shared table, which holds its rows as 90,
    // 60, 120.
    EXPECT_EQ(set->listTimeAttackGradeData[0].Time, 90) << "the table keeps its order";
    // The type of the third argument picks the overload: an int is a grade, a float a clear time
    // in seconds.
    EXPECT_EQ(m.GetTimeAttackGradeData(1, 1, 3)->Time, 60) << "by grade";
    EXPECT_EQ(m.GetTimeAttackGradeData(1, 3, 10.f), nullptr);
}

// The run facts are passed in here, so no World or hook is needed. A row has to match the
// requested key, be unlocked at the given chapter and, when its type is 36, have a drone equipped.
TEST(ModeDataManagerLookups, ChallengeRelicListsDropDroneRelicsWithoutADrone) {
    auto set = NewSet();
    // Relic 102 unlocks at chapter 5, so the queries for chapter 4 leave it out. Relic 103 differs
    // in the second column and is in no result here.
    set->listTimeAttackRelicData = {{3, 2, "101", 1, 1, 1, 0},
                                    {3, 2, "158", 36, 1, 1, 0},
                                    {3, 2, "102", 1, 5, 1, 0},
                                    {3, 3, "103", 1, 1, 1, 0}};
    set->listDailyDungeonRelicData = {
        {4, 1, "101", 1, 1, 1, 0}, {5, 1, "102", 1, 1, 1, 0}, {4, 1, "159", 36, 1, 1, 0}};
    set->listDailyDungeonRewardData = {
        {4, 1, 0, 10, "", 100}, {4, 2, 0, 10, "", 200}, {5, 1, 0, 42, "42001", 3}};
    set->listTimeAttackRewardData = {
        {1, 1, 1, 0, 10, "", 5}, {1, 1, 2, 0, 10, "", 6}, {1, 1, 1, 1, 20, "", 7}};
    ModeDataManager m;
    m.Init(set);
    const RunFacts noDrone{}, drone{.droneEquipped = true};
    EXPECT_EQ(Values(m.GetTimeAttackRelicData(4, 2, noDrone)).size(), 1u)
        << "101 only: 158 needs a drone, 102 locked";
    EXPECT_EQ(m.GetTimeAttackRelicData(4, 2, drone).size(), 2u);
    // Chapter 5 adds 102 to 101 and 158, so both the unlock rule and the drone rule now let
    // everything through for this key.
    EXPECT_EQ(m.GetTimeAttackRelicData(5, 2, drone).size(), 3u);
    EXPECT_EQ(m.GetDailyRelicData(1, 4, 1, noDrone).size(), 1u);
    EXPECT_EQ(m.GetDailyRelicData(1, 4, 1, drone).size(), 2u);
    EXPECT_EQ(m.GetDailyRewardData(4, 2).size(), 1u);
    // The list without arguments is the whole table, with the rows of all days together.
    EXPECT_EQ(m.GetDailyRewardList().size(), 3u);
    EXPECT_EQ(m.GetTimeAttackRewardData(1, 1, 1).size(), 2u);
}

// The overload without run facts builds them from the hooks on each call, so installing another
// hook changes the next result.
TEST_F(HookTest, ChallengeRelicListsAskTheInstalledDroneHook) {
    auto set = NewSet();
    set->listTimeAttackRelicData = {{3, 2, "101", 1, 1, 1, 0}, {3, 2, "158", 36, 1, 1, 0}};
    ModeDataManager m;
    m.Init(set);
    EXPECT_EQ(m.GetTimeAttackRelicData(1, 2).size(), 1u) << "no hook: no drone";
    // 0 is a drone and -1 is none. The number must be compared with the negative value and not
    // used as a truth value.
    LookupContext::_getCurrenDrone = [] { return 0; };
    EXPECT_EQ(m.GetTimeAttackRelicData(1, 2).size(), 2u);
    LookupContext::_getCurrenDrone = [] { return -1; };
    EXPECT_EQ(m.GetTimeAttackRelicData(1, 2).size(), 1u);
}

TEST(EnemyDataManagerLookups, StatsClonesTemplatesAndTheSortedLogBook) {
    auto set = NewSet();
    set->listEnemyData.resize(2);
    set->listEnemyData[0].No = 101;
    set->listEnemyData[0].HP = 50;
    set->listEnemyData[1].No = 102;
    set->listSlimeBookData = {{102, 3}, {101, 1}, {103, 2}};
    EnemyDataManager m;
    // The templates are the manager's own list and not part of the table set, so they are filled
    // in separately.
    m._listEnemyPref = {{101, "Enemy_101"}, {102, "Enemy_102"}};
    m.Init(set);

    EXPECT_EQ(m.GetEnemyDataOrigin(101), &set->listEnemyData[0]) << "the table row itself";
    auto clone = m.GetEnemyDataClone(101);
    ASSERT_TRUE(clone);
    // Changing the clone must leave the table alone. A pointer from GetEnemyDataOrigin, in
    // contrast, is the shared row, and a write through it would reach every reader.
    clone->HP = 500;
    EXPECT_EQ(set->listEnemyData[0].HP, 50);
    EXPECT_EQ(m.GetEnemyDataOrigin(999), nullptr);
    EXPECT_FALSE(m.GetEnemyDataClone(999)) << "a number without a row has nothing to copy";
    EXPECT_EQ(m.GetEnemyPref(102)->_strTemplate, "Enemy_102");
    // 103 is in the log book table but has no template, so the result is null.
    EXPECT_EQ(m.GetEnemyPref(103), nullptr);

    // Orders 3, 1, 2 become 1, 2, 3 in the set during Init. The log book list then starts with
    // monster 101.
    std::vector<int> order;
    for (const auto& e : set->listSlimeBookData) order.push_back(e.Order);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3})) << "sorted in the table set, for every reader";
    EXPECT_EQ(m.GetLogBookDataList()[0].Monster_No, 101);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] NPC offers
// ---------------------------------------------------------------------------------------------

DevilRewardData Devil(int index, int unlock, std::string a, int typeA, std::string b, int typeB) {
    // An offer has two sides, each with its own relic and type. The filters have to look at both,
    // and one unusable side removes the whole offer.
    DevilRewardData d;
    d.Index = index;
    d.Unlock_Chapter = unlock;
    d.Reward_Relic_A = std::move(a);
    d.Relic_Type_A = typeA;
    d.Reward_Relic_B = std::move(b);
    d.Relic_Type_B = typeB;
    return d;
}

// Reduces rows to their Index, so a failed comparison names the offers and also shows their order.
std::vector<int> DevilIndices(const std::vector<const DevilRewardData*>& rows) {
    std::vector<int> out;
    for (const auto* r : rows) out.push_back(r->Index);
    return out;
}

std::shared_ptr<JsonData_Total> NpcSet() {
    auto set = NewSet();
    set->listStoreRewardData = {{1, 0, 1, 41, "41010101", 1, 10, 0, 100},
                                {2, 1, 1, 42, "42001", 3, 20, 0, 5}};
    set->listDevilRewardData = {
        Devil(1, 1, "101", 1, "102", 1),  Devil(2, 1, "134", 1, "103", 1),  // extra life on side A
        Devil(3, 1, "104", 1, "134", 1),                                    // extra life on side B
        Devil(4, 1, "177", 1, "105", 1),                                    // blood revive
        Devil(5, 1, "158", 36, "106", 1),                                   // drone relic on side A
        Devil(6, 1, "107", 1, "159", 36),                                   // drone relic on side B
        Devil(7, 3, "108", 1, "109", 1),                                    // unlocked at chapter 3
    };
    // The position of the type differs between the tables: 36 is the sixth value of a tomb row,
    // the second of a doctor row and the last of an ad row. The 4 in the third doctor row is its
    // unlock chapter.
    set->listTombRewardData = {{1, 1, 1, "110", 2, 1, 3}, {2, 1, 2, "158", 2, 36, 1}};
    set->listDoctorRewardData = {{"115", 1, 1, 1, 1}, {"159", 36, 1, 1, 1}, {"116", 1, 1, 4, 1}};
    set->listADRewardData = {{0, "117", 1, 1, 1, 1}, {0, "160", 1, 1, 1, 36}};
    set->listBossRewardData = {{1, 1, 71, 1, "158", 1, 1, 0}, {1, 2, 11, 2, "", 100, 1, 0}};
    return set;
}

// Chapter numbers below 1 are raised to 1 before comparing. Otherwise chapter 0 would match no
// store row and unlock nothing in the other lists. Devil row 7 stays out because it unlocks at
// chapter 3.
TEST(NpcDataManagerLookups, ChapterZeroOrBelowAnswersLikeChapterOne) {
    NpcDataManager m;
    m.Init(NpcSet());
    const RunFacts drone{.droneEquipped = true};
    for (int chapter : {-5, 0, 1}) {
        EXPECT_EQ(m.GetNpcDataList_Store(chapter).size(), 1u) << chapter;
        EXPECT_EQ(DevilIndices(m.GetNpcDataList_Devil(chapter, drone)), (std::vector<int>{1, 2, 3, 4, 5, 6}))
            << chapter;
        EXPECT_EQ(m.GetNpcDataList_Boss(chapter).size(), 1u) << chapter;
    }
}

TEST(NpcDataManagerLookups, StoreIsExactChapterOthersIncludeEveryUnlockedRow) {
    NpcDataManager m;
    m.Init(NpcSet());
    const RunFacts drone{.droneEquipped = true};
    // Chapter 2 gives its own store row and not the one of chapter 1. The boss list for chapter 2,
    // below, holds both rows because it counts up to the chapter.
    EXPECT_EQ(m.GetNpcDataList_Store(2).size(), 1u);
    EXPECT_TRUE(m.GetNpcDataList_Store(3).empty()) << "a chapter without store rows";
    EXPECT_EQ(m.GetNpcDataList_Devil(3, drone).size(), 7u);
    EXPECT_EQ(m.GetNpcDataList_TombRaider(9, drone).size(), 2u);
    // The third doctor row unlocks at chapter 4, so chapter 3 gives two rows and chapter 4 three.
    EXPECT_EQ(m.GetNpcDataList_Doctor(3, drone).size(), 2u);
    EXPECT_EQ(m.GetNpcDataList_Doctor(4, drone).size(), 3u);
    EXPECT_EQ(m.GetNpcDataList_Boss(2).size(), 2u);
}

TEST(NpcDataManagerLookups, DroneRelicsAndUsedUpRelicsAreDropped) {
    NpcDataManager m;
    m.Init(NpcSet());
    struct Case {
        const char* what;
        // The values are, in order: drone equipped, extra life used, blood revive used.
        RunFacts facts;
        std::vector<int> devils;
    } cases[] = {
        {"drone, nothing used", {true, false, false}, {1, 2, 3, 4, 5, 6}},
        {"no drone: drone relic on either side", {false, false, false}, {1, 2, 3, 4}},
        {"extra life used: on either side", {true, true, false}, {1, 4, 5, 6}},
        {"blood revive used", {true, false, true}, {1, 2, 3, 5, 6}},
        {"all three", {false, true, true}, {1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DevilIndices(m.GetNpcDataList_Devil(1, c.facts)), c.devils) << c.what;

    const RunFacts noDrone{};
    EXPECT_EQ(m.GetNpcDataList_TombRaider(1, noDrone).size(), 1u);
    EXPECT_EQ(m.GetNpcDataList_Ad(1, noDrone).size(), 1u);
    // Two rows are missing for different reasons: 159 needs a drone and 116 is still locked at
    // chapter 1.
    EXPECT_EQ(m.GetNpcDataList_Doctor(1, noDrone).size(), 1u);
    EXPECT_EQ(m.GetNpcDataList_Boss(1).size(), 1u) << "the boss list has no drone filter";
}

TEST_F(HookTest, DevilOffersAskTheInstalledRelicHook) {
    NpcDataManager m;
    m.Init(NpcSet());
    LookupContext::_getCurrenDrone = [] { return 3; };
    // The hook is asked for one kind at a time. It answers yes for the extra life only, so rows 2
    // and 3 go while the blood revive in row 4 stays.
    LookupContext::_isUsedRelic = [](RelicTemper kind) { return kind == RelicTemper::EXTRA_LIFE; };
    EXPECT_EQ(DevilIndices(m.GetNpcDataList_Devil(1)), (std::vector<int>{1, 4, 5, 6}));
}

// ---------------------------------------------------------------------------------------------
// [SECTION] relics
// ---------------------------------------------------------------------------------------------

RelicData Relic(std::string no, int unlock, int tableKind = 0) {
    RelicData r;
    r.No = std::move(no);
    r.Unlock_Chapter = unlock;
    // The cast lets a test store a kind by number, to see whether Init replaces it or leaves it.
    r.Type_enum = static_cast<RelicTemper>(tableKind);
    return r;
}

// The default type 1 marks an ordinary relic; 36 marks one that needs a drone.
RelicRewardData Candidate(std::string no, int unlock, int type = 1) {
    RelicRewardData r;
    r.Relic_No = std::move(no);
    r.Unlock_Chapter = unlock;
    r.Relic_Type = type;
    return r;
}

std::shared_ptr<JsonData_Total> RelicSet() {
    auto set = NewSet();
    // The numbers cover the cases of the kind lookup: 101, 134 and 140 have a kind, 137 is known
    // but maps to NO_RELIC, and 900 is not known, so its 7 has to survive.
    set->listRelicData = {Relic("101", 1),    Relic("134", 2), Relic("140", 2),
                          Relic("900", 1, 7), Relic("137", 3), Relic("177", 1)};
    // Candidates carry their own unlock chapter. 134 is a candidate from chapter 1 although the
    // relic row above unlocks it at chapter 2.
    set->listRelicRewardData = {Candidate("101", 1), Candidate("134", 1), Candidate("158", 1, 36),
                                Candidate("177", 1), Candidate("140", 2)};
    set->listStartRewardData.resize(3);
    set->listStartRewardData[0].Unlock_Chapter = 1;
    set->listStartRewardData[1].Unlock_Chapter = 1;
    set->listStartRewardData[1].Relic_Type = 36;
    set->listStartRewardData[2].Unlock_Chapter = 2;
    return set;
}

std::vector<std::string> RelicNos(const std::vector<const RelicRewardData*>& rows) {
    std::vector<std::string> out;
    for (const auto* r : rows) out.push_back(r->Relic_No);
    return out;
}

// Init derives each relic's kind from its number and writes it into the shared rows. The lookups
// by kind rely on this, so they work only after Init.
TEST(RelicDataManagerLookups, CreationWritesRelicKindsIntoTheTableSet) {
    auto set = RelicSet();
    RelicDataManager m;
    // An asset whose name is a relic number gets its kind from that number. The name "tuning" is
    // not one, so the kind set by hand is kept.
    m._listRelicValueAsset = {{.name = "134"}, {.name = "tuning", ._eTemper = RelicTemper::SLOW}};
    m.Init(set);
    EXPECT_EQ(set->listRelicData[0].Type_enum, RelicTemper::ATK_BOOST);
    EXPECT_EQ(set->listRelicData[1].Type_enum, RelicTemper::EXTRA_LIFE);
    EXPECT_EQ(set->listRelicData[2].Type_enum, RelicTemper::BLAST);
    EXPECT_EQ(set->listRelicData[3].Type_enum, static_cast<RelicTemper>(7)) << "not a key: the table's value";
    EXPECT_EQ(set->listRelicData[4].Type_enum, RelicTemper::NO_RELIC);
    EXPECT_EQ(m.FindRelicValueData(134)->_eTemper, RelicTemper::EXTRA_LIFE);
    EXPECT_EQ(m._listRelicValueAsset[1].Temper(), RelicTemper::SLOW);
    EXPECT_EQ(m.FindRelicValueData(101), nullptr);
    // Both names refer to one vector, so a change made through either is seen through the other.
    EXPECT_EQ(&m._listRelicDataScriptableObj, &m._listRelicValueAsset);

    EXPECT_EQ(m.FindRelic("140")->Type_enum, RelicTemper::BLAST);
    EXPECT_EQ(m.FindRelic(RelicTemper::EXTRA_LIFE)->No, "134");
    EXPECT_EQ(m.FindRelic(RelicTemper::GREED), nullptr);
    // Numbers are compared as whole text: 1340 does not find 134.
    EXPECT_EQ(m.FindRelic("1340"), nullptr);
}

// The list holds what exactly this chapter unlocks, not everything up to it: chapter 2 gives 134
// and 140 without the three of chapter 1. -1 is a special value for the whole table, while 0 and
// -2 are raised to chapter 1.
TEST(RelicDataManagerLookups, RelicListOfAChapterIsWhatItUnlocks) {
    RelicDataManager m;
    m.Init(RelicSet());
    struct Case {
        int chapter;
        std::vector<std::string> relics;
    } cases[] = {
        {-1, {"101", "134", "140", "900", "137", "177"}},
        {2, {"134", "140"}},
        {1, {"101", "900", "177"}},
        {0, {"101", "900", "177"}},
        {-2, {"101", "900", "177"}},
        {4, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        for (const auto* r : m.GetRelicList(c.chapter)) got.push_back(r->No);
        EXPECT_EQ(got, c.relics) << c.chapter;
    }
}

// Unlike the list of a chapter, candidates add up: chapter 2 keeps those of chapter 1 and appends
// 140 in table order.
TEST(RelicDataManagerLookups, LevelUpCandidatesDropDroneAndUsedUpRelics) {
    RelicDataManager m;
    m.Init(RelicSet());
    struct Case {
        const char* what;
        int chapter;
        RunFacts facts;
        std::vector<std::string> relics;
    } cases[] = {
        {"drone, nothing used", 1, {true, false, false}, {"101", "134", "158", "177"}},
        {"chapter 0 is 1", 0, {true, false, false}, {"101", "134", "158", "177"}},
        {"chapter 2 unlocks 140", 2, {true, false, false}, {"101", "134", "158", "177", "140"}},
        {"no drone, extra life used", 1, {false, true, false}, {"101", "177"}},
        {"blood revive used", 1, {true, false, true}, {"101", "134", "158"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RelicNos(m.GetLevelUpRelicRewardDataList(c.chapter, c.facts)), c.relics) << c.what;

    // The same rules apply to the start rewards. At chapter 1 the row of type 36 is dropped
    // without a drone, and chapter 2 with one unlocks all three.
    EXPECT_EQ(m.GetStartRewardDataList(1, RunFacts{}).size(), 1u);
    EXPECT_EQ(m.GetStartRewardDataList(0, RunFacts{.droneEquipped = true}).size(), 2u);
    EXPECT_EQ(m.GetStartRewardDataList(2, RunFacts{.droneEquipped = true}).size(), 3u);
}

// 999 is skipped without leaving an empty place, so 134 moves from the third position to the
// second. Code that reads the list by index must not assume the position in _listTutorialRelic.
TEST(RelicDataManagerLookups, TutorialNumberWithoutARowShiftsTheRestForward) {
    RelicDataManager m;
    m._listTutorialRelic = {"101", "999", "134", "177"};
    m.Init(RelicSet());
    EXPECT_EQ(RelicNos(m.GetTutorialRelicList()), (std::vector<std::string>{"101", "134", "177"}));
}

TEST(RelicDataManagerLookups, RestoreList) {
    RelicDataManager m;
    m.Init(RelicSet());
    // Kinds are turned into rows of the table. GREED belongs to no row and is left out, and the
    // repeated EXTRA_LIFE is kept, as a relic can be held more than once.
    m.SetCurrentRelicData(std::vector<RelicTemper>{RelicTemper::EXTRA_LIFE, RelicTemper::GREED,
                                                   RelicTemper::BLAST, RelicTemper::EXTRA_LIFE});
    EXPECT_EQ(
        m.GetCurrentRelicTemperData(),
        (std::vector<RelicTemper>{RelicTemper::EXTRA_LIFE, RelicTemper::BLAST, RelicTemper::EXTRA_LIFE}))
        << "a kind without a row is skipped";
    // Deleting by relic removes the first match only, so the second EXTRA_LIFE stays behind BLAST.
    m.DeleteCurrentRelicData(*m.FindRelic("134"));
    EXPECT_EQ(m.GetCurrentRelicTemperData(),
              (std::vector<RelicTemper>{RelicTemper::BLAST, RelicTemper::EXTRA_LIFE}));
    // A single relic is appended, which gives BLAST, EXTRA_LIFE, ATK_BOOST. Index 0 then removes
    // BLAST, and index 7 is past the end and changes nothing.
    m.SetCurrentRelicData(*m.FindRelic("101"));
    m.DeleteCurrentRelicData(0);
    m.DeleteCurrentRelicData(7);
    EXPECT_EQ(m.GetCurrentRelicTemperData(),
              (std::vector<RelicTemper>{RelicTemper::EXTRA_LIFE, RelicTemper::ATK_BOOST}));
    // A list of relics replaces what was there: two entries were held before, and one is left.
    m.SetCurrentRelicData(std::vector<RelicData>{*m.FindRelic("140")});
    EXPECT_EQ(m.GetCurrentRelicData().size(), 1u);
    m.ClearCurrentRelicList();
    EXPECT_TRUE(m.GetCurrentRelicData().empty());
}

TEST(RelicValueAssetOps, ReturnValuesAreACopyOfTheGivenList) {
    RelicValueAsset asset;
    EXPECT_EQ(asset._strDesc, "ex : 0.Duration, 1.Duration Accu, 2. CoolTime");
    std::vector<float> values = {1, 2};
    asset.SetReturnValue(values);
    // The value is added to the caller's list after the call. If the asset shared that list, it
    // would now return three values.
    values.push_back(3);
    EXPECT_EQ(asset.GetReturnValueList(), (std::vector<float>{1, 2}));
    asset.Temper(RelicTemper::LASER);
    EXPECT_EQ(asset.Temper(), RelicTemper::LASER);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] shop and quests
// ---------------------------------------------------------------------------------------------

ShopProductRewardData Reward(std::string product, int index, int lv, int qty) {
    return {std::move(product), index, lv, 10, "", qty};
}

std::vector<std::string> Slots(const std::vector<const ShopProductRewardData*>& rows) {
    std::vector<std::string> out;
    for (const auto* r : rows)
        out.push_back(r->Product_No + "/" + std::to_string(r->Index) + "@" + std::to_string(r->Lv));
    return out;
}

// Each slot, a product with an index, gives at most one row: the one with the highest Lv that the
// account level reaches. A slot whose lowest Lv is above the account level is left out.
TEST(ShopDataManagerLookups, ProductRewardsPerSlotAtTheAccountLevel) {
    auto set = NewSet();
    set->listShopProductRewardData = {
        Reward("A", 1, 1, 10), Reward("A", 1, 10, 11), Reward("A", 1, 20, 12), Reward("A", 2, 16, 13),
        Reward("B", 1, 1, 20), Reward("B", 2, 5, 21),  Reward("B", 2, 5, 22),
    };
    ShopDataManager m;
    m.Init(set);
    struct Case {
        int level;
        std::vector<std::string> slots;
    } cases[] = {
        // B's slots before A's (reverse table order); A/1 at level 15 is the level-10 row; A/2 (16) none.
        {15, {"B/2@5", "B/1@1", "A/1@10"}},
        {20, {"B/2@5", "B/1@1", "A/2@16", "A/1@20"}},
        {1, {"B/1@1", "A/1@1"}},
        {0, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Slots(m.GetProductRewardDataList(c.level)), c.slots) << c.level;
    // Of rows with equal Lv the later one in the table stays.
    EXPECT_EQ(m.GetProductRewardDataList(5)[0]->Reward_Qty, 22);
}

TEST_F(HookTest, ProductRewardsReadTheAccountLevelHook) {
    auto set = NewSet();
    set->listShopProductRewardData = {Reward("A", 1, 1, 10), Reward("A", 1, 10, 11)};
    ShopDataManager m;
    m.Init(set);
    // Level 1 stands in for an absent hook, so the first row is still offered; a level of 0 would
    // give an empty list and nothing to index.
    EXPECT_EQ(m.GetProductRewardDataList()[0]->Lv, 1) << "no hook: level 1";
    LookupContext::_getUserLv = [] { return 12; };
    // Level 12 lies between the rows at 1 and 10 and anything higher, so the row at 10 applies.
    EXPECT_EQ(m.GetProductRewardDataList()[0]->Lv, 10);
}

TEST(ShopDataManagerLookups, WeeklyTabIsSortedByGroupDescendingInTheTableSet) {
    auto set = NewSet();
    set->listPopupShopWeeklyData = {{"p1", 1, 0}, {"p3", 3, 0}, {"p2", 2, 0}, {"p4", 1, 0}};
    set->listPopupShopDailyData = {{"d1", 2, 0}, {"d2", 1, 0}};
    set->listShopProductData.resize(2);
    set->listShopProductData[0].Product_No = "p1";
    set->listShopProductData[1].Product_No = "p2";
    ShopDataManager m;
    m.Init(set);
    // Init sorts the shared weekly table by Group from high to low, so 1, 3, 2, 1 becomes 3, 2, 1,
    // 1.
    EXPECT_EQ(set->listPopupShopWeeklyData[0].Group, 3);
    EXPECT_EQ(set->listPopupShopWeeklyData[1].Group, 2);
    EXPECT_EQ(m.GetProductShopDataList_Weekly()[0].Product_No, "p3");
    EXPECT_EQ(m.GetProductShopDataList_Daily()[0].Product_No, "d1") << "the other tabs keep table order";
    EXPECT_EQ(m.FindProductData("p2"), &set->listShopProductData[1]);
    EXPECT_EQ(m.FindProductData("p9"), nullptr);
    m.Init_AppReview();
    // Equal data pointers show that the weekly list is the table's own storage and not a copy,
    // also after Init_AppReview.
    EXPECT_EQ(m.GetProductShopDataList_Weekly().data(), set->listPopupShopWeeklyData.data());
}

TEST(QuestDataManagerLookups, OnlyOpenAchievementsAndIdleRewardByLevel) {
    auto set = NewSet();
    set->listAchievementData.resize(3);
    set->listAchievementData[0] = {.No = 1, .Is_Open = 1};
    set->listAchievementData[1] = {.No = 2, .Is_Open = 0};
    // Only the value 1 counts as open. With a plain test for non-zero this row would be listed
    // too.
    set->listAchievementData[2] = {.No = 3, .Is_Open = 2};
    set->listTimeRewardData = {{1, 10}, {2, 20}};
    set->listSeasonData = {{1, 1, 1, 10}};
    QuestDataManager m;
    m.Init(set);
    ASSERT_EQ(m.GetAchievementDataList().size(), 1u);
    EXPECT_EQ(m.GetAchievementDataList()[0]->No, 1);
    EXPECT_EQ(m.GetTimeRewardDataList(2)->Coin_Qty, 20);
    // The level has to match a row exactly; past the last one the answer is null and not the
    // highest reward.
    EXPECT_EQ(m.GetTimeRewardDataList(3), nullptr);
    EXPECT_EQ(m.GetSeasonDataList().size(), 1u);
}

}  // namespace
