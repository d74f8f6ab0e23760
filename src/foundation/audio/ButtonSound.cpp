/*
 * Start subscribes PlaySound to the button found beside it; the handler holds a Ref, so a click
 * after this component is gone plays nothing.
 */
#include "foundation/audio/ButtonSound.hpp"

#include "foundation/audio/AudioManager.hpp"

namespace qm {

void ButtonSound::Start() {
    _btn = GetComponent<platform::Button>();
    if (auto* btn = _btn.get()) {
        platform::Ref<ButtonSound> self(this);
        btn->onClick.AddListener(this, [self] {
            if (self) self->PlaySound();
        });
    }
}

void ButtonSound::PlaySound() {
    if (auto* audio = AudioManager::_this.get()) audio->PlaySFX(std::string(ToString(_eSoundName)));
}

}  // namespace qm
