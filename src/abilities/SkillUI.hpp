#pragma once
// SkillUI: a skill gauge widget (a fill bar and an animator whose "iState" 1 marks a full
// gauge and 2 a use, reset to 0 a tenth of a second later). The skill controller drives the
// player's head-up bar instead; this widget is for screens that show the gauge on its own.
#include <string>

#include "platform/core/Component.hpp"

namespace platform {
class Animator;
}

namespace qm {

class GageUI;

class SkillUI : public platform::Component {
  public:
    platform::Ref<GageUI> _scrSPGage;
    platform::Ref<platform::Animator> _animSkillGage;

    SkillUI();
    void OnDestroy() override { CancelInvoke(); }
    void Init(const std::string& strSkillNo);
    void ChangeSkillImage(const std::string& strSkillNo);
    void SetSpGage(float fRatio);
    void SetSkillGageAnimation(int iState);
    void ResetSkillGageAnimation();
};

}  // namespace qm
