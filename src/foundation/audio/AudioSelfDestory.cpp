/*
 * Polls its audio source every frame and queues the object's destruction at most once.
 */
#include "foundation/audio/AudioSelfDestory.hpp"

#include "platform/core/World.hpp"

namespace qm {

void AudioSelfDestory::Update() {
    auto* src = obj.get();
    if (src && !src->isPlaying() && !gameObject()->destroyQueued()) world().Destroy(gameObject());
}

}  // namespace qm
