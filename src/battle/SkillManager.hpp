#pragma once
// Seam until the character skill is built: only the gauge the run-in-progress file keeps.
#include "battle/BattleSeam.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class SkillManager : public platform::Component {
  public:
    QM_SINGLE_INSTANCE(SkillManager)
    float _fGage = 0;
    void UseGage(float fGage) { _fGage += fGage; }
};

}  // namespace qm
