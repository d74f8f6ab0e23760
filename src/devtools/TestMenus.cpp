/*
 * Drives a developer menu whose panels look up and override game data. MainScene installs the hook
 * that opens the menu, prepares the panels in Start and shows one panel at a time through
 * ShowOnly. The player and relic panels write to PlayerDataManager and RelicDataManager, while the
 * enemy panel edits its own _inputData record one value at a time, and SaveEnemyData writes
 * EnemyDataManager's table to a file. The relic and enemy pickers share one pattern: option 0 is a
 * label that takes the picked name, and the real entries start at option 1.
 */
#include "devtools/TestMenus.hpp"

#include <fmt/format.h>

#include "devtools/EnemyTestScene.hpp"
#include "foundation/core/DeveloperProbe.hpp"
#include "foundation/core/NumberText.hpp"
#include "foundation/lookups/EnemyDataManager.hpp"
#include "foundation/lookups/PlayerDataManager.hpp"
#include "foundation/lookups/RelicDataManager.hpp"
#include "foundation/tables/CharacterRows.hpp"
#include "platform/core/World.hpp"
#include "platform/io/Files.hpp"
#include "platform/render/Screen.hpp"
#include "platform/services/Services.hpp"

namespace qm {

namespace {

void Trace(platform::Component& c, const std::string& line) {
    c.world().trace().Add(c.world().time().frameCount, "testmenu: " + line);
}

}  // namespace

// [SECTION] panels

void TestMenuPanel::Enable() {
    if (_goPanel) _goPanel->SetActive(true);
}

void TestMenuPanel::Disable() {
    if (_goPanel) _goPanel->SetActive(false);
}

void TestMenu_Equip::Init() {
    if (_listHolderText) return;
    _listHolderText.emplace();
    _iEquipGroupNum = {1001, 2001, 3001, 4001};
}

void TestMenu_Player::DropdownSelect(int i) {
    static constexpr const char* kNumbers[] = {"-1", "10002", "10004", "10005", "10003", "10001"};
    // Options map to character numbers out of numeric order, so option 4 is 10003 and option 5 is
    // 10001. An index outside 0 to 5 keeps the former number and shows that one again.
    if (i >= 0 && i < 6) _strPlayerNo = kNumbers[i];
    ShowCharacter(_strPlayerNo);
}

// Shows the typed number without storing it in _strPlayerNo, so StartGame still looks up the one
// from the dropdown.
void TestMenu_Player::OnSubmit() { ShowCharacter(_inputPlayerData ? _inputPlayerData->text() : std::string()); }

void TestMenu_Player::ShowCharacter(const std::string& no) {
    const PlayerDataManager* characters = PlayerDataManager::_this.get();
    const CharacterData* row = characters ? characters->FindPlayerNormalData(no) : nullptr;
    std::string text = "Not Found";
    if (row)
        text = fmt::format("Name : {}\n HP : {}\n At : {}\n DR : {}\n AtSpeedRate : {}\n CriticalChance : {}\n DodgeChance : {}",
                           row->GetLocalText_Name(), row->HP, row->At, NumberText::General(row->DR_Rate),
                           NumberText::General(row->At_Speed_Rate), NumberText::General(row->Critical_Chance),
                           NumberText::General(row->Dodge_Chance));
    if (_textPlayerNormalData) _textPlayerNormalData->SetText(text);
    Trace(*this, fmt::format("character {}: {}", no, row ? row->GetLocalText_Name() : text));
}

void TestMenu_Player::TestDmg(const std::string& text) {
    const auto value = EnemyTestSettingUI::ReadInt(text);
    if (!value) return;
    _iDmg_Test = *value;
    if (PlayerDataManager* characters = PlayerDataManager::_this.get()) characters->SetPlayerTestDmg(*value);
}

void TestMenu_Player::TestHp(const std::string& text) {
    const auto value = EnemyTestSettingUI::ReadInt(text);
    if (!value) return;
    _iHP_Test = *value;
    if (PlayerDataManager* characters = PlayerDataManager::_this.get()) characters->SetPlayerTestHp(*value);
}

void TestMenu_Player::StartGame() {
    // The row is looked up and nothing of it is used.
    if (const PlayerDataManager* characters = PlayerDataManager::_this.get()) (void)characters->FindPlayerNormalData(_strPlayerNo);
}

void TestMenu_Relic::Init() {
    _listRelicList.clear();
    if (_dropdown) _dropdown->AddOptions(std::vector<std::string>{"Empty"});
    const RelicDataManager* relics = RelicDataManager::_this.get();
    if (!relics) return;
    for (const RelicData* row : relics->GetRelicList(-1)) {
        // A null row is skipped before either list grows, which keeps dropdown option n on
        // _listRelicList entry n - 1.
        if (!row) continue;
        if (_dropdown) _dropdown->AddOptions(std::vector<std::string>{row->GetLocalText_Relic()});
        _listRelicList.push_back(row->Type_enum);
    }
}

void TestMenu_Relic::DropdownRelic(int i) {
    if (i < 1) {
        if (_dropdown && !_dropdown->options.empty()) {
            _dropdown->options[0].text.clear();
            _dropdown->SetValueWithoutNotify(0);
            _dropdown->RefreshShownValue();
        }
        return;
    }
    // Option 1 is the first relic, so option 3 reads entry 2; an option past the list is ignored.
    if (static_cast<std::size_t>(i - 1) >= _listRelicList.size()) return;
    RelicDataManager* relics = RelicDataManager::_this.get();
    const RelicData* row = relics ? relics->FindRelic(_listRelicList[static_cast<std::size_t>(i - 1)]) : nullptr;
    if (!row) return;
    // Copied before the manager is changed, so the lines below do not depend on the row pointer
    // staying valid.
    const RelicData picked = *row;
    relics->SetCurrentRelicData(picked);
    if (_textDesc) _textDesc->SetText(picked.GetLocalText_Desc());
    // The delete picker gains an option for each pick, in the order of picking;
    // DropdownRelic_Delete relies on that order matching the manager's list.
    if (_dropdown_delete) _dropdown_delete->AddOptions(std::vector<std::string>{picked.GetLocalText_Relic()});
    // The picker goes back to its first option, which shows the pick; no second notice.
    if (_dropdown && !_dropdown->options.empty()) {
        _dropdown->options[0].text = picked.GetLocalText_Relic();
        _dropdown->SetValueWithoutNotify(0);
        _dropdown->RefreshShownValue();
    }
    Trace(*this, fmt::format("test relic {} added ({} in the list)", picked.No, relics->GetCurrentRelicData().size()));
}

void TestMenu_Relic::DropdownRelic_Delete(int i) {
    RelicDataManager* relics = RelicDataManager::_this.get();
    if (!relics || i < 0 || static_cast<std::size_t>(i) >= relics->GetCurrentRelicData().size()) return;
    relics->DeleteCurrentRelicData(i);
    if (_dropdown_delete && static_cast<std::size_t>(i) < _dropdown_delete->options.size()) {
        // The option leaves at the same index as the relic, so the later ones move up together:
        // after removing 1, the former 2 is 1 in both.
        _dropdown_delete->options.erase(_dropdown_delete->options.begin() + i);
        _dropdown_delete->RefreshShownValue();
    }
}

// [SECTION] enemy value editor

const std::array<const char*, 42> TestMenu_Enemy::_arrEnemyDataVariName = {
    "HP",          "AT",           "DR",          "HoldTime",     "MoveDis",        "MoveDisV",     "MoveSp",
    "ChaseRg",     "ChaseSp",      "ChaseDis",    "ChaseDisV",    "AtkRg_1",        "PreAtkTime_1", "PreAtkRepeat_1",
    "AtkSp_1",     "StunTime_1",   "AtkArea_1",   "AreaTime_1",   "BulletSp_1",     "AtkDelayTime_1", "AtkRg_2",
    "PreAtkTime_2", "PreAtkRepeat_2", "AtkSp_2",   "StunTime_2",   "AtkArea_2",      "AreaTime_2",   "BulletSp_2",
    "AtkDelayTime_2", "AtkRg_3",    "PreAtkTime_3", "PreAtkRepeat_3", "AtkSp_3",     "StunTime_3",   "AtkArea_3",
    "AreaTime_3",  "BulletSp_3",   "AtkDelayTime_3", "RetreatRg",  "RetreatSp",      "RetreatDis",   "RetreatDisV",
};

namespace {

// The float field of the record for value positions 3 to 10; none elsewhere.
float* FloatField(EnemyData& d, int position) {
    // Positions count from 0 in the order of _arrEnemyDataVariName, so 3 is HoldTime and 10 is
    // ChaseDisV; the cases must follow that table if it is reordered. HP and AT, at 0 and 1, are
    // integers and are handled by the callers.
    switch (position) {
        case 3: return &d.Hold_Time;
        case 4: return &d.Move_Distance;
        case 5: return &d.Move_Distance_Vari;
        case 6: return &d.Move_Speed;
        case 7: return &d.Chase_Range;
        case 8: return &d.Chase_Speed;
        case 9: return &d.Chase_Distance;
        case 10: return &d.Chase_Distance_Vari;
        default: return nullptr;
    }
}

}  // namespace

void TestMenu_Enemy::Init() {
    // Takes option 0, which shifts the names by one: HP is position 0 in the table and option 1
    // here.
    AddDropDownOption("Empty");
    for (const char* name : _arrEnemyDataVariName) AddDropDownOption(name);
}

void TestMenu_Enemy::AddDropDownOption(const std::string& text) {
    if (_dropDown) _dropDown->AddOptions(std::vector<std::string>{text});
}

std::optional<float> TestMenu_Enemy::ReferenceValue(int i) const {
    if (!_jsonEnemyData) return std::nullopt;
    const platform::Json& doc = *_jsonEnemyData;
    // i is the dropdown option, not the table position. Counted from 0, HP as option 1 reads
    // element 5 of the reference and HoldTime as option 4 reads element 8.
    const auto at = static_cast<std::size_t>(i + 4);
    const platform::Json* element = nullptr;
    if (doc.is_array() && at < doc.size()) element = &doc[at];
    if (doc.is_object() && at < doc.size()) {
        // The members of an object are walked in its own iteration order, so the right value is
        // found only if that order matches the value names.
        auto it = doc.begin();
        std::advance(it, static_cast<std::ptrdiff_t>(at));
        element = &*it;
    }
    if (!element) return std::nullopt;
    if (element->is_number()) return element->get<float>();
    if (element->is_string()) return EnemyTestSettingUI::ReadFloat(element->get<std::string>());
    return std::nullopt;
}

void TestMenu_Enemy::Select(int i) {
    if (i < 1 || static_cast<std::size_t>(i) > _arrEnemyDataVariName.size()) return;
    _iSelectedNo = i - 1;
    const std::string name = _arrEnemyDataVariName[static_cast<std::size_t>(_iSelectedNo)];
    // Without reference data the label names the value and shows no reference.
    const auto reference = ReferenceValue(i);
    if (_textEnemyVariName)
        _textEnemyVariName->SetText(name + "(OriValue) : " + (reference ? NumberText::General(*reference) : std::string()));
    if (_dropDown && !_dropDown->options.empty()) {
        // The label takes the name and becomes the selected option again, without notification, so
        // that Select is not run a second time.
        _dropDown->options[0].text = name;
        _dropDown->SetValueWithoutNotify(0);
        _dropDown->RefreshShownValue();
    }
    if (_inputEnemyDataValue) _inputEnemyDataValue->SetTextWithoutNotify(NumberText::General(GetVariValue()));
    Trace(*this, fmt::format("enemy value {} = {}{}", name, NumberText::General(GetVariValue()),
                             reference ? "" : " (no reference data)"));
}

float TestMenu_Enemy::GetVariValue() const {
    if (_iSelectedNo == 0) return static_cast<float>(_inputData.HP);
    if (_iSelectedNo == 1) return static_cast<float>(_inputData.At);
    // FloatField hands out a writable pointer, so this const method reads through a copy. A
    // position without a float field, such as 2, reads as -1.
    EnemyData copy = _inputData;
    const float* field = FloatField(copy, _iSelectedNo);
    return field ? *field : -1.0f;
}

void TestMenu_Enemy::InputVariValue() {
    const auto value = EnemyTestSettingUI::ReadFloat(_inputEnemyDataValue ? _inputEnemyDataValue->text() : std::string());
    if (!value) return;
    // The integer fields take 12.9 as 12 and -3.7 as -3. Other positions go through FloatField,
    // and one without a field leaves the record as it was.
    if (_iSelectedNo == 0 || _iSelectedNo == 1) {
        // Truncated toward zero; a value beyond the integer range changes nothing.
        if (*value >= 2147483648.0f || *value < -2147483648.0f) return;
        (_iSelectedNo == 0 ? _inputData.HP : _inputData.At) = static_cast<int32_t>(*value);
    } else if (float* field = FloatField(_inputData, _iSelectedNo)) {
        *field = *value;
    }
}

std::filesystem::path TestMenu_Enemy::EnemyDataPath() const {
    // The folder text already ends in a slash, so the result is Resources/Json//EnemyData 1; the
    // doubled slash counts as one separator. Without a working folder the path is relative to the
    // process's current folder.
    const std::string relative = fmt::format("{0}/{1}", "Resources/Json/", "EnemyData 1");
    return _pathWorkingFolder.empty() ? std::filesystem::path(relative) : _pathWorkingFolder / relative;
}

bool TestMenu_Enemy::WriteFile(const std::filesystem::path& path, const std::string& json) {
    return static_cast<bool>(platform::WriteFileAtomic(path, json));
}

bool TestMenu_Enemy::SaveEnemyData() {
    // Copied from the loaded table; without an EnemyDataManager the list is empty and an empty
    // table is what gets written.
    std::vector<EnemyData> rows;
    if (const EnemyDataManager* data = EnemyDataManager::_this.get())
        rows.assign(data->_listEnemyData.begin(), data->_listEnemyData.end());
    std::string json;
    platform::json_detail::WriteValue(json, rows);
    const bool ok = WriteFile(EnemyDataPath(), json);
    Trace(*this, fmt::format("enemy table of {} rows {} {}", rows.size(), ok ? "written to" : "could not be written to",
                             EnemyDataPath().generic_string()));
    return ok;
}

// [SECTION] the host

void MainScene::Awake() {
    SetThis();
    // The options screen's test-menu button reaches the host through this.
    DeveloperProbe::_openTestMenu = [] {
        // The host is looked up at each call, so the hook itself holds no pointer to a particular
        // scene object.
        if (MainScene* host = MainScene::_this.get()) host->BtnTestMenu();
    };
}

void MainScene::OnDestroy() {
    ClearThis();
    // Cleared only when no host is left: if another MainScene has taken _this, the hook still
    // serves it.
    if (!_this) DeveloperProbe::_openTestMenu = {};
}

void MainScene::Start() {
    world().Get<platform::Services>().SetSleepTimeout(platform::Screen::kNeverSleep);
    if (_scrEquip) _scrEquip->Init();
    if (_scrInven) _scrInven->Init();
    if (_scrRelic) _scrRelic->Init();
    if (_scrPlayer) _scrPlayer->Init();
    if (_scrEnemy) _scrEnemy->Init();
    // The relic panel is the one enabled at the start; the menu itself is hidden until
    // BtnTestMenu.
    if (_scrRelic) _scrRelic->Enable();
    if (_goTestMenu) _goTestMenu->SetActive(false);
}

void MainScene::BtnTestMenu() {
    if (_goTestMenu) _goTestMenu->SetActive(true);
    Trace(*this, "test menu shown");
}

void MainScene::BtnTestMenuExit() {
    if (_goTestMenu) _goTestMenu->SetActive(false);
    Trace(*this, "test menu hidden");
}

void MainScene::ShowOnly(TestMenuPanel* panel) {
    // The others are hidden before the chosen panel is shown, and a null panel hides them all.
    for (TestMenuPanel* p : std::initializer_list<TestMenuPanel*>{_scrInven.get(), _scrEquip.get(), _scrRelic.get(),
                                                                 _scrPlayer.get(), _scrEnemy.get()})
        if (p && p != panel) p->Disable();
    if (panel) panel->Enable();
}

void MainScene::BtnEquip() { ShowOnly(_scrEquip.get()); }
void MainScene::BtnPlayer() { ShowOnly(_scrPlayer.get()); }
void MainScene::BtnRelic() { ShowOnly(_scrRelic.get()); }
void MainScene::BtnEnemy() { ShowOnly(_scrEnemy.get()); }

void MainScene::BtnGameStart(int) {
    if (_scrPlayer) _scrPlayer->StartGame();
    if (_scrEquip) _scrEquip->StartGame();
}

}  // namespace qm
