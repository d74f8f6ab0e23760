#pragma once
// PlayerDataManager: the character lookups and the character in use for the next
// battle. Lookups are linear scans in table order; comparisons of numbers are exact text
// comparisons. Single-row lookups return the row or null; list lookups a new list.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/core/Manager.hpp"
#include "platform/core/Component.hpp"

namespace qm {

struct CharacterData;
struct CharacterSkillData;
struct CharacterStatData;
struct CharacterTalentData;
struct CharacterUpgradeData;
struct JsonData_Total;

class PlayerDataManager : public Manager<PlayerDataManager> {
public:
    // Overrides of the player's attack and maximum HP when positive; 0 unless set,
    // and set to 0 whenever the manager is disabled.
    static inline int32_t _gPlayerAttack = 0;
    static inline int32_t _gPlayerHp = 0;
    static inline const bool _resetWithWorld = GameState::AddReset(+[] { _gPlayerAttack = _gPlayerHp = 0; });

    // The characters on offer: rows with Is_Open 1, sorted by Order ascending (rows of the table
    // set). A caller may re-sort this list.
    std::vector<const CharacterData*> _listPlayerNormalData;
    // The character in use: a copy of its row with its level stats applied; none until set.
    std::unique_ptr<CharacterData> _playerNormalData;
    std::span<const CharacterUpgradeData> _listPlayerUpgradeData;
    std::span<const CharacterStatData> _listPlayerStatData;
    std::span<const CharacterTalentData> _listPlayerCommonStatData;
    std::span<const CharacterSkillData> _listPlayerSkillData;
    bool _bInactivityAtkCheck = false;
    int32_t _iPlayerTestDmg = 0;
    int32_t _iPlayerTestHp = 0;

    PlayerDataManager();
    ~PlayerDataManager() override;

    int ExecutionOrder() const override;
    // Stores _this and takes the lists from the table manager's set.
    void Awake() override;
    void OnDisable() override;

    // Takes the lists from a table set (what Awake does with the table manager's set).
    void Init(std::shared_ptr<JsonData_Total> tables);

    const CharacterData* FindPlayerNormalData(const std::string& no) const;
    const std::vector<const CharacterData*>& GetPlayerNormalDataList() const { return _listPlayerNormalData; }
    // A level of 0 or less is taken as 1.
    const CharacterUpgradeData* FindPlayerUpgradeData(int level) const;
    std::span<const CharacterUpgradeData> GetPlayerUpgradeList() const { return _listPlayerUpgradeData; }
    std::vector<const CharacterStatData*> FindPlayerStatData(const std::string& no) const;
    // The rows of the character whose Char_Level is at most the level.
    std::vector<const CharacterStatData*> FindPlayerStatData(const std::string& no, int level) const;
    const CharacterTalentData* FindPlayerCommonStatData(int order) const;
    std::span<const CharacterTalentData> GetPlayerCommonStatList() const { return _listPlayerCommonStatData; }
    std::span<const CharacterSkillData> GetSkillDataList() const { return _listPlayerSkillData; }
    const CharacterSkillData* FindSkillData(const std::string& no) const;

    // Makes the character in use: a copy of its row of the list on offer, with the level stats of
    // the saved character marked in use (its number and level, LookupContext) applied. A number
    // without a row, or no character in use, is a data fault: logged, nothing changes.
    void SetPlayerNormalData(const std::string& no);
    // The same with the in-use character's level given (its number is `no`).
    void SetPlayerNormalData(const std::string& no, int level);
    // Stores the row as the character in use, unchanged.
    void SetPlayerNormalData(const CharacterData& row);
    // The character in use, or null until one is set.
    const CharacterData* GetPlayerNormalData() const { return _playerNormalData.get(); }

    // Store-review app type 3: the characters on offer become every character row, open or not,
    // sorted by Order ascending (the table set's own list is sorted in place).
    void Init_AppReview();

    void SetInactivityAtkCheck(bool value) { _bInactivityAtkCheck = value; }
    bool GetInactivityAtkCheck() const { return _bInactivityAtkCheck; }
    void SetPlayerTestDmg(int32_t value) { _iPlayerTestDmg = value; }
    int32_t GetPlayerTestDmg() const { return _iPlayerTestDmg; }
    void SetPlayerTestHp(int32_t value) { _iPlayerTestHp = value; }
    int32_t GetPlayerTestHp() const { return _iPlayerTestHp; }

private:
    void ApplyLevel(const std::string& row, const std::string& statOf, int level);

    std::shared_ptr<JsonData_Total> tables_;
};

}  // namespace qm
