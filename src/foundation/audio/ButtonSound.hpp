#pragma once
// ButtonSound: plays its effect on every click of the button on its object; nothing without one.
#include "foundation/audio/SoundName.hpp"
#include "platform/core/Component.hpp"
#include "platform/ui/Button.hpp"

namespace qm {

class ButtonSound : public platform::Component {
public:
    SoundNameFX _eSoundName = SoundNameFX::fx_button;
    platform::Ref<platform::Button> _btn;

    void Start() override;
    void PlaySound();
};

}  // namespace qm
