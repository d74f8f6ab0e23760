// The table loader: merging assets, the mend of the join, error positions, strictness.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/tables/JsonData_Total.hpp"
#include "foundation/tables/TableLoader.hpp"

using namespace qm;

namespace {

using platform::TextAsset;
using Json = nlohmann::json;

TableLoadOptions Lenient() {
    return TableLoadOptions{.requireEveryTable = false};
}

// An asset text holding every table as an empty list.
std::string AllTablesEmpty() {
    return Json(JsonData_Total{}).dump();
}

bool HasWarningContaining(const TableLoadResult& r, const std::string& part) {
    for (const auto& w : r.warnings)
        if (w.find(part) != std::string::npos) return true;
    return false;
}

TEST(TableLoader, ThreeAssetsWithOneKeyEachMergeInFolderOrder) {
    std::vector<TextAsset> assets = {
        {"a", R"({"listCoeData":[{"No":1,"Var":"crit","Value":1.5}]})"},
        {"b", R"({"listUserLvData":[{"Level":1,"XP":0,"Exp_Sum":100,"Reward_Jewel":0}]})"},
        {"c", R"({"listTutorialData":[{"No":3,"Desc":["t1","t2"]}]})"},
    };
    auto r = LoadTableSet(assets, Lenient());
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.tables->listCoeData.size(), 1u);
    EXPECT_FLOAT_EQ(r.tables->listCoeData[0].Value, 1.5f);
    ASSERT_EQ(r.tables->listUserLvData.size(), 1u);
    EXPECT_EQ(r.tables->listUserLvData[0].Exp_Sum, 100);
    ASSERT_EQ(r.tables->listTutorialData.size(), 1u);
    EXPECT_EQ(r.tables->listTutorialData[0].Desc, (std::vector<std::string>{"t1", "t2"}));
}

// A naive join dropped the first and last characters of each asset; these texts broke it. Each
// asset is now parsed alone, so all of them load like the plain text.
TEST(TableLoader, AssetsThatTheJoinWouldBreakLoad) {
    const std::string plain = R"({"listCoeData":[{"No":7,"Var":"x","Value":2}]})";
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"plain", plain},
        {"byte-order mark", "\xEF\xBB\xBF" + plain},
        {"trailing line break", plain + "\n"},
        {"trailing CRLF", plain + "\r\n"},
        {"trailing blanks", plain + "   \t"},
        {"leading blanks and line breaks", "\n  " + plain},
        {"mark and line break", "\xEF\xBB\xBF" + plain + "\n"},
    };
    for (const auto& c : cases) {
        // Second in a folder of three, and alone.
        std::vector<TextAsset> three = {{"a", R"({"listSeasonData":[]})"
                                              "\n"},
                                        {"b", c.text},
                                        {"c", "{}\n"}};
        for (const auto& assets : {three, std::vector<TextAsset>{{"b", c.text}}}) {
            auto r = LoadTableSet(assets, Lenient());
            ASSERT_TRUE(r.ok()) << c.what << ": " << r.error;
            ASSERT_EQ(r.tables->listCoeData.size(), 1u) << c.what;
            EXPECT_EQ(r.tables->listCoeData[0].No, 7) << c.what;
        }
    }
}

// A tutorial line without a text would hold every later step back: the set is refused, naming it.
TEST(TableLoader, ATutorialStepWithoutATextIsRefused) {
    std::vector<TextAsset> assets = {{"t", R"({"listTutorialData":[{"No":3,"Desc":["t1"]},{"No":4,"Desc":["t2",""]}]})"}};
    auto r = LoadTableSet(assets, Lenient());
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find("row 1 (tutorial 4) line 2 has no text"), std::string::npos) << r.error;
}

TEST(TableLoader, SingleAssetIsTakenWhole) {
    auto r = LoadTableSet({{"all", AllTablesEmpty()}});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.warnings.empty());
}

TEST(TableLoader, EveryTableIsReadByItsKey) {
    // One default row in each of the 62 tables, written and read back through the loader.
    JsonData_Total full;
    full.ForEachTable([](const char*, auto& list) { list.resize(1); });
    auto r = LoadTableSet({{"all", Json(full).dump()}});
    ASSERT_TRUE(r.ok()) << r.error;
    std::size_t tables = 0;
    r.tables->ForEachTable([&](const char* key, const auto& list) {
        ++tables;
        EXPECT_EQ(list.size(), 1u) << key;
    });
    EXPECT_EQ(tables, JsonData_Total::kTableCount);
    EXPECT_EQ(Json(*r.tables), Json(full));
}

TEST(TableLoader, ColumnsKeepTheirTypes) {
    auto r = LoadTableSet({{"t", R"({
        "listPushData":[{"Seconds":8640000000,"Title":"p1","Text":"p2","No":1}],
        "listDropEquipData":[{"Chapter_No":2,"Index":1,"Equip_No":"41010101","Chance":0.123456789012,"ChanceAgain":0.5,"Mode":1}],
        "listRelicData":[{"No":"140","Type_enum":36}],
        "listSoundData":[{"type":1,"name":"bgm_title","volume":0.8,"loop":1}]
    })"}},
                          Lenient());
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.tables->listPushData[0].Seconds, 8640000000LL);
    EXPECT_DOUBLE_EQ(r.tables->listDropEquipData[0].Chance, 0.123456789012);
    EXPECT_EQ(r.tables->listDropEquipData[0].Equip_No, "41010101");
    EXPECT_EQ(r.tables->listRelicData[0].Type_enum, RelicTemper::BLAST);
    // listSoundData is parsed (and read by nothing).
    ASSERT_EQ(r.tables->listSoundData.size(), 1u);
    EXPECT_EQ(r.tables->listSoundData[0].name, "bgm_title");
}

TEST(TableLoader, MissingAndNullColumnsKeepDefaults) {
    auto r = LoadTableSet({{"t", R"({"listEnemyData":[{"No":5,"HP":null}]})"}}, Lenient());
    ASSERT_TRUE(r.ok()) << r.error;
    const EnemyData& e = r.tables->listEnemyData.at(0);
    EXPECT_EQ(e.No, 5);
    EXPECT_EQ(e.HP, 0);
    EXPECT_EQ(e.Name, "");
    EXPECT_EQ(r.tables->listRelicData.size(), 0u);
    EXPECT_EQ(EnemyData{}.Move_Max, 0);
}

// Bad table text: an error that names the asset, the table, the row, the column and the position.
TEST(TableLoader, BadTextIsAnErrorNamingWhereItIs) {
    struct Case {
        const char* what;
        std::vector<TextAsset> assets;
        std::vector<std::string> mentions;
    } cases[] = {
        {"invalid JSON",
         {{"good", R"({"listCoeData":[]})"},
          {"stage", "{\n  \"listStageData\": [\n    {\"Chapter_No\": 1,,}\n  ]\n}"}},
         {"'stage'", "line 3", "column"}},
        {"text in a number column",
         {{"enemy", R"({"listEnemyData":[{"No":1},{"No":2,"HP":"many"}]})"}},
         {"'enemy'", "'listEnemyData'", "row 1", "column 'HP'", "\"many\""}},
        {"number in a text column",
         {{"chars", R"({"listCharacterData":[{"No":10001}]})"}},
         {"'chars'", "'listCharacterData'", "row 0", "column 'No'"}},
        {"row that is not an object",
         {{"coe", R"({"listCoeData":[{"No":1}, 42]})"}},
         {"'coe'", "'listCoeData'", "row 1"}},
        {"table that is not a list",
         {{"coe", R"({"listCoeData":{"No":1}})"}},
         {"'coe'", "'listCoeData'", "list"}},
        {"asset that is not an object", {{"rows", R"([{"No":1}])"}}, {"'rows'", "object"}},
        {"empty asset", {{"blank", "\xEF\xBB\xBF\n"}}, {"'blank'"}},
        {"text after the object",
         {{"two", R"({"listCoeData":[]} {"listSeasonData":[]})"}},
         {"'two'", "line 1"}},
        {"no assets", {}, {"no table assets"}},
    };
    for (const auto& c : cases) {
        auto r = LoadTableSet(c.assets, Lenient());
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_EQ(r.tables, nullptr) << c.what;
        for (const auto& m : c.mentions)
            EXPECT_NE(r.error.find(m), std::string::npos) << c.what << ": " << r.error;
    }
}

TEST(TableLoader, MissingTablesFailUnlessAllowed) {
    std::vector<TextAsset> assets = {{"one", R"({"listCoeData":[]})"}};
    auto strict = LoadTableSet(assets);
    EXPECT_FALSE(strict.ok());
    EXPECT_NE(strict.error.find("61 of 62 tables are missing"), std::string::npos) << strict.error;
    EXPECT_NE(strict.error.find("listAchievementData"), std::string::npos);

    auto lenient = LoadTableSet(assets, Lenient());
    ASSERT_TRUE(lenient.ok());
    EXPECT_TRUE(lenient.tables->listAchievementData.empty());
    EXPECT_TRUE(HasWarningContaining(lenient, "listAchievementData"));
}

TEST(TableLoader, KeyGivenTwiceTakesTheLaterAssetAndWarns) {
    auto r = LoadTableSet(
        {{"a", R"({"listCoeData":[{"No":1}]})"}, {"b", R"({"listCoeData":[{"No":2},{"No":3}]})"}}, Lenient());
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r.tables->listCoeData.size(), 2u);
    EXPECT_EQ(r.tables->listCoeData[0].No, 2);
    EXPECT_TRUE(HasWarningContaining(r, "'listCoeData' is given by assets 'a' and 'b'"));
}

TEST(TableLoader, UnknownKeysAndColumnsAreIgnoredWithAWarning) {
    auto r = LoadTableSet({{"a", R"({"listCoeData":[{"No":1,"Valeu":3}],"listNothing":[]})"}}, Lenient());
    ASSERT_TRUE(r.ok());
    EXPECT_FLOAT_EQ(r.tables->listCoeData[0].Value, 0);
    EXPECT_TRUE(HasWarningContaining(r, "'listNothing' names no table"));
    EXPECT_TRUE(HasWarningContaining(r, "column 'Valeu'"));

    // Rows are looked up by their keys only when those differ from the row before: an unknown
    // column is found in whichever row brings it, once, and a row back to the usual keys after
    // it hides none.
    auto rows = LoadTableSet({{"a", R"({"listCoeData":[{"No":1,"Value":1},{"No":2,"Value":2},{"No":3,"Valeu":3},
        {"No":4,"Value":4},{"Extra":0,"No":5,"Value":5},{"Extra":1,"No":6,"Value":6},{"No":7,"Value":7,"Zed":1}]})"}},
                             Lenient());
    ASSERT_TRUE(rows.ok()) << rows.error;
    ASSERT_EQ(rows.tables->listCoeData.size(), 7u);
    std::vector<std::string> columns;
    for (const auto& w : rows.warnings)
        if (w.find("is not a column") != std::string::npos) columns.push_back(w.substr(w.find("column '")));
    EXPECT_EQ(columns, (std::vector<std::string>{"column 'Extra' is not a column of its rows; ignored",
                                                 "column 'Valeu' is not a column of its rows; ignored",
                                                 "column 'Zed' is not a column of its rows; ignored"}));
}

}  // namespace

// The table tools load strictly: each row gives every column with a value the row keeps as given.
TEST(TableLoader, StrictColumnsNameEachRowAndColumnThatIsNotKeptAsGiven) {
    struct Case {
        const char* row;
        const char* fault;  // empty: no fault
    } cases[] = {
        {R"({"No":1,"Var":"crit","Value":1.5})", ""},
        {R"({"No":1,"Var":"crit","Value":2})", ""},  // an integer serves a number column
        {R"({"No":1,"Var":"crit"})", "row 0, column 'Value': missing"},
        {R"({"No":1.5,"Var":"crit","Value":1})", "row 0, column 'No': 1.5 is kept as 1"},
    };
    for (const auto& c : cases) {
        std::vector<TextAsset> assets = {{"a", std::string(R"({"listCoeData":[)") + c.row + "]}"}};
        TableLoadOptions strict = Lenient();
        strict.strictColumns = true;
        auto r = LoadTableSet(assets, strict);
        ASSERT_TRUE(r.ok()) << c.row << ": " << r.error;
        std::vector<std::string> faults;
        for (const auto& w : r.warnings)
            if (w.find("listCoeData") != std::string::npos) faults.push_back(w);
        if (*c.fault == '\0') {
            EXPECT_TRUE(faults.empty()) << c.row << ": " << (faults.empty() ? "" : faults[0]);
        } else {
            ASSERT_EQ(faults.size(), 1u) << c.row;
            EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
        }
        // The game's own load keeps defaults and says nothing of these.
        EXPECT_FALSE(HasWarningContaining(LoadTableSet(assets, Lenient()), "listCoeData")) << c.row;
    }
    // A number its field cannot hold is no value at all: both loads refuse it, naming the place.
    TableLoadOptions strict = Lenient();
    strict.strictColumns = true;
    for (const char* row : {R"({"No":3000000000,"Var":"crit","Value":1})", R"({"No":1,"Var":"crit","Value":1e300})"}) {
        std::vector<TextAsset> wide = {{"a", std::string(R"({"listCoeData":[)") + row + "]}"}};
        for (const auto& options : {strict, Lenient()}) {
            auto r = LoadTableSet(wide, options);
            EXPECT_FALSE(r.ok()) << row;
            EXPECT_NE(r.error.find("row 0, column '"), std::string::npos) << r.error;
        }
    }
}
