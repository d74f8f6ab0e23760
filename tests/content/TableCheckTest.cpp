// The packaged table set (content/NewJson/common) loaded through the real table loader and checked
// for cross-references and the rows the game asks for; and the check itself, shown catching faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/tables/JsonData_Total.hpp"
#include "foundation/tables/TableCheck.hpp"
#include "foundation/tables/TableLoader.hpp"
#include "platform/io/Resources.hpp"

using namespace qm;

namespace {

namespace fs = std::filesystem;
using platform::TextAsset;

const fs::path kContent = fs::path(QM_SOURCE_DIR) / "content";

// Each call builds a new Resources and hands back a list of its own, so a test can work on the
// result without touching what another test reads.
std::vector<TextAsset> PackagedAssets() { return platform::Resources(kContent).LoadAllText("NewJson/common"); }

std::string Describe(const std::vector<qm::TableIssue>& issues) {
    std::string s;
    for (const auto& issue : issues) s += "  " + issue.ToString() + "\n";
    return s;
}

// The packaged set, loaded once for every test of this file.
const JsonData_Total& Packaged() {
    // The lambda runs on the first call alone, so the tables are parsed once and later tests share
    // the result. Only the pointer is kept; the loader's error text and warnings are dropped here,
    // which is why the loader test makes a load of its own.
    static const std::shared_ptr<JsonData_Total> tables = [] {
        auto result = LoadTableSet(PackagedAssets());
        return result.tables;
    }();
    // An EXPECT, since the fatal ASSERT form cannot be used in a function that returns a value. It
    // runs on every call, so a failed load shows up in each test that asks for the tables.
    EXPECT_TRUE(tables) << "the packaged tables do not load";
    // Stands in when the load failed, so that callers get a valid reference instead of a null
    // dereference. It is static because the function returns it by reference.
    static const JsonData_Total empty;
    return tables ? *tables : empty;
}

// --- The packaged data set ----------------------------------------------------------------------

TEST(PackagedTables, LoadThroughTheLoaderWithoutWarnings) {
    // Loaded apart from Packaged() because this test needs the error and the warnings as well as
    // the tables.
    auto assets = PackagedAssets();
    ASSERT_FALSE(assets.empty()) << "no assets in " << (kContent / "NewJson" / "common");
    auto result = LoadTableSet(assets);
    ASSERT_TRUE(result.ok()) << result.error;
    std::string warnings;
    for (const auto& w : result.warnings) warnings += "  " + w + "\n";
    // A warning is an unknown column, a table given twice or a missing table: all data faults here.
    EXPECT_TRUE(result.warnings.empty()) << warnings;
}

TEST(PackagedTables, PassTheTableCheck) {
    // Reads the shared set as it stands. The fault cases further down rely on this result: a fault
    // made in a copy means something only if the unbroken set reports nothing.
    auto issues = qm::CheckTableSet(Packaged());
    EXPECT_TRUE(issues.empty()) << issues.size() << " issue(s):\n" << Describe(issues);
}

// The game's own join of the assets: drop the last character of the first asset, the first and
// last of the middle ones and the first of the last, with commas between.
// Only assets that begin with "{" and end with "}" survive it, so the packaged ones must.
TEST(PackagedTables, SurviveTheFirstAndLastCharacterJoin) {
    auto assets = PackagedAssets();
    // The loop treats index 0 as the first asset and drops its closing brace, so a lone asset
    // would end in a comma with nothing after it. Two are enough: {"a":1} and {"b":2} become
    // {"a":1, followed by "b":2}, which is one object.
    ASSERT_GE(assets.size(), 2u);
    std::string joined;
    for (std::size_t i = 0; i < assets.size(); ++i) {
        const std::string& text = assets[i].text;
        // Fatal, because front() and back() below are undefined on an empty string. The two brace
        // checks are not fatal, so one run names every asset that breaks the rule.
        ASSERT_FALSE(text.empty()) << assets[i].name;
        EXPECT_EQ(text.front(), '{') << assets[i].name << " must begin with '{'";
        EXPECT_EQ(text.back(), '}') << assets[i].name << " must end with '}' (no final line break)";
        if (i == 0)
            joined += text.substr(0, text.size() - 1) + ",";
        else if (i + 1 < assets.size())
            joined += text.substr(1, text.size() - 2) + ",";
        else
            joined += text.substr(1);
    }
    // The last argument turns exceptions off, so bad text comes back as a discarded value for the
    // next line to test.
    nlohmann::json merged = nlohmann::json::parse(joined, nullptr, false);
    ASSERT_FALSE(merged.is_discarded()) << "the joined text is not one JSON object";
    // A key found in two assets counts once in the merged object, so this compares the number of
    // distinct tables with the number the game knows.
    EXPECT_EQ(merged.size(), JsonData_Total::kTableCount);
}

// --- The check catches faults ---------------------------------------------------------------------

TEST(TableCheck, BrokenFixtureNamesTableRowAndColumnOfEachBadReference) {
    // A one-room chapter whose spawn pool names enemy 1099, which has no row, and a relic offer of
    // number "137", which the relic-number dictionary maps to NO_RELIC.
    fs::path folder = fs::path(QM_SOURCE_DIR) / "tests" / "content" / "fixtures";
    // The fixture must stay a single asset holding just these two faults, since the issue count
    // and the order of the issues are both checked below.
    auto assets = platform::Resources(folder).LoadAllText("broken_refs");
    ASSERT_EQ(assets.size(), 1u);
    TableLoadOptions options;
    // The fixture is not a full set, so the loader is told not to insist on every table.
    options.requireEveryTable = false;
    auto result = LoadTableSet(assets, options);
    ASSERT_TRUE(result.ok()) << result.error;

    // Only the reference check runs here, not the whole table check, so the count of two covers
    // broken references alone.
    auto issues = qm::CheckTableReferences(*result.tables);
    ASSERT_EQ(issues.size(), 2u) << Describe(issues);
    // Rows count from zero, as the fault cases below show by breaking element 5 and expecting row
    // 5. Row 1 is therefore the second entry of the list.
    EXPECT_EQ(issues[0].table, "listStageEnemyNormal");
    EXPECT_EQ(issues[0].row, 1);
    EXPECT_EQ(issues[0].column, "Enemy_No");
    EXPECT_EQ(issues[0].ToString(), "listStageEnemyNormal row 1 column Enemy_No: enemy 1099 has no listEnemyData row");
    EXPECT_EQ(issues[1].table, "listRelicRewardData");
    EXPECT_EQ(issues[1].row, 1);
    EXPECT_EQ(issues[1].column, "Relic_No");
    EXPECT_NE(issues[1].message.find("NO_RELIC"), std::string::npos) << issues[1].message;
}

// Returns a reference into the list, so writing to it changes the table set in place; it holds as
// long as the list is not resized. When nothing matches it throws, so a case whose row has left
// the packaged data fails by name instead of writing through end().
template <typename Row, typename Pred>
Row& First(std::vector<Row>& list, Pred pred) {
    auto it = std::find_if(list.begin(), list.end(), pred);
    if (it == list.end()) throw std::runtime_error("no row matches the case");
    return *it;
}

// Turns a row into the index a fault case must return. Callers often pass a predicate that
// compares addresses, which finds the very row First() gave even if another row has equal values.
// With no match the result is the list's size, not -1, because -1 is kept for faults of a table as
// a whole.
template <typename Row, typename Pred>
int IndexOf(const std::vector<Row>& list, Pred pred) {
    return static_cast<int>(std::find_if(list.begin(), list.end(), pred) - list.begin());
}

// One deliberate fault and the place where the check must report it. The edit and the expected row
// sit in one function because the row often has to be searched for, and the place reported may be
// in another table than the one edited.
struct FaultCase {
    const char* name;
    std::function<int(JsonData_Total&)> breakIt;  // makes one fault, returns the row it expects (-1: table)
    const char* table;
    const char* column;
};

// One fault each, made in a copy of the packaged set; the check must report it where it is.
const FaultCase kFaults[] = {
    {"spawn names a missing enemy",
     [](JsonData_Total& t) {
         // Cases that edit a fixed index return that same index; the others look their row up by
         // its values, so they don't depend on the order of the rows.
         t.listStageEnemyNormal[5].Enemy_No = 4242;
         return 5;
     },
     "listStageEnemyNormal", "Enemy_No"},
    {"boss room without its boss",
     [](JsonData_Total& t) {
         // The edit is made in the enemy table but the fault is expected on the room, because it
         // is the room that now lacks its boss. Mode and stage are taken from the edited row to
         // find that room in listStageData.
         auto& boss = First(t.listStageEnemyMajor, [](auto& m) { return m.Locator == 1 && m.Chapter_No == 1; });
         boss.Locator = 0;
         return IndexOf(t.listStageData, [&](auto& s) {
             return s.Mode == boss.Mode && s.Chapter_No == 1 && s.Stage_No == boss.Stage_No;
         });
     },
     "listStageData", "Stage_Type"},
    {"instant room that clears at its first kill",
     [](JsonData_Total& t) {
         t.listStageInstantData[2].Gen_Limit = 1;
         return 2;
     },
     "listStageInstantData", "Gen_Limit"},
    {"room whose spawn set is missing",
     [](JsonData_Total& t) {
         // The room keeps its type and loses only its set. The index is found by address, since
         // other rooms may share the type.
         auto& room = First(t.listStageData, [](auto& s) { return s.Stage_Type == 2; });
         room.Enemy_Set = 999999;
         return IndexOf(t.listStageData, [&](auto& s) { return &s == &room; });
     },
     "listStageData", "Enemy_Set"},
    {"negative drop chance",
     [](JsonData_Total& t) {
         t.listDropMaterialData[3].ChanceAgain = -0.01;
         return 3;
     },
     "listDropMaterialData", "ChanceAgain"},
    {"box reward names a missing item",
     [](JsonData_Total& t) {
         t.listShopBoxRewardData[0].Reward_No = "41099901";
         return 0;
     },
     "listShopBoxRewardData", "Reward_No"},
    {"achievement gives a missing character",
     [](JsonData_Total& t) {
         // Type and number change together: the row was picked for type 21, and the new number is
         // meant to be looked up under type 10000.
         auto& r = First(t.listAchievementRewardData, [](auto& a) { return a.Reward_Type == 21; });
         r.Reward_Type = 10000;
         r.Reward_No = "19999";
         return IndexOf(t.listAchievementRewardData, [&](auto& a) { return &a == &r; });
     },
     "listAchievementRewardData", "Reward_No"},
    {"random reward without its random rows",
     [](JsonData_Total& t) {
         auto& r = First(t.listDailyDungeonRewardData, [](auto& d) { return d.Reward_Type == 101; });
         r.Reward_No = "777";
         return IndexOf(t.listDailyDungeonRewardData, [&](auto& d) { return &d == &r; });
     },
     "listDailyDungeonRewardData", "Reward_No"},
    {"start relic that maps to no kind",
     [](JsonData_Total& t) {
         auto& r = First(t.listStartRewardData, [](auto& s) { return s.Reward_Group == 1; });
         r.Reward_No = 153;
         return IndexOf(t.listStartRewardData, [&](auto& s) { return &s == &r; });
     },
     "listStartRewardData", "Reward_No"},
    {"devil relic that is not a dictionary key",
     [](JsonData_Total& t) {
         t.listDevilRewardData[0].Reward_Relic_B = "198";
         return 0;
     },
     "listDevilRewardData", "Reward_Relic_B"},
    {"offer category differs from the relic category",
     [](JsonData_Total& t) {
         // The relic number is left alone, so the only thing wrong is that the stated category no
         // longer agrees with that relic.
         auto& r = First(t.listRelicRewardData, [](auto& x) { return x.Relic_Type == 36; });
         r.Relic_Type = 1;
         return IndexOf(t.listRelicRewardData, [&](auto& x) { return &x == &r; });
     },
     "listRelicRewardData", "Relic_Type"},
    {"name key without a text row",
     [](JsonData_Total& t) {
         t.listEnemyData[0].Name = "enemy_name_nowhere";
         return 0;
     },
     "listEnemyData", "Name"},
    {"enemy without HP",
     [](JsonData_Total& t) {
         // This and the next two cases hold HP at both ends: 0, -100 and 2147483647, the largest
         // 32-bit int, must each be reported. A check for positive values alone would let the last
         // one through.
         t.listEnemyData[0].HP = 0;
         return 0;
     },
     "listEnemyData", "HP"},
    {"enemy of negative HP",
     [](JsonData_Total& t) {
         t.listEnemyData[1].HP = -100;
         return 1;
     },
     "listEnemyData", "HP"},
    {"enemy no run can kill",
     [](JsonData_Total& t) {
         t.listEnemyData[2].HP = 2147483647;
         return 2;
     },
     "listEnemyData", "HP"},
    {"enemy of negative attack",
     [](JsonData_Total& t) {
         t.listEnemyData[3].At = -5;
         return 3;
     },
     "listEnemyData", "At"},
    {"enemy that takes coins away",
     [](JsonData_Total& t) {
         // The coin cases do the same for Coin_Qty with the smallest and the largest 32-bit int.
         t.listEnemyData[4].Coin_Qty = INT32_MIN;
         return 4;
     },
     "listEnemyData", "Coin_Qty"},
    {"enemy of a fortune in coins",
     [](JsonData_Total& t) {
         t.listEnemyData[5].Coin_Qty = 2147483647;
         return 5;
     },
     "listEnemyData", "Coin_Qty"},
    {"sound that is not in the sound table",
     [](JsonData_Total& t) {
         t.listChapterData[1].BGM = "bgm_unknown";
         return 1;
     },
     "listChapterData", "BGM"},
    {"chapter missing one of its rooms",
     [](JsonData_Total& t) {
         // Room 4 becomes room 40, which leaves a gap in chapter 3 of mode 2. The gap belongs to
         // no room row, so the chapter's own row is where it must be reported, against MaxStage.
         auto& room = First(t.listStageData, [](auto& s) { return s.Mode == 2 && s.Chapter_No == 3 && s.Stage_No == 4; });
         room.Stage_No = 40;
         return IndexOf(t.listChapterData, [](auto& c) { return c.Mode == 2 && c.No == 3; });
     },
     "listChapterData", "MaxStage"},
    {"coefficient the game asks for is missing",
     [](JsonData_Total& t) {
         // Renumbering takes row 27 away without shortening the list. A row that is absent has no
         // index, so the expected row is -1, as in the other cases of something missing from a
         // table.
         First(t.listCoeData, [](auto& c) { return c.No == 27; }).No = 28;
         return -1;
     },
     "listCoeData", "No"},
    {"retry-or-quit error row is missing",
     [](JsonData_Total& t) {
         // Only the letter's case changes, so a lookup that ignored case would miss this fault.
         First(t.listErrorCodeData, [](auto& e) { return e.Code == "x"; }).Code = "X";
         return -1;
     },
     "listErrorCodeData", "Code"},
    {"account level thresholds out of order",
     [](JsonData_Total& t) {
         // Made equal, not lower: the thresholds must strictly rise, and the later of the two rows
         // is the one to be reported.
         t.listUserLvData[4].Exp_Sum = t.listUserLvData[3].Exp_Sum;
         return 4;
     },
     "listUserLvData", "Exp_Sum"},
    {"daily dungeon level without a reward",
     [](JsonData_Total& t) {
         // Every reward row of the level is moved, because one row left behind would still give
         // the level a reward.
         for (auto& r : t.listDailyDungeonRewardData)
             if (r.Mode == 5 && r.Stage_No == 3) r.Stage_No = 30;
         return -1;
     },
     "listDailyDungeonRewardData", "Stage_No"},
    {"item group that cannot be fused further",
     [](JsonData_Total& t) {
         // The row leaves group 302 and takes a new number with it, so the fault is an absence in
         // the group and not a bad value in the row.
         auto& e = First(t.listEquipmentData, [](auto& x) { return x.Group == 302 && x.Class == 4; });
         e.Group = 399;
         e.No = "41039904";
         return -1;
     },
     "listEquipmentData", "Class"},
    {"season tier without a second-track reward",
     [](JsonData_Total& t) {
         First(t.listSeasonRewardData, [](auto& s) { return s.Group == 1 && s.Tier == 7 && s.Pass_Type == 1; }).Pass_Type = 2;
         return -1;
     },
     "listSeasonRewardData", "Tier"},
    {"tutorial step without a text",
     [](JsonData_Total& t) {
         // An empty entry is added after the existing ones, so the check has to look at every
         // element of Desc and not only at the first.
         t.listTutorialData[2].Desc.push_back("");
         return 2;
     },
     "listTutorialData", "Desc"},
    {"untranslated text",
     [](JsonData_Total& t) {
         t.listLocalizingData[10].jp.clear();
         return 10;
     },
     "listLocalizingData", "jp"},
};

// GoogleTest finds this through the parameter's namespace and prints the case name in its
// messages; without it a failure would show the struct as raw bytes.
void PrintTo(const FaultCase& fault, std::ostream* os) { *os << fault.name; }

// Holds no state of its own; a case differs from the next only in its parameter.
class TableCheckFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(TableCheckFault, IsReportedWhereItIs) {
    const FaultCase& fault = GetParam();
    // A copy, so the fault stays out of the shared set and the next case starts from unbroken
    // tables.
    JsonData_Total broken = Packaged();
    int row = fault.breakIt(broken);
    auto issues = qm::CheckTableSet(broken);
    ASSERT_FALSE(issues.empty()) << fault.name << ": not reported";
    // One edit may upset more than one rule, so the expected issue only has to be among those
    // reported. Table, column and row must match in the same issue.
    bool found = std::any_of(issues.begin(), issues.end(), [&](const qm::TableIssue& i) {
        return i.table == fault.table && i.column == fault.column && i.row == row;
    });
    EXPECT_TRUE(found) << fault.name << ": expected " << fault.table << " row " << row << " column " << fault.column
                       << ", got:\n"
                       << Describe(issues);
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique, so
// two case names must not differ in punctuation alone.
INSTANTIATE_TEST_SUITE_P(OneFaultEach, TableCheckFault, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             std::string name;
                             // "retry-or-quit error row is missing" becomes
                             // retry_or_quit_error_row_is_missing. The cast is needed because
                             // isalnum is undefined for a negative char.
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

}  // namespace
