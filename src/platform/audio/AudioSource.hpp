#pragma once
// A sound player on a scene object. Playback time runs in real (unscaled) seconds times the
// pitch, so stopping the game's time scale does not stop the sound; a clip that does not
// loop ends at its length and the source stops. One-shots play over the clip and keep the
// source playing until they end. Disabling the source or its object stops it; enabling
// it plays its clip again when playOnAwake is set.
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Component.hpp"

namespace platform {

class AudioMixerGroup;

enum class AudioRolloffMode { Logarithmic, Linear };

class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip() const { return clip_; }
    // Changing the clip stops the source.
    void SetClip(std::shared_ptr<const AudioClip> clip);

    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    int priority = 128;
    bool ignoreListenerPause = false;
    AudioMixerGroup* outputAudioMixerGroup = nullptr;

    float volume() const { return volume_; }
    void SetVolume(float v);  // clamped to [0, 1]
    float pitch() const { return pitch_; }
    void SetPitch(float p);  // clamped to [-3, 3]
    // 0 flat, 1 fully positioned.
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float b);  // clamped to [0, 1]
    float minDistance = 1;
    float maxDistance = 500;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;

    // Seconds into the clip. Set before Play, playback starts there.
    float time() const { return static_cast<float>(time_); }
    void SetTime(float seconds);

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    // Plays a clip once over whatever plays, at volume x scale.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);

    bool isPlaying() const;
    bool isPaused() const { return state_ == State::Paused; }

    // What a listener hears: 0 when muted; the volume through the output groups and, by
    // the spatial blend, the distance to the World's audio listener.
    float audibleVolume() const;

    // Advances playback by `dt` real seconds; the AudioSystem calls it each frame.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Playing, Paused };
    struct OneShot {
        std::shared_ptr<const AudioClip> clip;
        double left;
        float volumeScale;
    };
    void Register();

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1;
    float pitch_ = 1;
    float spatialBlend_ = 0;
    State state_ = State::Stopped;
    double time_ = 0;
    bool startAtTime_ = false;
    std::vector<OneShot> oneShots_;
};

// Where positioned sound is heard from: the first active, enabled listener of the World.
class AudioListener : public Component {
public:
    static AudioListener* Find(World& world);
};

}  // namespace platform
