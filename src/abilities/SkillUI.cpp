/*
 * Feeds a fill bar and an animator, each of which may be missing, in which case the call skips it.
 */
#include "abilities/SkillUI.hpp"

#include "foundation/ui/GageUI.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/GameObject.hpp"

namespace qm {

SkillUI::SkillUI() {
    // SetSkillGageAnimation calls the reset through Invoke by this name, so both strings must
    // match.
    RegisterMethod("ResetSkillGageAnimation", &SkillUI::ResetSkillGageAnimation);
}

void SkillUI::Init(const std::string& /*strSkillNo*/) {
    if (platform::Animator* anim = _animSkillGage.get()) anim->gameObject()->SetActive(true);
}

void SkillUI::ChangeSkillImage(const std::string& /*strSkillNo*/) {
    if (platform::Animator* anim = _animSkillGage.get()) anim->gameObject()->SetActive(true);
}

void SkillUI::SetSpGage(float fRatio) {
    GageUI* gage = _scrSPGage.get();
    if (!gage) return;
    gage->SetGageForFill(fRatio);
    // The test reads the bar's own value back, not fRatio. Below 1 iState is left alone, so a
    // draining bar does not clear state 1.
    if (gage->GetGageForFill() >= 1)
        if (platform::Animator* anim = _animSkillGage.get()) anim->SetInteger("iState", 1);
}

void SkillUI::SetSkillGageAnimation(int iState) {
    if (platform::Animator* anim = _animSkillGage.get()) anim->SetInteger("iState", iState);
    if (iState == 2) Invoke("ResetSkillGageAnimation", 0.1f);
}

void SkillUI::ResetSkillGageAnimation() {
    if (platform::Animator* anim = _animSkillGage.get()) anim->SetInteger("iState", 0);
}

}  // namespace qm
