#pragma once
// The developer enemy test scene ("EnemyTestScene", loaded in place of the battle scene for the
// modes TEST_MODE and TEST_SCENE): its root component, and the settings panel that pauses the
// battle, spawns any enemy with a chosen HP and attack, kills every enemy, reads and overwrites
// the player's stats, steps between the level's maps and drives the damage meter.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/Manager.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/Text.hpp"

namespace qm {

class DPSManager;
class EnemyTestSettingUI;
class Player;

class EnemyTestScene : public Manager<EnemyTestScene> {
public:
    platform::Ref<EnemyTestSettingUI> _scrSettingUI;
    platform::Ref<DPSManager> _scrDPSManager;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Whether the settings panel is shown; false without a live test scene.
    static bool IsSettingUIOpen();
    void BtnSettingUI();
};

// An empty component of the scene.
class EnemyTestSetting : public platform::Component {};

// One entry of the enemy list.
class EnemyTestSettingUI_EnemySlot : public platform::Component {
public:
    platform::Ref<platform::Text> _textName;
    std::function<void(const std::string&, int)> _actionClick;
    std::string _strNameLower;
    int _iNo = 0;

    void SetData(const std::string& name, int no, std::function<void(const std::string&, int)> callback);
    void BtnSlot();
    // Whether the lower-case name contains the text (the search does the same test itself).
    bool IsEqualNameLower(const std::string& text) const;
};

class EnemyTestSettingUI : public platform::Component {
public:
    platform::Ref<platform::GameObject> _transEnemySlotParent;  // its transform is the parent
    platform::Ref<EnemyTestSettingUI_EnemySlot> _slot;  // the entry shown in the scene, hidden when the list is built
    std::string _strSlotTemplate;                       // the object template each entry is made from
    platform::Ref<platform::GameObject> _goSlotList;
    platform::Ref<platform::Text> _textMapName, _textSeletedEnemy;
    platform::Ref<platform::InputField> _ifHP, _ifATK, _ifSearch;
    platform::Ref<platform::InputField> _ifPlayerHP, _ifPlayerATK, _ifPlayerATKS, _ifPlayerMoveSpeed, _ifPlayerDRRate,
        _ifPlayerCriCh, _ifPlayerDodCh;
    std::vector<platform::Ref<EnemyTestSettingUI_EnemySlot>> _listSlot;
    platform::Ref<Player> _player;
    int _iSelectedEnemyNo = 0;
    int _iCurrentStageNo = 1;

    void SetData();
    void SelectEnemy(const std::string& name, int enemyNo);
    void SearchEnemyName(const std::string& text);

    void BtnShowEnemyList();
    void BtnCreateEnemy();
    void BtnEnemyReset();
    void BtnDestroyAllEnemy();
    void BtnSetPlayer();
    void BtnResetPlayer();
    void BtnMapChange(int iDir);
    void BtnDPS();
    void BtnDPSStart();
    void BtnDPSStop();
    void BtnRelic();
    void BtnExit();

    // Number texts as the fields read them: a whole integer, or a decimal number.
    static std::optional<int> ReadInt(std::string_view text);
    static std::optional<float> ReadFloat(std::string_view text);

private:
    void FillPlayerFields();
    void FillEnemyFields(int enemyNo);
    void Trace(const std::string& line);
    bool listBuilt_ = false;
    bool searchBound_ = false;
};

}  // namespace qm
