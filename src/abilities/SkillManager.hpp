#pragma once
// Seam until the character skill lands: its state, gauge and the calls the player makes.
#include <algorithm>
#include <cstdint>

#include "battle/BattleSeam.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class Player;

enum class SkillState : int32_t { POSSIBLE = 0, IMPOSSIBLE = 1, WAITING = 2, CANCLE = 3 };

class SkillManager : public platform::Component {
  public:
    QM_SINGLE_INSTANCE(SkillManager)
    SkillState _eSkillState = SkillState::IMPOSSIBLE;
    float _fGage = 0;
    float _fGageRatio = 0;  // the shown fill, 0 to 1 (read by the battle tutorial)
    float Skill_Charge = 20;  // the gauge of one full charge (the first character's)
    bool _bStarted = false;

    void Init(Player* /*player*/) { _eSkillState = SkillState::IMPOSSIBLE; }
    void StartSkill() { _bStarted = true; }
    void UseGage(float fGage) {
        _fGage += fGage;
        _fGageRatio = Skill_Charge > 0 ? std::min(1.0f, _fGage / Skill_Charge) : 1.0f;
    }
};

}  // namespace qm
