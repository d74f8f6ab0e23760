#pragma once
// The lobby test host (MainScene) and its four developer panels: equipment group pickers, a
// character picker with test damage and HP, a test relic picker, and an editor of single enemy
// values with a button that writes the enemy table as JSON. Nothing of the running game reads
// what they hold, except the test relic list that every battle start clears.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "foundation/RelicTemper.hpp"
#include "foundation/core/Manager.hpp"
#include "foundation/tables/StageRows.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/io/Json.hpp"
#include "platform/ui/Dropdown.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/Text.hpp"

namespace qm {

// Show and hide of a panel object, shared by the four panels.
class TestMenuPanel : public platform::Component {
public:
    platform::Ref<platform::GameObject> _goPanel;
    void Enable();
    void Disable();
    bool IsShown() const { return _goPanel && _goPanel->activeSelf(); }
};

class TestMenu_Equip : public TestMenuPanel {
public:
    std::vector<platform::Ref<platform::InputField>> _inputFeid_Magic, _listInputFeildEquip;
    std::optional<std::vector<platform::Ref<platform::Text>>> _listHolderText;
    std::array<int32_t, 4> _iEquipGroupNum{};

    void Init();
    void Dropdown_WeaponGruop(int i) { _iEquipGroupNum[0] = 1001 + i; }
    void Dropdown_ArmorGruop(int i) { _iEquipGroupNum[1] = 2001 + i; }
    void Dropdown_HatGruop(int i) { _iEquipGroupNum[2] = 3001 + i; }
    void Dropdown_RingGruop(int i) { _iEquipGroupNum[3] = 4001 + i; }
    void StartGame() {}
};

class TestMenu_Player : public TestMenuPanel {
public:
    platform::Ref<platform::InputField> _inputPlayerData;
    platform::Ref<platform::Text> _textPlayerNormalData;
    std::string _strPlayerNo = "-1";
    bool _bInactivityAtkCheck_Test = false;
    int32_t _iDmg_Test = 0;
    int32_t _iHP_Test = 0;

    void Start() override { _strPlayerNo = "-1"; }
    void Init() { DropdownSelect(0); }
    void DropdownSelect(int i);
    void OnSubmit();
    void InactivityAtkCheck(bool bOn) { _bInactivityAtkCheck_Test = bOn; }
    void TestDmg(const std::string& text);
    void TestHp(const std::string& text);
    const std::string& GetPlayerNo_Test() const { return _strPlayerNo; }
    void StartGame();

private:
    void ShowCharacter(const std::string& no);
};

class TestMenu_Relic : public TestMenuPanel {
public:
    platform::Ref<platform::Dropdown> _dropdown, _dropdown_delete;
    platform::Ref<platform::Text> _textDesc;
    std::vector<RelicTemper> _listRelicList;

    void Init();
    void DropdownRelic(int i);
    void DropdownRelic_Delete(int i);
};

class TestMenu_Enemy : public TestMenuPanel {
public:
    static const std::array<const char*, 42> _arrEnemyDataVariName;

    platform::Ref<platform::Text> _textEnemyVariName;
    platform::Ref<platform::InputField> _inputEnemyDataValue;
    platform::Ref<platform::Dropdown> _dropDown;
    platform::Ref<platform::Text> _textEnemyName;
    platform::Ref<platform::InputField> _inputEnemyNo;
    int32_t _iStartNumber = 0;
    EnemyData _inputData;
    // Reference values beside a chosen name; nothing loads them, so they may be absent.
    std::optional<platform::Json> _jsonEnemyData;
    int32_t _iSelectedNo = 0;
    // The folder "Resources/Json/" is taken from (the working folder unless set).
    std::filesystem::path _pathWorkingFolder;

    void Init();
    void Select(int i);
    void InputVariValue();
    float GetVariValue() const;
    void AddDropDownOption(const std::string& text);
    // Writes the enemy table; false (and nothing changed) when the file cannot be written.
    bool SaveEnemyData();
    static bool WriteFile(const std::filesystem::path& path, const std::string& json);
    std::filesystem::path EnemyDataPath() const;

private:
    std::optional<float> ReferenceValue(int i) const;
};

class MainScene : public Manager<MainScene> {
public:
    platform::Ref<platform::GameObject> _goTestMenu;
    platform::Ref<platform::GameObject> _goMainMenu;
    platform::Ref<TestMenu_Equip> _scrInven, _scrEquip;
    platform::Ref<TestMenu_Relic> _scrRelic;
    platform::Ref<TestMenu_Player> _scrPlayer;
    platform::Ref<TestMenu_Enemy> _scrEnemy;

    void Awake() override;
    void OnDestroy() override;
    void Start() override;

    void BtnTestMenu();
    void BtnTestMenuExit();
    void BtnEquip();
    void BtnPlayer();
    void BtnRelic();
    void BtnEnemy();
    // Starts nothing: what a game started from the test menu does is not settled.
    void BtnGameStart(int iNo);

private:
    void ShowOnly(TestMenuPanel* panel);
};

}  // namespace qm
