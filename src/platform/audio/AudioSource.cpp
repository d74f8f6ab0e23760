/*
 * Tracks how far each source has played and works out how loud it is heard. Play, UnPause and
 * PlayOneShot put the source on the AudioSystem's list; at each frame start the system advances
 * the listed sources, then drops those that no longer play, which is why starting playback has to
 * go through Register. The clip's position and the one-shots' remaining times are kept apart, so
 * Pause holds the clip while one-shots run on.
 */
#include "platform/audio/AudioSource.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"

namespace platform {

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Setting the same clip again must not interrupt it, so this returns before the reset.
    if (clip == clip_) return;
    state_ = State::Stopped;
    time_ = 0;
    startAtTime_ = false;
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float v) { volume_ = std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f); }
void AudioSource::SetPitch(float p) { pitch_ = std::clamp(std::isfinite(p) ? p : 1.0f, -3.0f, 3.0f); }
void AudioSource::SetSpatialBlend(float b) { spatialBlend_ = std::clamp(std::isfinite(b) ? b : 0.0f, 0.0f, 1.0f); }

void AudioSource::SetTime(float seconds) {
    if (!clip_) return;
    time_ = std::clamp(static_cast<double>(std::isfinite(seconds) ? seconds : 0.0f), 0.0, static_cast<double>(clip_->length));
    // Play rewinds to zero unless this flag is set; a source that is already playing simply jumps.
    if (state_ != State::Playing) startAtTime_ = true;
}

void AudioSource::Register() { world().Get<AudioSystem>().Add(this); }

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        LogWarning("AudioSource on \"{}\": cannot play while disabled", gameObject() ? name() : "?");
        return;
    }
    if (!clip_) return;
    if (!startAtTime_) time_ = 0;
    startAtTime_ = false;
    state_ = State::Playing;
    Register();
}

void AudioSource::Pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void AudioSource::UnPause() {
    if (state_ != State::Paused) return;
    state_ = State::Playing;
    Register();
}

void AudioSource::Stop() {
    state_ = State::Stopped;
    time_ = 0;
    startAtTime_ = false;
    // Dropping the one-shots too makes isPlaying false at once, and the next frame start takes the
    // source off the list.
    oneShots_.clear();
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip) {
        LogWarning("AudioSource on \"{}\": PlayOneShot without a clip", name());
        return;
    }
    if (!isActiveAndEnabled()) return;
    double len = clip->length;
    oneShots_.push_back({std::move(clip), len, volumeScale});
    Register();
}

bool AudioSource::isPlaying() const { return state_ == State::Playing || !oneShots_.empty(); }

void AudioSource::Advance(float dt) {
    if (state_ == State::Playing && clip_) {
        double len = clip_->length;
        time_ += static_cast<double>(dt) * pitch_;
        if (time_ >= len - 1e-6) {
            // Looping carries the overshoot over: in a 2 s clip 2.5 becomes 0.5, and with a
            // negative pitch -0.5 becomes 1.5.
            if (loop)
                time_ = std::fmod(time_, len);
            else
                Stop();
        } else if (time_ < 0) {
            if (loop)
                time_ = len + std::fmod(time_, len);
            else
                Stop();
        }
    }
    // One-shots count down, so a negative pitch must shorten them as well; at pitch 0 they wait
    // and the source stays playing.
    double step = std::fabs(static_cast<double>(dt) * pitch_);
    for (auto& s : oneShots_) s.left -= step;
    std::erase_if(oneShots_, [](const OneShot& s) { return s.left <= 1e-6; });
}

float AudioSource::audibleVolume() const {
    if (mute || !isActiveAndEnabled()) return 0;
    float v = volume_ * (outputAudioMixerGroup ? outputAudioMixerGroup->gain() : 1.0f);
    if (spatialBlend_ <= 0) return v;
    AudioListener* listener = AudioListener::Find(world());
    if (!listener) return v * (1 - spatialBlend_);
    float d = math::Distance(transform()->position(), listener->transform()->position());
    float lo = std::max(minDistance, 1e-4f);
    float hi = std::max(maxDistance, lo);
    float att;
    // Linear falls from 1 at lo to 0 at hi: with 1 and 11, distance 6 gives 0.5. Logarithmic gives
    // lo / d, so 1 / 4 = 0.25 at distance 4, and stops falling at hi.
    if (rolloffMode == AudioRolloffMode::Linear)
        att = hi > lo ? 1 - math::Clamp01((d - lo) / (hi - lo)) : (d <= lo ? 1.0f : 0.0f);
    else
        att = d <= lo ? 1.0f : lo / std::min(d, hi);
    // Blend 0.5 with attenuation 0.25 gives 0.5 + 0.125 = 0.625 of the volume.
    return v * ((1 - spatialBlend_) + spatialBlend_ * att);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

AudioListener* AudioListener::Find(World& world) { return world.FindObjectOfType<AudioListener>(); }

void AudioSystem::Add(AudioSource* s) {
    // A second entry would advance the source twice a frame.
    for (const auto& r : sources_)
        if (r.get() == s) return;
    sources_.emplace_back(s);
}

void AudioSystem::OnPhase(Phase phase) {
    if (phase != Phase::FrameStart) return;
    const float dt = world_->time().unscaledDeltaTime;
    for (size_t i = 0; i < sources_.size(); ++i) {
        AudioSource* s = sources_[i].get();
        if (!s || !s->isPlaying()) continue;
        // A source held here still counts as playing, so it keeps its place in the list and goes
        // on once the pause ends.
        if (paused_ && !s->ignoreListenerPause) continue;
        s->Advance(dt);
    }
    std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r || !r->isPlaying(); });
}

}  // namespace platform
