/*
 * Keeps a bar above a target object and passes its fill ratio on to a gauge. Init shows the
 * background, takes the target and height and places the bar, and LateUpdate then follows the
 * target.
 */
#pragma once
// CharacterUI: a floating HP bar that follows its target at a height; pooled by the HUD.
#include "foundation/ui/GageUI.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

namespace qm {

class CharacterUI : public platform::Component {
public:
    platform::Ref<GageUI> _scrHPGage;
    platform::Ref<platform::GameObject> _goBg;

    void Init(platform::Transform* target, float fHeight, bool /*bReset*/) {
        EnableUI();
        _target = target ? platform::Ref<platform::GameObject>(target->gameObject()) : nullptr;
        _fHeight = fHeight;
        // Places the bar now, so a reused one does not linger at its previous target's position.
        LateUpdate();
    }
    void LateUpdate() override {
        // With no target the bar stays where it is.
        if (auto* go = _target.get()) transform()->SetPosition(go->transform()->position() + platform::Vector3(0, _fHeight, 0));
    }
    void SetHPGage(float fRatio) {
        if (auto* g = _scrHPGage.get()) g->SetGageForFill(fRatio);
    }
    // Switches the background object alone; target and height are kept, so EnableUI can bring the
    // bar back without another Init.
    void DisableUI() {
        if (auto* bg = _goBg.get()) bg->SetActive(false);
    }
    void EnableUI() {
        if (auto* bg = _goBg.get()) bg->SetActive(true);
    }

private:
    platform::Ref<platform::GameObject> _target;
    float _fHeight = 0;
};

}  // namespace qm
