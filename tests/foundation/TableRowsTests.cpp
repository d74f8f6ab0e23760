// Row operations and the relic-number dictionary they rely on.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "foundation/GameDataDefine.hpp"
#include "foundation/core/GameState.hpp"
#include "foundation/tables/JsonData_Total.hpp"
#include "platform/core/World.hpp"

using namespace qm;

namespace {

// Installs a table-text lookup for one test (as LocalizingManager does) and removes it after.
// The texts' source goes with the test's World.
class TableTextTest : public ::testing::Test {
protected:
    // The lookup reads texts when it is called, so a test can fill the map after SetUp has run. It
    // gives an empty string both for a key that is not in the map and for a key whose text is
    // empty, so the rows cannot tell the two apart.
    void SetUp() override {
        GameState::Attach(world);
        TableText::_lookup = [this](const std::string& key) {
            auto it = texts.find(key);
            return it == texts.end() ? std::string() : it->second;
        };
    }
    std::map<std::string, std::string> texts;
    // Declared after texts, so it is destroyed first and the map is still alive while the World
    // shuts down.
    platform::World world;
};

// Each of the three column groups gets a different At_Coe value and one or two other columns, so a
// value read from the wrong group shows up in the list checks.
EnemyData EnemyWithAttacks() {
    EnemyData e;
    e.No = 10;
    e.At_Coe_1 = 1.5f;
    e.Attack_Range_1 = 3;
    e.Bullet_Range_1 = 9;
    e.At_Coe_2 = 2;
    e.Attack_Speed_2 = 4;
    e.At_Coe_3 = 3;
    e.Bullet_Speed_3 = 12;
    return e;
}

TEST(EnemyDataRow, AttackListIsBuiltOnceFromTheThreeColumnGroups) {
    EnemyData e = EnemyWithAttacks();
    // Held by reference because the address is compared further down; a copy would make that check
    // meaningless.
    const auto& list = e.GetEnemyAttackList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_FLOAT_EQ(list[0]._fAttackCoe, 1.5f);
    EXPECT_FLOAT_EQ(list[0]._fAttackRange, 3);
    EXPECT_FLOAT_EQ(list[0]._fBulletRange, 9);
    EXPECT_FLOAT_EQ(list[1]._fAttackCoe, 2);
    EXPECT_FLOAT_EQ(list[1]._fAttackSpeed, 4);
    EXPECT_FLOAT_EQ(list[2]._fAttackCoe, 3);
    EXPECT_FLOAT_EQ(list[2]._fBulletSpeed, 12);
    // The same entries afterwards, even when the columns change later.
    e.At_Coe_1 = 99;
    // The same address and the old 1.5, not 99, show that the second call returns the stored list
    // and does not read the columns again.
    EXPECT_EQ(&e.GetEnemyAttackList(), &list);
    EXPECT_FLOAT_EQ(e.GetEnemyAttackList()[0]._fAttackCoe, 1.5f);
}

TEST(EnemyDataRow, CloneCopiesColumnsButBuildsItsOwnAttackList) {
    EnemyData e = EnemyWithAttacks();
    // This call fills the origin's list while the column is still 1.5. Without it the list would
    // first be built at the end of the test, from 7, and the last check would fail.
    e.GetEnemyAttackList();
    e.At_Coe_1 = 7;  // the origin keeps its cached 1.5
    EnemyData clone = e.Clone();
    EXPECT_EQ(clone.No, 10);
    EXPECT_FLOAT_EQ(clone.At_Coe_1, 7);
    EXPECT_FLOAT_EQ(clone.GetEnemyAttackList()[0]._fAttackCoe, 7) << "built anew from the clone's columns";
    EXPECT_NE(&clone.GetEnemyAttackList(), &e.GetEnemyAttackList());
    EXPECT_FLOAT_EQ(e.GetEnemyAttackList()[0]._fAttackCoe, 1.5f);
}

TEST_F(TableTextTest, TextColumnsShowTheirTextOrThemselves) {
    // "empty_key" is in the map with an empty text, while "Plain words" is not in it at all. The
    // lookup answers both with an empty string, and in both cases the column's own words are
    // shown.
    texts = {{"chapter_1", "Forest"}, {"empty_key", ""}};
    struct Case {
        std::string column;
        std::string shown;
    } cases[] = {
        {"chapter_1", "Forest"},         // a key with a text
        {"Plain words", "Plain words"},  // not a key: shown as written
        {"empty_key", "empty_key"},      // a key whose text is empty in this language
        {"", ""},
    };
    // The same columns go through three row types, as each has its own accessor for its text.
    for (const auto& c : cases) {
        ChapterData chapter;
        chapter.Name = c.column;
        EXPECT_EQ(chapter.GetLocalText_Name(), c.shown) << c.column;
        EquipmentData item;
        item.Option_Desc = c.column;
        EXPECT_EQ(item.GetLocalText_OptionDesc(), c.shown) << c.column;
        ErrorCodeData error;
        error.Error_Desc = c.column;
        EXPECT_EQ(error.GetLocalText_Error_Desc(), c.shown) << c.column;
    }
}

// A plain TEST without the fixture, so no lookup is installed here. It depends on earlier fixture
// tests in the same process having removed theirs.
TEST(TableTextSeam, WithoutALookupEveryColumnShowsAsWritten) {
    RelicData relic;
    relic.Relic = "relic_101";
    relic.Accu_Desc = "relic_101_accu";
    EXPECT_EQ(relic.GetLocalText_Relic(), "relic_101");
    EXPECT_EQ(relic.GetLocalText_AccuDesc(), "relic_101_accu");
}

TEST_F(TableTextTest, TutorialLinesAreTranslatedOnlyWhenEveryKeyResolves) {
    texts = {{"tu_1", "Move"}, {"tu_2", "Shoot"}};
    TutorialData all;
    all.Desc = {"tu_1", "tu_2"};
    EXPECT_EQ(all.GetLocalText_Desc(), (std::vector<std::string>{"Move", "Shoot"}));
    TutorialData oneMissing;
    // The key without a text stands in the middle: tu_1 and tu_2 both have texts, yet all three
    // lines come back as keys, so a tutorial never mixes translated and raw lines.
    oneMissing.Desc = {"tu_1", "tu_9", "tu_2"};
    EXPECT_EQ(oneMissing.GetLocalText_Desc(), oneMissing.Desc);
}

// Comparing as JSON also takes in serialized columns that the test leaves at their defaults, not
// just the ones set here.
TEST(RowCopies, CharacterEquipmentAndDroneCopiesHoldEveryColumn) {
    CharacterData c;
    c.No = "10001";
    c.Death_Sound = "fx_die";
    c.Is_Open = 1;
    CharacterData cc = c.Clone();
    EXPECT_EQ(nlohmann::json(cc), nlohmann::json(c));
    EquipmentData e;
    e.No = "41010101";
    e.Weapon_Sound = "fx_ar";
    EXPECT_EQ(nlohmann::json(e.Clone()), nlohmann::json(e));
    DroneData d;
    d.Equipment_No = "46010101";
    d.Attack_Cooltime = 2.5f;
    DroneData dc(d);
    EXPECT_EQ(nlohmann::json(dc), nlohmann::json(d));
}

TEST(ConfigRow, ANewRowHasTypeZeroAndEmptyTexts) {
    ConfigData row;
    EXPECT_EQ(row._iType, 0);
    EXPECT_TRUE(row._strValue1.empty() && row._strValue2.empty() && row._strStartTime.empty() &&
                row._strEndTime.empty());
    EXPECT_EQ(static_cast<int>(ConfigDataType::EXP_BOOST), 8);
    row._strStartTime = "2024-03-01 09:30:00";
    // Text that does not parse as a date gives a default DateTime and raises no error.
    row._strEndTime = "not a date";
    EXPECT_EQ(row.StartTime(), *platform::DateTime::FromParts(2024, 3, 1, 9, 30, 0));
    EXPECT_EQ(row.EndTime(), platform::DateTime());
}

TEST(RelicDictionary, NumbersMapToKindsAsPart1101Says) {
    const auto& dic = GameDataDefine::_dicRelic;
    // The numbers 101 to 197 make 97 entries (197 - 101 + 1); the checks at the end find the
    // neighbours 100 and 198 absent.
    EXPECT_EQ(dic.size(), 97u);
    struct Case {
        const char* no;
        RelicTemper kind;
    } cases[] = {
        {"101", RelicTemper::ATK_BOOST},    {"134", RelicTemper::EXTRA_LIFE},
        {"136", RelicTemper::SKILL_BOOST},  {"137", RelicTemper::NO_RELIC},
        {"139", RelicTemper::NO_RELIC},     {"140", RelicTemper::BLAST},
        {"141", RelicTemper::NO_RELIC},     {"143", RelicTemper::NO_RELIC},
        {"144", RelicTemper::MEDITATION},   {"152", RelicTemper::GREED},
        {"153", RelicTemper::NO_RELIC},     {"154", RelicTemper::HERMORRHAGE},
        {"177", RelicTemper::BLOOD_REVIVE}, {"197", RelicTemper::EVIL_EYE},
    };
    for (const auto& c : cases) {
        // A number mapped to NO_RELIC, such as 137, is still an entry, unlike 100, which has none.
        // The assertion also stops the test before at() would throw on an absent key.
        ASSERT_TRUE(dic.count(c.no)) << c.no;
        EXPECT_EQ(dic.at(c.no), c.kind) << c.no;
    }
    EXPECT_FALSE(dic.count("100"));
    EXPECT_FALSE(dic.count("198"));
}

}  // namespace
