#pragma once
// SoundEffect: the record of one pooled effect object ("TempAudio" flat, "TempAudio3D"
// positioned). Nothing counts its time down or calls its callback; an effect whose source has
// stopped is an idle entry that a later request may reuse.
#include <functional>
#include <string>

#include "platform/audio/AudioSource.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class SoundEffect : public platform::Component {
public:
    platform::Ref<platform::AudioSource> audioSource;
    float originalVolume = 1;
    float duration = 0;
    float playbackPosition = 0;  // read by nothing
    float time = 0;
    std::function<void()> callback;
    bool singleton = false;

    std::string Name() const {
        auto* s = audioSource.get();
        return s && s->clip() ? s->clip()->name : std::string();
    }
    float Length() const {
        auto* s = audioSource.get();
        return s && s->clip() ? s->clip()->length : 0.0f;
    }
    float PlaybackPosition() const { return audioSource ? audioSource->time() : 0.0f; }
    platform::AudioSource* Source() const { return audioSource.get(); }
    float NormalisedTime() const { return duration != 0 ? time / duration : 0.0f; }
};

}  // namespace qm
