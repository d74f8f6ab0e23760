/*
 * Ties the test panel's text fields and buttons to the running battle. BtnSettingUI shows the
 * panel and calls SetData, which builds the enemy list on the first opening, refills the player
 * fields and pauses time; BtnExit hides the panel and lets time run again. A click on a list entry
 * comes back through a callback to SelectEnemy, which stores the enemy number that spawning and
 * resetting then use. Managers are looked up at the moment of use and skipped when absent, and
 * results are written to the world's trace.
 */
#include "devtools/EnemyTestScene.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "battle/DPSManager.hpp"
#include "foundation/core/DeveloperProbe.hpp"
#include "battle/Player.hpp"
#include "battle/PlayerManager.hpp"
#include "battle/PlayerStat.hpp"
#include "battle/Stage.hpp"
#include "battle/StageManager.hpp"
#include "battle_ui/UIManager.hpp"
#include "enemies/EnemyManager.hpp"
#include "foundation/core/NumberText.hpp"
#include "foundation/core/TimeManager.hpp"
#include "foundation/lookups/EnemyDataManager.hpp"
#include "foundation/tables/StageRows.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"

namespace qm {

namespace {

std::string Lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The result is a view into the caller's text, so it must not outlive that text.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

void Put(const platform::Ref<platform::InputField>& field, std::string text) {
    if (field) field->SetText(std::move(text));
}

// A missing field reads as empty text, which ReadInt and ReadFloat reject, so a button refuses to
// act rather than use a zero.
std::string TextOf(const platform::Ref<platform::InputField>& field) { return field ? field->text() : std::string(); }

// Returns the first row with this number, or null without a data manager or a match. The pointer
// leads into the manager's own list, so use it at once and do not store it.
const EnemyData* EnemyRow(int no) {
    const EnemyDataManager* data = EnemyDataManager::_this.get();
    if (!data) return nullptr;
    for (const EnemyData& row : data->_listEnemyData)
        if (row.No == no) return &row;
    return nullptr;
}

}  // namespace

// [SECTION] the scene's root

void EnemyTestScene::Awake() {
    SetThis();
    // The hook captures nothing: IsSettingUIOpen looks up the live scene on each call, so the
    // probe holds no pointer to this component.
    DeveloperProbe::_isSettingUIOpen = [] { return EnemyTestScene::IsSettingUIOpen(); };
}

void EnemyTestScene::Start() {
    if (DPSManager* meter = _scrDPSManager.get()) meter->Close();
    if (_scrSettingUI) _scrSettingUI->gameObject()->SetActive(false);
}

void EnemyTestScene::OnDestroy() {
    ClearThis();
    // Tested after ClearThis, so the hook is dropped only when no scene is registered; if another
    // instance holds _this, the hook goes on serving it.
    if (!_this) DeveloperProbe::_isSettingUIOpen = {};
}

bool EnemyTestScene::IsSettingUIOpen() {
    const EnemyTestScene* scene = _this.get();
    return scene && scene->_scrSettingUI && scene->_scrSettingUI->gameObject()->activeSelf();
}

void EnemyTestScene::BtnSettingUI() {
    if (!_scrSettingUI) return;
    _scrSettingUI->gameObject()->SetActive(true);
    _scrSettingUI->SetData();
}

// [SECTION] list entries

void EnemyTestSettingUI_EnemySlot::SetData(const std::string& name, int no,
                                           std::function<void(const std::string&, int)> callback) {
    _actionClick = std::move(callback);
    if (_textName) _textName->SetText(name);
    // Lowered once here, so that filtering on each keystroke only has to search.
    _strNameLower = Lower(name);
    _iNo = no;
}

void EnemyTestSettingUI_EnemySlot::BtnSlot() {
    // The name passed on is the text on display, so an entry without a text component reports an
    // empty name with its number.
    if (_actionClick) _actionClick(_textName ? _textName->text() : std::string(), _iNo);
}

// The text must already be lower-case, as only the stored name has been lowered. Empty text
// matches.
bool EnemyTestSettingUI_EnemySlot::IsEqualNameLower(const std::string& text) const {
    return _strNameLower.find(text) != std::string::npos;
}

// [SECTION] the settings panel

std::optional<int> EnemyTestSettingUI::ReadInt(std::string_view text) {
    // std::from_chars accepts neither leading spaces nor a plus sign, so both are removed first: "
    // +12 " gives 12.
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing must use up the whole text. "12a" stops at the letter and "1.5" at the point, so
    // both are refused, as is "3000000000", which does not fit a 32-bit int.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<float> EnemyTestSettingUI::ReadFloat(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // std::from_chars also reads "inf" and "nan" as floats; the finite test keeps them out of the
    // player's stats.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

void EnemyTestSettingUI::Trace(const std::string& line) { world().trace().Add(world().time().frameCount, "enemytest: " + line); }

void EnemyTestSettingUI::SetData() {
    // The entries and the player reference are set up on the first opening only; later openings
    // reuse them.
    if (!listBuilt_) {
        listBuilt_ = true;
        if (_slot) _slot->gameObject()->SetActive(false);
        if (PlayerManager* players = PlayerManager::_this.get()) _player = players->_scrPlayer;
        _listSlot.clear();
        if (const EnemyDataManager* data = EnemyDataManager::_this.get())
            for (const EnemyPref& pref : data->_listEnemyPref) {
                platform::GameObject* go = world().Instantiate(_strSlotTemplate, _transEnemySlotParent ? _transEnemySlotParent->transform() : nullptr);
                auto* entry = go ? go->GetComponent<EnemyTestSettingUI_EnemySlot>() : nullptr;
                if (!entry) continue;
                go->SetName(pref._strTemplate);
                // The callback holds a Ref and tests it, so a click that arrives after the panel
                // is gone does nothing.
                entry->SetData(pref._strTemplate, pref._iEnemyNo,
                               [self = platform::Ref<EnemyTestSettingUI>(this)](const std::string& name, int no) {
                                   if (self) self->SelectEnemy(name, no);
                               });
                go->SetActive(true);
                _listSlot.emplace_back(entry);
            }
        Trace(fmt::format("enemy list of {} templates", _listSlot.size()));
    }
    if (_goSlotList) _goSlotList->SetActive(false);
    if (_ifSearch && !searchBound_) {
        // Bound once, because another listener on each opening would run the filter several times
        // per keystroke.
        searchBound_ = true;
        _ifSearch->onValueChanged.AddListener([self = platform::Ref<EnemyTestSettingUI>(this)](const std::string& text) {
            if (self) self->SearchEnemyName(text);
        });
    }
    // Refilled on each opening, so edits that were not applied give way to the player's current
    // stats.
    FillPlayerFields();
    if (TimeManager* time = TimeManager::_this.get()) time->Pause();
    Trace(fmt::format("settings panel open, time scale {}", NumberText::General(world().time().timeScale)));
}

void EnemyTestSettingUI::FillPlayerFields() {
    const Player* player = _player.get();
    const PlayerStat* stat = player ? player->GetPlayerStat() : nullptr;
    if (!stat) return;
    Put(_ifPlayerHP, std::to_string(stat->_iHpMax));
    Put(_ifPlayerATK, std::to_string(stat->_iAttack));
    Put(_ifPlayerATKS, NumberText::General(stat->_fAttackSpeed));
    Put(_ifPlayerDRRate, NumberText::General(stat->_fDRRate));
    Put(_ifPlayerCriCh, NumberText::General(stat->_fCriticalChance));
    Put(_ifPlayerDodCh, NumberText::General(stat->_fDodgeChance));
    Put(_ifPlayerMoveSpeed, NumberText::General(stat->_fMoveSpeed));
}

// Shows the entries whose name contains the text in any letter case. An empty search is found at
// position 0 of each name, so it brings the whole list back.
void EnemyTestSettingUI::SearchEnemyName(const std::string& text) {
    const std::string lower = Lower(text);
    for (const auto& ref : _listSlot)
        if (EnemyTestSettingUI_EnemySlot* entry = ref.get())
            entry->gameObject()->SetActive(entry->_strNameLower.find(lower) != std::string::npos);
}

void EnemyTestSettingUI::FillEnemyFields(int enemyNo) {
    // An enemy number without a row leaves the fields as they are.
    const EnemyData* row = EnemyRow(enemyNo);
    if (!row) return;
    Put(_ifHP, std::to_string(row->HP));
    Put(_ifATK, std::to_string(row->At));
}

void EnemyTestSettingUI::SelectEnemy(const std::string& name, int enemyNo) {
    if (_textSeletedEnemy) _textSeletedEnemy->SetText(name);
    _iSelectedEnemyNo = enemyNo;
    FillEnemyFields(enemyNo);
    if (_goSlotList) _goSlotList->SetActive(false);
    // The trace reads the fields back, so for an enemy without a row it reports the values left
    // from before.
    Trace(fmt::format("chose {} (enemy {}), hp {} attack {}", name, enemyNo, TextOf(_ifHP), TextOf(_ifATK)));
}

void EnemyTestSettingUI::BtnShowEnemyList() {
    if (_goSlotList) _goSlotList->SetActive(!_goSlotList->activeSelf());
}

void EnemyTestSettingUI::BtnCreateEnemy() {
    // Zero stands for no enemy chosen yet.
    if (_iSelectedEnemyNo == 0) return;
    const auto hp = ReadInt(TextOf(_ifHP));
    const auto attack = ReadInt(TextOf(_ifATK));
    // This tests whether the text parsed, not its value, so an HP or attack of 0 passes.
    if (!hp || !attack) {
        Trace("spawn refused: HP and attack must be whole numbers");
        return;
    }
    EnemyManager* enemies = EnemyManager::_this.get();
    Enemy* enemy = enemies ? enemies->CreateSlime(_iSelectedEnemyNo, *hp, *attack) : nullptr;
    Trace(enemy ? fmt::format("spawned enemy {} with hp {} attack {}", _iSelectedEnemyNo, *hp, *attack)
                : fmt::format("enemy {} could not be spawned", _iSelectedEnemyNo));
}

void EnemyTestSettingUI::BtnEnemyReset() {
    if (_iSelectedEnemyNo != 0) FillEnemyFields(_iSelectedEnemyNo);
}

void EnemyTestSettingUI::BtnDestroyAllEnemy() {
    if (EnemyManager* enemies = EnemyManager::_this.get()) enemies->DeadEnemyAll();
    Trace("every enemy in play killed");
}

void EnemyTestSettingUI::BtnSetPlayer() {
    const auto hp = ReadInt(TextOf(_ifPlayerHP));
    const auto attack = ReadInt(TextOf(_ifPlayerATK));
    const auto attackSpeed = ReadFloat(TextOf(_ifPlayerATKS));
    const auto drRate = ReadFloat(TextOf(_ifPlayerDRRate));
    const auto criChance = ReadFloat(TextOf(_ifPlayerCriCh));
    const auto dodChance = ReadFloat(TextOf(_ifPlayerDodCh));
    const auto moveSpeed = ReadFloat(TextOf(_ifPlayerMoveSpeed));
    // All seven fields are parsed before the player is touched, so one bad field leaves the stats
    // as they were. HP and attack must be whole numbers; the other five may have decimals.
    if (!hp || !attack || !attackSpeed || !drRate || !criChance || !dodChance || !moveSpeed) {
        Trace("player stats refused: a field is not a number");
        return;
    }
    Player* player = _player.get();
    if (!player) return;
    // HP and attack are read as int but passed as float, which holds whole numbers exactly only up
    // to 16,777,216.
    player->PlayerInfoSetting(static_cast<float>(*hp), static_cast<float>(*attack), *attackSpeed, *drRate, *criChance,
                              *dodChance, *moveSpeed);
    Trace(fmt::format("player stats set: hp {} attack {}", player->GetHpMax(), player->GetAttack()));
}

void EnemyTestSettingUI::BtnResetPlayer() {
    Player* player = _player.get();
    if (!player) return;
    player->PlayerInfoSetting();
    // The rebuilt stats are copied back to the fields, so the next BtnSetPlayer starts from them
    // and not from old text.
    FillPlayerFields();
    Trace(fmt::format("player stats rebuilt: hp {} attack {}", player->GetHpMax(), player->GetAttack()));
}

void EnemyTestSettingUI::BtnMapChange(int iDir) {
    StageManager* stages = StageManager::_this.get();
    if (!stages) return;
    // Direction 0 passes true and other values pass false. The map and stage number are read after
    // this call, so the label shows the new map.
    stages->MapChange(iDir == 0);
    const Stage* map = stages->GetStage();
    const std::string label =
        fmt::format("{} / Stage : {}", map ? map->gameObject()->name() : std::string(), stages->GetStageNo());
    if (_textMapName) _textMapName->SetText(label);
    Trace("map " + label);
}

void EnemyTestSettingUI::BtnDPS() {
    if (EnemyTestScene* scene = EnemyTestScene::_this.get())
        if (DPSManager* meter = scene->_scrDPSManager.get()) {
            meter->OpenAndClose();
            Trace(meter->IsActive() ? "damage meter shown" : "damage meter hidden");
        }
}

void EnemyTestSettingUI::BtnDPSStart() {
    if (EnemyTestScene* scene = EnemyTestScene::_this.get())
        if (DPSManager* meter = scene->_scrDPSManager.get()) {
            meter->DPSStart();
            // The flag is read after the call, since a start request may leave the meter stopped.
            Trace(meter->_bDPSStart ? "damage meter started" : "damage meter not started (hidden)");
        }
}

void EnemyTestSettingUI::BtnDPSStop() {
    if (EnemyTestScene* scene = EnemyTestScene::_this.get())
        if (DPSManager* meter = scene->_scrDPSManager.get()) {
            // Remembered before the stop, so the totals are traced only when a running measurement
            // ends; a second press adds no line.
            const bool was = meter->_bDPSStart;
            meter->DPSStop();
            if (was && !meter->_bDPSStart)
                Trace(fmt::format("damage meter stopped: bullets {}, relics {}, skill {} in {} s",
                                  DPSManager::DamageText(meter->_fDamage), DPSManager::DamageText(meter->_fRelicDamage),
                                  DPSManager::DamageText(meter->_fSkillDamage), DPSManager::TimeText(meter->_fDamageTime)));
        }
}

void EnemyTestSettingUI::BtnRelic() {
    if (UIManager* hud = UIManager::_this.get()) hud->OpenInfoTest(true);
}

void EnemyTestSettingUI::BtnExit() {
    // Enemies are cleared only when the stage number differs from the one stored at the last such
    // exit, initially 1. Going from 1 to 2 kills them and stores 2; opening and closing again on 2
    // leaves them alive.
    if (StageManager* stages = StageManager::_this.get(); stages && stages->GetStageNo() != _iCurrentStageNo) {
        _iCurrentStageNo = stages->GetStageNo();
        if (EnemyManager* enemies = EnemyManager::_this.get()) enemies->DeadEnemyAll();
    }
    gameObject()->SetActive(false);
    // Time resumes before the trace, so the logged scale is the one the battle continues with.
    if (TimeManager* time = TimeManager::_this.get()) time->Play();
    Trace(fmt::format("settings panel closed, time scale {}", NumberText::General(world().time().timeScale)));
}

}  // namespace qm
