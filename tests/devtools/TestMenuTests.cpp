// The lobby test host and its menus: the panels' start-up, the pickers, the test relic list,
// the enemy value editor (which leaves the table alone and shows no reference value when nothing
// loaded one) and the enemy table file.
#include <gtest/gtest.h>

#include <cstdlib>

#include "devtools/TestMenus.hpp"
#include "foundation/core/DeveloperProbe.hpp"
#include "foundation/lookups/EnemyDataManager.hpp"
#include "foundation/lookups/PlayerDataManager.hpp"
#include "foundation/lookups/RelicDataManager.hpp"
#include "foundation/tables/JsonDataManager.hpp"
#include "platform/io/Files.hpp"
#include "platform/render/Screen.hpp"
#include "progress/AccountTestSupport.hpp"

namespace qm::test {
namespace {

// Sets up the host component and its panels on one object, with their references filled in by hand
// where a scene would supply them. The data managers read the packaged tables, so the tests
// compare panel output with live rows instead of copied figures. The equip and inven panels share
// a type, which is why the fixture keeps its own pointer to each.
class TestMenuTest : public AccountTest {
protected:
    // Order matters here. The tables are loaded before the managers that look rows up in them, and
    // one frame runs so those managers have started. Then the host and panels are wired completely
    // before the second frame, because their start-up already uses the references, as the first
    // test's checks on the initial state show.
    void SetUp() override {
        AccountTest::SetUp();
        // The environment variable takes precedence, so the suite can run against another content
        // folder; without it the source tree's content is used.
        const char* dir = std::getenv("QM_CONTENT_DIR");
        world->app().dataPath = dir ? dir : QM_SOURCE_DIR "/content";
        auto* packaged = world->CreateObject("JsonDataManager")->AddComponent<JsonDataManager>();
        // A fatal assertion in SetUp makes gtest skip the test body, so no test goes on to use
        // tables that failed to load.
        ASSERT_TRUE(packaged->IsLoaded()) << packaged->GetLoadError();
        tables = packaged->GetJsonData();
        world->CreateObject("PlayerDataManager")->AddComponent<PlayerDataManager>();
        world->CreateObject("RelicDataManager")->AddComponent<RelicDataManager>();
        world->CreateObject("EnemyDataManager")->AddComponent<EnemyDataManager>();
        world->Step(1.0f / 60);

        auto* go = world->CreateObject("TestHost");
        host = go->AddComponent<MainScene>();
        host->_goTestMenu = world->CreateObject("TestMenu");
        // Gives the component a panel object of its own and returns the same pointer with its
        // concrete type, so one statement can fill both the host's field and the fixture's.
        auto panel = [&](auto* c, const char* name) {
            c->_goPanel = world->CreateObject(name);
            return c;
        };
        host->_scrEquip = equip = panel(go->AddComponent<TestMenu_Equip>(), "Equip");
        host->_scrInven = inven = panel(go->AddComponent<TestMenu_Equip>(), "Inven");
        host->_scrPlayer = player = panel(go->AddComponent<TestMenu_Player>(), "Player");
        host->_scrRelic = relic = panel(go->AddComponent<TestMenu_Relic>(), "Relic");
        host->_scrEnemy = enemy = panel(go->AddComponent<TestMenu_Enemy>(), "Enemy");
        player->_textPlayerNormalData = world->CreateObject("Stats")->AddComponent<platform::Text>();
        player->_inputPlayerData = world->CreateObject("No")->AddComponent<platform::InputField>();
        relic->_dropdown = world->CreateObject("Pick")->AddComponent<platform::Dropdown>();
        relic->_dropdown_delete = world->CreateObject("Delete")->AddComponent<platform::Dropdown>();
        relic->_textDesc = world->CreateObject("Desc")->AddComponent<platform::Text>();
        enemy->_dropDown = world->CreateObject("Values")->AddComponent<platform::Dropdown>();
        enemy->_inputEnemyDataValue = world->CreateObject("Value")->AddComponent<platform::InputField>();
        enemy->_textEnemyVariName = world->CreateObject("ValueName")->AddComponent<platform::Text>();
        // Starting values the editor tests rely on: 2.5 is read back as text, and the whole number
        // 100 is later overwritten with a fraction.
        enemy->_inputData.HP = 100, enemy->_inputData.At = 10, enemy->_inputData.Move_Speed = 2.5f;
        // Saving resolves its path from this folder, so the tests write into their temporary
        // directory and leave the packaged content as it was.
        enemy->_pathWorkingFolder = folder;
        world->Step(1.0f / 60);
    }
    std::shared_ptr<JsonData_Total> tables;
    MainScene* host = nullptr;
    TestMenu_Equip* equip = nullptr;
    TestMenu_Equip* inven = nullptr;
    TestMenu_Player* player = nullptr;
    TestMenu_Relic* relic = nullptr;
    TestMenu_Enemy* enemy = nullptr;
};

// After start-up the menu root is hidden although the relic panel already counts as shown, so the
// two states are independent: opening the menu reveals whichever panel was last chosen.
TEST_F(TestMenuTest, HostStartsPanelsAndShowsOnePanelAtATime) {
    EXPECT_FALSE(host->_goTestMenu->activeSelf());
    EXPECT_TRUE(relic->IsShown());
    EXPECT_EQ(equip->_iEquipGroupNum, (std::array<int32_t, 4>{1001, 2001, 3001, 4001}));
    // The option is a zero-based offset within the group: index 2 on a base of 3001 gives 3003,
    // stored in slot 2. Running Init again must not put 3001 back.
    equip->Dropdown_HatGruop(2);
    equip->Init();  // a second start changes nothing
    EXPECT_EQ(equip->_iEquipGroupNum[2], 3003);
    EXPECT_EQ(world->Get<platform::Screen>().sleepTimeout(), platform::Screen::kNeverSleep);

    // The probe is called statically and finds the host by itself; its return value tells whether
    // there was a host to open.
    EXPECT_TRUE(DeveloperProbe::OpenTestMenu()) << "the options screen's way in";
    EXPECT_TRUE(host->_goTestMenu->activeSelf());
    TestMenuPanel* panels[] = {equip, player, relic, enemy};
    // Comparing each panel's state with "is it the expected one" tests both halves at once: the
    // chosen panel appears and the previous one is hidden. The inven panel has no button in this
    // sequence and must stay hidden throughout.
    const auto check = [&](TestMenuPanel* shown) {
        for (TestMenuPanel* p : panels) EXPECT_EQ(p->IsShown(), p == shown);
        EXPECT_FALSE(inven->IsShown());
    };
    host->BtnEquip();
    check(equip);
    host->BtnPlayer();
    check(player);
    host->BtnEnemy();
    check(enemy);
    host->BtnRelic();
    check(relic);
    host->BtnTestMenuExit();
    EXPECT_FALSE(host->_goTestMenu->activeSelf());
    // A frame runs between the destruction and the next query, so the host is really gone when the
    // probe looks for it.
    world->Destroy(host->gameObject());
    world->Step(1.0f / 60);
    EXPECT_FALSE(DeveloperProbe::OpenTestMenu()) << "no host: the button does nothing";
}

// The chosen number and the displayed text are separate. A failed lookup changes the text to "Not
// Found" but keeps the last valid number, so the test checks both after each input.
TEST_F(TestMenuTest, CharacterPickerShowsTheRowOrNotFound) {
    EXPECT_EQ(player->_strPlayerNo, "-1");
    EXPECT_EQ(player->_textPlayerNormalData->text(), "Not Found");
    player->DropdownSelect(5);
    EXPECT_EQ(player->GetPlayerNo_Test(), "10001");
    const CharacterData* row = PlayerDataManager::_this->FindPlayerNormalData("10001");
    ASSERT_TRUE(row);
    const std::string text = player->_textPlayerNormalData->text();
    // Searching backwards from position 0 can match nowhere else, so a result of 0 means the text
    // starts with this prefix. The prefix ends at the At label, leaving that value unchecked.
    EXPECT_EQ(text.rfind("Name : " + row->GetLocalText_Name() + "\n HP : " + std::to_string(row->HP) + "\n At : ", 0), 0u) << text;
    EXPECT_NE(text.find("\n DodgeChance : "), std::string::npos);
    player->DropdownSelect(9);  // no such option: the number stays
    EXPECT_EQ(player->_strPlayerNo, "10001");
    player->_inputPlayerData->SetText("99999");
    player->OnSubmit();
    EXPECT_EQ(player->_textPlayerNormalData->text(), "Not Found");
    EXPECT_EQ(player->_strPlayerNo, "10001");
    // Both fields take text. "25" is stored as a number, while "abc" cannot be parsed and leaves
    // the value at 0.
    player->TestDmg("25");
    player->TestHp("abc");
    EXPECT_EQ(PlayerDataManager::_this->GetPlayerTestDmg(), 25);
    EXPECT_EQ(player->_iHP_Test, 0);
}

// Option 0 of the picker is not a relic, so option n stands for entry n - 1 of the panel's list,
// and the picker has one option more than the list.
TEST_F(TestMenuTest, RelicPicksAddOneEntryEachAndRemoveInOrder) {
    ASSERT_FALSE(relic->_listRelicList.empty());
    EXPECT_EQ(relic->_dropdown->options.size(), relic->_listRelicList.size() + 1);
    EXPECT_EQ(relic->_dropdown->options[1].text, RelicDataManager::_this->FindRelic(relic->_listRelicList[0])->GetLocalText_Relic());
    // Starts from an empty list, so the counts below come from these picks alone.
    RelicDataManager::_this->ClearCurrentRelicList();
    // The same relic is picked twice on purpose: duplicates are kept as separate entries, giving
    // three in total.
    relic->DropdownRelic(1);
    relic->DropdownRelic(1);
    relic->DropdownRelic(2);
    // This is a reference to the manager's own list, so the later size checks see each removal
    // without fetching it again.
    const auto& list = RelicDataManager::_this->GetCurrentRelicData();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(relic->_dropdown_delete->options.size(), 3u);
    // After a pick the selection returns to option 0 and that option takes the name of the relic
    // just added, here the third entry.
    EXPECT_EQ(relic->_dropdown->value(), 0);
    EXPECT_EQ(relic->_dropdown->options[0].text, list[2].GetLocalText_Relic());
    // Removal goes by position, not by relic. From first, first, second, dropping position 0
    // leaves first, second, so entry 1 is now the second relic.
    relic->DropdownRelic_Delete(0);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].Type_enum, relic->_listRelicList[1]);
    EXPECT_EQ(relic->_dropdown_delete->options.size(), 2u);
    relic->DropdownRelic_Delete(7);  // no such entry
    EXPECT_EQ(list.size(), 2u);
    relic->DropdownRelic(0);
    EXPECT_EQ(relic->_dropdown->options[0].text, "");
}

// There are 42 value names plus one leading option, hence 43. A name at index i is therefore
// selected as i + 1.
TEST_F(TestMenuTest, EnemyEditorChangesItsOwnRecordAndShowsNoReferenceWithoutData) {
    EXPECT_EQ(enemy->_dropDown->options.size(), 43u);
    auto choose = [&](const char* name) {
        for (int i = 0; i < 42; ++i)
            if (std::string(TestMenu_Enemy::_arrEnemyDataVariName[static_cast<std::size_t>(i)]) == name) enemy->Select(i + 1);
    };
    // For this name the editor reads -1, and it still reads -1 after 5 is entered, so the input is
    // dropped without touching the record.
    choose("DR");
    EXPECT_EQ(enemy->_inputEnemyDataValue->text(), "-1");
    EXPECT_EQ(enemy->_textEnemyVariName->text(), "DR(OriValue) : ") << "no reference data was loaded";
    enemy->_inputEnemyDataValue->SetText("5");
    enemy->InputVariValue();
    EXPECT_EQ(enemy->GetVariValue(), -1);

    choose("HP");
    // The target is a whole number, so the fraction is cut off, not rounded: 12.7 becomes 12, not
    // 13.
    enemy->_inputEnemyDataValue->SetText("12.7");
    enemy->InputVariValue();
    EXPECT_EQ(enemy->_inputData.HP, 12);
    choose("MoveSp");
    EXPECT_EQ(enemy->_inputEnemyDataValue->text(), "2.5");
    // Text that is not a number leaves the stored 2.5 in place instead of resetting it to 0.
    enemy->_inputEnemyDataValue->SetText("fast");
    enemy->InputVariValue();
    EXPECT_EQ(enemy->_inputData.Move_Speed, 2.5f);

    // With reference values, the one at the chosen position + 4 is shown.
    enemy->_jsonEnemyData = platform::Json::array();
    // Each element holds half its index, so the displayed value reveals which one was read: 2.5 is
    // element 5, that is position 1 plus 4.
    for (int i = 0; i < 60; ++i) enemy->_jsonEnemyData->push_back(i * 0.5);
    enemy->Select(1);
    EXPECT_EQ(enemy->_textEnemyVariName->text(), "HP(OriValue) : 2.5");
    EXPECT_EQ(enemy->_dropDown->options[0].text, "HP");
}

// The panel's record is set to 1 first, yet the file must hold the table's own value for the first
// row. Saving therefore exports the loaded table and not the edits made in the panel.
TEST_F(TestMenuTest, SavingWritesTheTablesValuesAndAFailureChangesNothing) {
    enemy->_inputData.HP = 1;
    ASSERT_TRUE(enemy->SaveEnemyData());
    const auto path = folder / "Resources/Json/EnemyData 1";
    EXPECT_EQ(enemy->EnemyDataPath(), path);
    auto text = platform::ReadFileBytes(path);
    ASSERT_TRUE(text);
    auto json = platform::ParseJson(*text);
    ASSERT_TRUE(json && json->is_array());
    const auto rows = EnemyDataManager::_this->_listEnemyData;
    ASSERT_EQ(json->size(), rows.size());
    EXPECT_EQ((*json)[0].at("No").get<int>(), rows[0].No);
    EXPECT_EQ((*json)[0].at("HP").get<int>(), rows[0].HP);
    // A second save replaces the file whole.
    ASSERT_TRUE(enemy->SaveEnemyData());
    // Compares the raw bytes with the first save, so appended text or a leftover tail would show
    // up.
    EXPECT_EQ(platform::ReadFileBytes(path), text);
    // A folder in the file's place: refused, and the panel is unchanged.
    enemy->_pathWorkingFolder = folder / "blocked";
    // The parent folders are created along with it, so the one obstacle left is the directory
    // standing at the file's own path.
    std::filesystem::create_directories(folder / "blocked/Resources/Json/EnemyData 1");
    EXPECT_FALSE(enemy->SaveEnemyData());
    EXPECT_EQ(enemy->_inputData.HP, 1);
}

}  // namespace
}  // namespace qm::test
