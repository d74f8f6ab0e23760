#pragma once
// Seam until the character skill lands: its state, gauge and the calls the player makes.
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
    float Skill_Charge = 100;  // the gauge of one full charge
    bool _bStarted = false;

    void Init(Player* /*player*/) { _eSkillState = SkillState::IMPOSSIBLE; }
    void StartSkill() { _bStarted = true; }
    void UseGage(float fGage) { _fGage += fGage; }
};

}  // namespace qm
