#pragma once
// SkillManager: the character's one active skill. It picks the skill's table row and object
// template, pools skill objects, owns the gauge that hits fill, watches the aiming gesture (a
// double tap held, or Space), pauses the battle while aiming, and casts on the finger's lift
// at the marker's direction or position; a second finger cancels.
#include <cstdint>
#include <string>
#include <vector>

#include "abilities/SkillEnums.hpp"
#include "battle/BattleSeam.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class Player;
class PlayerUI;
class Skill;
class Skill_Range;
struct CharacterSkillData;

class SkillManager : public platform::Component {
  public:
    QM_SINGLE_INSTANCE(SkillManager)

    // ---- editor data
    std::vector<platform::Ref<Skill>> _listSkillPref;  // one inactive template object per skill number
    platform::Ref<Skill_Range> _skillRangeCircle;
    platform::Ref<Skill_Range> _skillRangeLine;

    // ---- runtime
    SkillState _eSkillState = SkillState::IMPOSSIBLE;
    std::vector<platform::Ref<Skill>> _listSkillClone;
    platform::Ref<Skill_Range> _skillRange;
    platform::Ref<Skill> _skill;
    platform::Ref<Player> _player;
    platform::Ref<PlayerUI> _playerUI;
    const CharacterSkillData* _skillData = nullptr;
    float _fGage = 0;  // never clamped: it keeps growing while the skill waits
    float _fGageRatio = 0;
    bool _bStart = false;

    void Init(Player* player);
    void StartSkill();
    void UseGage(float fGage) { _fGage += fGage; }
    SkillState GetSkillState() const { return _eSkillState; }
    float GetSkillGageRatio() const { return _fGageRatio; }
    float GetSkillGage() const { return _fGage; }
    const CharacterSkillData* GetSkillData() const { return _skillData; }
    // The gauge value at which the skill is ready (0 without a skill row).
    float GetSkillCharge() const;

    void SetSkill();
    void SetSkill(const std::string& strNo);
    void EnableSkillRange(SkillFireType eFireType);
    void DisableSkillRange();
    void DisableRange();
    void SkillCancle();
    void FireSkill();
    void FireSkill(const std::string& strNo);
    void FireSkillFinishAction();
    void CreateSkill(Skill* skill);
    void CreateSkills(Skill* skill, int iCount);
    Skill* GetSkill();
    void testskillset(const std::string& strNo);

    // The aiming type of a skill number; false for a number outside the table.
    static bool FireTypeOf(const std::string& strNo, SkillFireType& type);

    static platform::Routine IEGage(platform::Ref<SkillManager> self);
    static platform::Routine IESkillCheck(platform::Ref<SkillManager> self);

  private:
    Skill* FindTemplate(const std::string& strNo) const;
    void ChooseRange();
    void RestartMoveStick();
};

}  // namespace qm
