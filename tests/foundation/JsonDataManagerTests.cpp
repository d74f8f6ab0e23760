// The table manager as a component and the lookup managers' creation in a World.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/lookups/EnemyDataManager.hpp"
#include "foundation/lookups/ModeDataManager.hpp"
#include "foundation/lookups/NpcDataManager.hpp"
#include "foundation/lookups/PlayerDataManager.hpp"
#include "foundation/lookups/QuestDataManager.hpp"
#include "foundation/lookups/RelicDataManager.hpp"
#include "foundation/lookups/ShopDataManager.hpp"
#include "foundation/lookups/StageDataManager.hpp"
#include "foundation/tables/JsonDataManager.hpp"
#include "foundation/tables/JsonData_Total.hpp"
#include "platform/core/World.hpp"

using namespace qm;

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using platform::TextAsset;

// A table set text with every table, where listCoeData holds one row numbered `coeNo`.
std::string FullSet(int coeNo) {
    JsonData_Total set;
    // The row number works as a fingerprint: the tests read it back to see which asset the loaded
    // set came from.
    set.listCoeData = {{coeNo, "marker", 1}};
    return Json(set).dump();
}

// A data folder of its own per test, removed afterwards.
class TableManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        root = fs::temp_directory_path() /
               ("qm_tables_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        // The folder has to exist before a manager is created, since loading happens in its
        // creation calls.
        fs::create_directories(root / "NewJson" / "common");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void Write(const std::string& name, const std::string& text) {
        // Binary mode keeps the byte-order mark and line breaks exactly as given. The temporary
        // stream closes at the end of the statement, so the text is on disk before a manager reads
        // it.
        std::ofstream(root / "NewJson" / "common" / name, std::ios::binary) << text;
    }
    platform::WorldOptions Options() const {
        platform::WorldOptions o;
        o.app.dataPath = root.string();
        return o;
    }
    // Splits a full set over two assets, the second with a byte-order mark and a trailing line break.
    void WriteSplitSet() {
        Json all = Json::parse(FullSet(42));
        Json first = Json::object(), second = Json::object();
        int i = 0;
        // Deals the tables out in turn, so neither asset holds a full set and loading succeeds
        // only if both are combined.
        for (auto& [key, value] : all.items()) (i++ % 2 ? second : first)[key] = value;
        // The row fills in three columns only; a row without the others still loads.
        first["listStageData"] = Json::array({{{"Chapter_No", 1}, {"Stage_No", 1}, {"Mode", 1}}});
        // Written before a_first but expected after it in the asset list, so the order comes from
        // the names and not from the time of writing.
        Write("b_second.json", "\xEF\xBB\xBF" + second.dump(2) + "\n");
        Write("a_first.json", first.dump());
    }

    fs::path root;
};

TEST_F(TableManagerTest, LoadsTheCommonFolderWhenCreated) {
    WriteSplitSet();
    Write("notes.md", "not a text asset");
    platform::World w(Options());
    // Without a BuildScope the creation calls run inside AddComponent, so the set is already
    // loaded when it returns.
    auto* manager = w.CreateObject("Tables")->AddComponent<JsonDataManager>();
    EXPECT_EQ(JsonDataManager::_this.get(), manager);
    ASSERT_TRUE(manager->IsLoaded()) << manager->GetLoadError();
    // Two assets, not three: the .md file is passed over. Asset names carry no extension.
    ASSERT_EQ(manager->_listTextAsset_common.size(), 2u);
    EXPECT_EQ(manager->_listTextAsset_common[0].name, "a_first");
    EXPECT_EQ(manager->_listTextAsset_common[1].name, "b_second");
    const JsonData_Total& set = *manager->GetJsonData();
    ASSERT_EQ(set.listCoeData.size(), 1u);
    EXPECT_EQ(set.listCoeData[0].No, 42);
    EXPECT_EQ(set.listStageData.size(), 1u);
}

TEST_F(TableManagerTest, KoreanOverrideListReplacesTheWholeSetByItsLastAsset) {
    WriteSplitSet();
    platform::World w(Options());
    JsonDataManager* manager = nullptr;
    {
        platform::World::BuildScope scope(w);
        manager = w.CreateObject("Tables")->AddComponent<JsonDataManager>();
        // Filled in before the scope closes, because loading takes place there. No language is
        // chosen in this test, and the Korean list is the one used while the English one is
        // ignored.
        manager->_listTextAsset_ko = {{"ko_1", FullSet(1)}, {"ko_2", FullSet(2)}};
        manager->_listTextAsset_en = {{"en_1", FullSet(3)}};
    }
    ASSERT_TRUE(manager->IsLoaded()) << manager->GetLoadError();
    // Both Korean assets are full sets and each replaces what came before it, so number 2 from the
    // last one remains.
    EXPECT_EQ(manager->GetJsonData()->listCoeData.at(0).No, 2);
    EXPECT_TRUE(manager->GetJsonData()->listStageData.empty()) << "nothing of the common set is merged in";
}

TEST_F(TableManagerTest, LanguageSelectsItsOverrideList) {
    WriteSplitSet();
    platform::World w(Options());
    JsonDataManager* manager = nullptr;
    {
        // The Korean list stays empty, so the load at the end of this scope takes the common set.
        platform::World::BuildScope scope(w);
        manager = w.CreateObject("Tables")->AddComponent<JsonDataManager>();
        manager->_listTextAsset_jp = {{"jp", FullSet(2)}};
        manager->_listTextAsset_en = {{"en", FullSet(3)}};
        manager->_listTextAsset_ch_simp = {{"chs", FullSet(4)}};
        manager->_listTextAsset_ch_trad = {{"cht", FullSet(5)}};
    }
    struct Case {
        const char* language;
        int coe;
    } cases[] = {{"Korean", 42},  // empty Korean list: the common set
                 {"Japanese", 2}, {"English", 3}, {"ChineseSimplified", 4}, {"ChineseTraditional", 5},
                 {"German", 42},  {"", 42}};
    // The same manager loads again and again, so each case must fully replace the one before:
    // after ChineseTraditional gave 5, German has to bring back 42.
    for (const auto& c : cases) {
        ASSERT_TRUE(manager->LoadJson(c.language)) << c.language << ": " << manager->GetLoadError();
        EXPECT_EQ(manager->GetJsonData()->listCoeData.at(0).No, c.coe) << c.language;
        // A repeated load must not append the common assets again, or the list would grow with
        // each language.
        EXPECT_EQ(manager->_listTextAsset_common.size(), 2u);
    }
}

// Deliberately strict: an override asset without every table is refused instead
// of leaving those tables absent.
TEST_F(TableManagerTest, OverrideWithoutEveryTableRefusesToStart) {
    WriteSplitSet();
    platform::World w(Options());
    std::vector<std::string> errors;
    w.SetLogSink([&](platform::LogLevel level, std::string_view text) {
        if (level == platform::LogLevel::Error) errors.emplace_back(text);
    });
    JsonDataManager* manager = nullptr;
    {
        platform::World::BuildScope scope(w);
        manager = w.CreateObject("Tables")->AddComponent<JsonDataManager>();
        // Valid JSON, but with only one of the tables.
        manager->_listTextAsset_ko = {{"ko_partial", R"({"listCoeData":[{"No":9}]})"}};
    }
    EXPECT_FALSE(manager->IsLoaded());
    // The message has to name both the list at fault and a table that is absent from it.
    EXPECT_NE(manager->GetLoadError().find("override list of Korean"), std::string::npos)
        << manager->GetLoadError();
    EXPECT_NE(manager->GetLoadError().find("listAchievementData"), std::string::npos);
    // Even after a refusal the getter returns a set, an empty one, so readers get no null pointer
    // and no half-filled tables.
    ASSERT_NE(manager->GetJsonData(), nullptr);
    EXPECT_TRUE(manager->GetJsonData()->listCoeData.empty()) << "no partial table set";
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(TableManagerTest, BadOrMissingTableTextRefusesToStart) {
    // Each case lists the files to write and the pieces of text that must all appear in the load
    // error. In "61 of 62" the asset supplies a single table, which leaves 61 of the 62 missing.
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        std::vector<std::string> mentions;
    } cases[] = {
        {"empty folder", {}, {"NewJson/common"}},
        {"invalid JSON", {{"a.json", FullSet(1)}, {"b.json", "{\"listX\": [}"}}, {"'b'", "line 1"}},
        {"a table missing", {{"a.json", R"({"listCoeData":[]})"}}, {"61 of 62"}},
        {"a bad column",
         {{"a.json", FullSet(1)}, {"b.json", R"({"listChapterData":[{"No":"one"}]})"}},
         {"'b'", "'listChapterData'", "row 0", "'No'"}},
    };
    for (const auto& c : cases) {
        // Empties the folder between cases; otherwise a file from one case would be loaded in the
        // next.
        fs::remove_all(root / "NewJson" / "common");
        fs::create_directories(root / "NewJson" / "common");
        for (const auto& [name, text] : c.files) Write(name, text);
        platform::World w(Options());
        // The errors are expected here, so the log output is swallowed and only GetLoadError() is
        // examined.
        w.SetLogSink([](platform::LogLevel, std::string_view) {});
        auto* manager = w.CreateObject("Tables")->AddComponent<JsonDataManager>();
        EXPECT_FALSE(manager->IsLoaded()) << c.what;
        for (const auto& m : c.mentions)
            EXPECT_NE(manager->GetLoadError().find(m), std::string::npos)
                << c.what << ": " << manager->GetLoadError();
        EXPECT_NE(manager->GetJsonData(), nullptr) << c.what;
    }
}

TEST_F(TableManagerTest, LookupManagersTakeTheirListsAfterTheTableManagerWhateverTheOrderAdded) {
    JsonData_Total set;
    set.listStageData = {{1, 1, 1, 11, 0, 0, 0, 1}};
    set.listCharacterData.resize(1);
    set.listCharacterData[0].No = "10001";
    set.listCharacterData[0].Is_Open = 1;
    set.listRelicData.resize(1);
    set.listRelicData[0].No = "134";
    // This list and the next start in the opposite order to the one expected below, so the checks
    // fail if no sorting takes place.
    set.listSlimeBookData = {{2, 2}, {1, 1}};
    set.listPopupShopWeeklyData = {{"a", 1, 0}, {"b", 2, 0}};
    set.listAchievementData.resize(1);
    set.listAchievementData[0].Is_Open = 1;
    set.listStoreRewardData.resize(1);
    set.listStoreRewardData[0].Chapter_No = 1;
    set.listTimeAttackGradeData = {{1, 1, 1, 60}};
    Write("all.json", Json(set).dump());

    platform::World w(Options());
    {
        // All creation calls are held back until the scope closes. The table manager is added
        // last, yet its set must be loaded before the lookup managers take their lists.
        platform::World::BuildScope scope(w);
        auto* lookups = w.CreateObject("Lookups");
        lookups->AddComponent<StageDataManager>();
        lookups->AddComponent<PlayerDataManager>();
        lookups->AddComponent<RelicDataManager>();
        lookups->AddComponent<EnemyDataManager>();
        lookups->AddComponent<ShopDataManager>();
        lookups->AddComponent<QuestDataManager>();
        lookups->AddComponent<NpcDataManager>();
        lookups->AddComponent<ModeDataManager>();
        w.CreateObject("Tables")->AddComponent<JsonDataManager>();
    }
    ASSERT_TRUE(JsonDataManager::_this);
    ASSERT_TRUE(JsonDataManager::_this->IsLoaded()) << JsonDataManager::_this->GetLoadError();
    ASSERT_TRUE(StageDataManager::_this && PlayerDataManager::_this && RelicDataManager::_this &&
                EnemyDataManager::_this && ShopDataManager::_this && QuestDataManager::_this &&
                NpcDataManager::_this && ModeDataManager::_this);
    EXPECT_NE(StageDataManager::_this->GetStageData(1, 1, 1), nullptr);
    EXPECT_NE(PlayerDataManager::_this->FindPlayerNormalData("10001"), nullptr);
    // The row was written with only its No filled in; the enum value is worked out from "134" when
    // the relic manager takes its list.
    EXPECT_EQ(RelicDataManager::_this->FindRelic("134")->Type_enum, RelicTemper::EXTRA_LIFE);
    // The in-place steps are seen by every reader of the table set.
    const auto& tables = *JsonDataManager::_this->GetJsonData();
    // Read from the table manager's own set, not through the lookups, which shows that the rows
    // are shared and were changed in place. Slime book rows end up ascending by Order, weekly shop
    // rows with the higher Group first.
    EXPECT_EQ(tables.listRelicData[0].Type_enum, RelicTemper::EXTRA_LIFE);
    EXPECT_EQ(tables.listSlimeBookData[0].Order, 1);
    EXPECT_EQ(tables.listPopupShopWeeklyData[0].Group, 2);
    EXPECT_EQ(QuestDataManager::_this->GetAchievementDataList().size(), 1u);
    EXPECT_EQ(NpcDataManager::_this->GetNpcDataList_Store(1).size(), 1u);
    EXPECT_NE(ModeDataManager::_this->GetTimeAttackGradeData(1, 1, 1), nullptr);
}

TEST_F(TableManagerTest, DestroyedManagersReadAsEmptyAndTheirReadersKeepTheRows) {
    JsonData_Total set;
    set.listStageData = {{1, 1, 1, 11, 0, 0, 0, 1}};
    Write("all.json", Json(set).dump());
    platform::World w(Options());
    w.SetLogSink([](platform::LogLevel, std::string_view) {});
    auto* tablesObject = w.CreateObject("Tables");
    tablesObject->AddComponent<JsonDataManager>();
    // Created after the table manager and without a scope, so it takes its lists at once.
    auto* stages = w.CreateObject("Stages")->AddComponent<StageDataManager>();
    w.Destroy(tablesObject);
    // The destruction is complete after this frame; the checks on _this come after it for that
    // reason.
    w.Step(0.02f);
    EXPECT_FALSE(JsonDataManager::_this);
    // With no manager left, CurrentTables() still returns a set that can be read, and it is empty.
    EXPECT_TRUE(JsonDataManager::CurrentTables()->listStageData.empty());
    // The lookup manager shares ownership of the set, so its rows outlive the table manager and
    // the pointers into them stay valid.
    ASSERT_NE(stages->GetStageData(1, 1, 1), nullptr) << "the lookups share the table set";
    EXPECT_EQ(stages->GetStageData(1, 1, 1)->Enemy_Set, 11);

    // A lookup manager created with no table manager starts empty.
    auto* late = w.CreateObject("Late")->AddComponent<StageDataManager>();
    // The newest lookup manager takes over _this, although the earlier one still exists.
    EXPECT_EQ(StageDataManager::_this.get(), late);
    EXPECT_TRUE(late->_listStageData.empty());
}

TEST_F(TableManagerTest, PlayerOverridesReturnToZeroWhenTheManagerIsDisabled) {
    platform::World w(Options());
    w.SetLogSink([](platform::LogLevel, std::string_view) {});
    auto* go = w.CreateObject("Players");
    go->AddComponent<PlayerDataManager>();
    // These are static and would outlast the world, so values left in them would carry over into
    // later tests.
    PlayerDataManager::_gPlayerAttack = 500;
    PlayerDataManager::_gPlayerHp = 9000;
    // The reset happens within this call; no step is needed before the values read zero.
    go->SetActive(false);
    EXPECT_EQ(PlayerDataManager::_gPlayerAttack, 0);
    EXPECT_EQ(PlayerDataManager::_gPlayerHp, 0);
}

}  // namespace

namespace {

// The shipped data set loads through the real loader: every table present, nothing ignored.
TEST(ShippedTables, ContentLoadsWithoutErrorsOrWarnings) {
    const char* env = std::getenv("QM_CONTENT_DIR");
    // The environment variable wins; without it the path is built from the source directory fixed
    // at compile time.
    const fs::path content = env ? fs::path(env) : fs::path(QM_SOURCE_DIR) / "content";
    // A checkout without the data skips the test instead of failing it.
    if (!fs::is_directory(content / "NewJson" / "common")) GTEST_SKIP() << "no content/NewJson/common";
    platform::WorldOptions options;
    options.app.dataPath = content.string();
    platform::World w(options);
    auto* manager = w.CreateObject("Tables")->AddComponent<JsonDataManager>();
    ASSERT_TRUE(manager->IsLoaded()) << manager->GetLoadError();
    // ADD_FAILURE does not end the test, so one run reports all the warnings.
    for (const auto& warning : manager->GetLoadWarnings()) ADD_FAILURE() << warning;
    EXPECT_FALSE(manager->GetJsonData()->listCharacterData.empty());
}

}  // namespace
