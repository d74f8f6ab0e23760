#pragma once
// AudioSelfDestory: removes its object in the first frame its own audio source is not playing.
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class AudioSelfDestory : public platform::Component {
public:
    platform::Ref<platform::AudioSource> obj;

    void Start() override { obj = GetComponent<platform::AudioSource>(); }
    void Update() override;
};

}  // namespace qm
