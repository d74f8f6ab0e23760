// AudioManager: sound effects. Each plays on a pooled object of its own; idle objects are reused
// and stay in their pool, and copies of one clip are capped (5 flat, 3 positioned).
#include <algorithm>
#include <exception>
#include <limits>

#include "foundation/audio/AudioManager.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"

namespace qm {

namespace {
// Counts the copies of one clip now sounding in a pool, compared by clip name, so two clip objects
// with the same name count together. Entries whose effect, source or clip is gone are skipped,
// because a pool may still hold references to destroyed objects.
int PlayingCopies(const std::vector<platform::Ref<SoundEffect>>& pool, const std::string& name) {
    int n = 0;
    for (const auto& e : pool) {
        auto* src = e ? e->Source() : nullptr;
        if (src && src->isPlaying() && src->clip() && src->clip()->name == name) ++n;
    }
    return n;
}
// A shared entry of the clip: a later request extends it instead of playing another copy.
SoundEffect* SharedEntry(const std::vector<platform::Ref<SoundEffect>>& pool, const std::string& name) {
    // Only entries flagged as singleton match, so a plain copy of the same clip is not extended.
    // The first match in pool order wins.
    for (const auto& e : pool)
        if (e && e->singleton && e->Name() == name && e->Source()) return e.get();
    return nullptr;
}
}  // namespace

float AudioManager::TableVolume(const std::string& name) const {
    // Without a data manager the factor is 1, which leaves the effect volume setting unscaled.
    return _dataManager ? _dataManager->GetAuidoDataVolume_FX(name) : 1.0f;
}

platform::Transform* AudioManager::EffectParent() {
    if (auto* p = _tranParents.get()) return p->transform();
    return transform();  // not set on the scene object: the manager's own object
}

// Builds an object with its source and SoundEffect, but neither starts it nor puts it in a pool.
// The caller must set time, duration, originalVolume and callback, add it to a pool and then call
// Play. The volume passed in must already include the effects setting, since it goes to the source
// as it is.
SoundEffect* AudioManager::NewEffect(bool positioned, const platform::Vector3& position, const AudioClipPtr& clip,
                                     bool loop, float volume, float pitch) {
    auto* go = world().CreateObject(std::string(positioned ? kTempAudio3D : kTempAudio), EffectParent());
    go->transform()->SetPosition(position);
    auto* src = go->AddComponent<platform::AudioSource>();
    // Playback has to wait for the caller's Play, after the timing and callback are filled in.
    src->playOnAwake = false;
    src->outputAudioMixerGroup = _soundFxMixerGroup;
    // Positioned sources take the distance fields as they stand now, and the volume falls in a
    // straight line between the minimum and maximum distance. Later changes to the fields reach
    // existing sources through Push3DSettings.
    if (positioned) {
        src->SetSpatialBlend(_fSpatialBlend);
        src->rolloffMode = platform::AudioRolloffMode::Linear;
        src->maxDistance = _fMaxDis;
        src->minDistance = _fMinDis;
        // The first positioned source serves as the sample that Push3DSettings compares with the
        // fields.
        if (!_tmpAudio) _tmpAudio = src;
    } else {
        // A blend of 0 makes the sound fully flat, so the object's position has no effect on what
        // is heard.
        src->SetSpatialBlend(0);
        src->rolloffMode = platform::AudioRolloffMode::Logarithmic;
    }
    src->SetClip(clip);
    src->mute = !_soundFxOn;
    src->loop = loop;
    src->SetVolume(volume);
    src->SetPitch(pitch);
    auto* fx = go->AddComponent<SoundEffect>();
    fx->audioSource = src;
    return fx;
}

platform::AudioSource* AudioManager::Play2DCore(const AudioClipPtr& clip, platform::Vector2 location, float length,
                                                float volume, bool singleton, float pitch,
                                                std::function<void()> callback) {
    return PlayCore(false, clip, {location.x, location.y, 0}, length, volume, singleton, pitch, std::move(callback));
}

platform::AudioSource* AudioManager::Play3DCore(const AudioClipPtr& clip, const platform::Vector3& position,
                                                float length, float volume, bool singleton, float pitch,
                                                std::function<void()> callback) {
    return PlayCore(true, clip, position, length, volume, singleton, pitch, std::move(callback));
}

// Tries three ways in order: extend a shared entry, reuse an idle object, make a new one. Volume
// is a factor on top of the effects setting: with the setting at 0.5 and a factor of 0.8 the
// source gets 0.4. Callers must expect null, for a missing clip, a length of zero or less, or a
// full cap.
platform::AudioSource* AudioManager::PlayCore(bool positioned, const AudioClipPtr& clip,
                                              const platform::Vector3& position, float length, float volume,
                                              bool singleton, float pitch, std::function<void()> callback) {
    if (length <= 0 || !clip) return nullptr;
    auto& pool = positioned ? sfxPool_3D : sfxPool;
    // Checked before the cap, so a shared sound can be extended however many copies are playing.
    // The running sound keeps its volume, pitch and callback; those of the new request are not
    // used.
    if (auto* shared = SharedEntry(pool, clip->name)) {
        shared->time = shared->duration = length;
        return shared->Source();
    }
    // With five flat copies playing, a sixth request gets null and its callback is dropped. Copies
    // started by RepeatSFX and PlayOneShot count too, as they sit in the same pool.
    if (PlayingCopies(pool, clip->name) >= (positioned ? kMaxCopies3D : kMaxCopies2D)) return nullptr;
    // A 2 second clip asked to last 5 seconds must loop to fill the time; asked for 2 seconds or
    // less, it plays through without looping.
    const bool loop = length > clip->length;
    const std::string_view tempName = positioned ? kTempAudio3D : kTempAudio;
    for (const auto& e : pool) {
        auto* src = e ? e->Source() : nullptr;
        // Any idle object will do, whichever clip it last played, since the clip is replaced
        // below. The name test limits reuse to objects that still carry the name NewEffect gave
        // them.
        if (!src || src->isPlaying() || e->gameObject()->name() != tempName) continue;
        if (positioned) e->transform()->SetPosition(position);
        src->SetClip(clip);
        src->loop = loop;
        src->SetVolume(_soundFxVolume * volume);
        src->SetPitch(pitch);
        e->duration = e->time = length;
        e->callback = std::move(callback);
        src->Play();
        return src;
    }
    auto* fx = NewEffect(positioned, position, clip, loop, _soundFxVolume * volume, pitch);
    fx->singleton = singleton;
    fx->time = fx->duration = length;
    // The factor is kept without the effects setting, so that SetSFXVolume can work out the source
    // volume afresh when the setting changes.
    fx->originalVolume = volume;
    fx->callback = std::move(callback);
    pool.emplace_back(fx);
    fx->Source()->Play();
    return fx->Source();
}

platform::AudioSource* AudioManager::PlaySFX(const std::string& name, bool singleton, std::function<void()> callback) {
    auto clip = GetClipFromPlaylist(name);
    // The clip's own length is needed for the call below, so a missing clip has to be caught here
    // and not in PlayCore.
    if (!clip) return nullptr;
    return Play2DCore(clip, {0, 0}, clip->length, TableVolume(name), singleton, 1, std::move(callback));
}

platform::AudioSource* AudioManager::PlaySFX(const std::string& name, float length, float volume, bool singleton,
                                             float pitch, std::function<void()> callback) {
    // A name without a clip passes null down, and PlayCore answers it with null.
    return Play2DCore(GetClipFromPlaylist(name), {0, 0}, length, volume, singleton, pitch, std::move(callback));
}

platform::AudioSource* AudioManager::PlaySFX(const AudioClipPtr& clip, platform::Vector2 location, float length,
                                             bool singleton, std::function<void()> callback) {
    return Play2DCore(clip, location, length, _soundFxVolume, singleton, 1, std::move(callback));
}

platform::AudioSource* AudioManager::PlaySFX(const std::string& name, platform::Vector2 location, float length,
                                             bool singleton, std::function<void()> callback) {
    return Play2DCore(GetClipFromPlaylist(name), location, length, _soundFxVolume, singleton, 1, std::move(callback));
}

platform::AudioSource* AudioManager::PlaySFX(const std::string& name, float length, bool singleton,
                                             std::function<void()> callback) {
    return Play2DCore(GetClipFromPlaylist(name), {0, 0}, length, _soundFxVolume, singleton, 1, std::move(callback));
}

platform::AudioSource* AudioManager::PlaySFX(const AudioClipPtr& clip, float length, bool singleton,
                                             std::function<void()> callback) {
    return Play2DCore(clip, {0, 0}, length, _soundFxVolume, singleton, 1, std::move(callback));
}

platform::AudioSource* AudioManager::PlaySFX3D(const std::string& name, const platform::Vector3& position,
                                               bool singleton, std::function<void()> callback) {
    // The name of fx_no_sound stands for deliberate silence and is turned away before the playlist
    // is searched.
    if (name.empty() || name == ToString(SoundNameFX::fx_no_sound)) return nullptr;
    auto clip = GetClipFromPlaylist(name);
    if (!clip) return nullptr;
    return Play3DCore(clip, position, clip->length, TableVolume(name), singleton, 1, std::move(callback));
}

platform::AudioSource* AudioManager::PlaySFX3D(const AudioClipPtr& clip, const platform::Vector3& position,
                                               bool singleton, std::function<void()> callback) {
    // A clip in hand is not enough: it must also be found in the playlist, or nothing plays.
    if (!clip || !GetClipFromPlaylist(clip)) return nullptr;
    return Play3DCore(clip, position, clip->length, TableVolume(clip->name), singleton, 1, std::move(callback));
}

platform::AudioSource* AudioManager::PlaySFXRandom(const std::vector<std::string>& names) {
    // An empty list has no element to pick, so it must leave before the index is drawn.
    if (names.empty()) return nullptr;
    // The index relies on the upper bound being excluded: three names give 0, 1 or 2.
    int i = platform::Random::Range(0, static_cast<int>(names.size()));
    return PlaySFX(names[static_cast<std::size_t>(i)]);
}

platform::AudioSource* AudioManager::PlaySFX3DRandom(const platform::Vector3& position, bool singleton,
                                                     std::function<void()> callback,
                                                     const std::vector<std::string>& names) {
    if (names.empty()) return nullptr;
    int i = platform::Random::Range(0, static_cast<int>(names.size()));
    return PlaySFX3D(names[static_cast<std::size_t>(i)], position, singleton, std::move(callback));
}

platform::AudioSource* AudioManager::RepeatSFX(const std::string& name, platform::Vector2 location, int repeat,
                                               std::optional<float> volume, bool singleton, float pitch,
                                               std::function<void()> callback) {
    return RepeatSFX(GetClipFromPlaylist(name), location, repeat, volume, singleton, pitch, std::move(callback));
}

// Makes a new looping object unless a shared entry exists; it neither reuses idle objects nor
// checks the cap. The count becomes a length: a 2 second clip repeated 3 times lasts 6 seconds.
platform::AudioSource* AudioManager::RepeatSFX(const AudioClipPtr& clip, platform::Vector2 location, int repeat,
                                               std::optional<float> volume, bool singleton, float pitch,
                                               std::function<void()> callback) {
    if (!clip) return nullptr;
    // A count of zero means one plain play. It leaves before the shared lookup, so the singleton
    // flag has no influence here.
    if (repeat == 0) return PlayOneShot(clip, location, volume, pitch, std::move(callback));
    const float v = volume.value_or(_soundFxVolume);
    // A negative count repeats without end.
    const float length = repeat < 0 ? std::numeric_limits<float>::infinity() : clip->length * static_cast<float>(repeat);
    if (auto* shared = SharedEntry(sfxPool, clip->name)) {
        shared->time = shared->duration = length;
        return shared->Source();
    }
    auto* fx = NewEffect(false, {location.x, location.y, 0}, clip, true, _soundFxVolume * v, pitch);
    fx->singleton = singleton;
    fx->time = fx->duration = length;
    fx->originalVolume = v;
    fx->callback = std::move(callback);
    sfxPool.emplace_back(fx);
    fx->Source()->Play();
    return fx->Source();
}

platform::AudioSource* AudioManager::PlayOneShot(const std::string& name, platform::Vector2 location,
                                                 std::optional<float> volume, float pitch,
                                                 std::function<void()> callback) {
    return PlayOneShot(GetClipFromPlaylist(name), location, volume, pitch, std::move(callback));
}

// Each call makes a new object, even when the cap is reached or an idle one is free. The object
// still joins the flat pool, so it counts towards the cap in PlayCore and can be reused there once
// idle.
platform::AudioSource* AudioManager::PlayOneShot(const AudioClipPtr& clip, platform::Vector2 location,
                                                 std::optional<float> volume, float pitch,
                                                 std::function<void()> callback) {
    if (!clip) return nullptr;
    const float v = volume.value_or(_soundFxVolume);
    auto* fx = NewEffect(false, {location.x, location.y, 0}, clip, false, _soundFxVolume * v, pitch);
    fx->singleton = false;
    fx->originalVolume = v;
    fx->time = fx->duration = clip->length;
    fx->callback = std::move(callback);
    sfxPool.emplace_back(fx);
    fx->Source()->Play();
    return fx->Source();
}

void AudioManager::PauseAllSFX() {
    // Searches the World instead of the pools, so effects that are in neither pool are paused as
    // well.
    for (auto* fx : world().FindObjectsOfType<SoundEffect>())
        if (auto* src = fx->Source(); src && src->isPlaying()) src->Pause();
}

void AudioManager::ResumeAllSFX() {
    for (auto* fx : world().FindObjectsOfType<SoundEffect>())
        if (auto* src = fx->Source(); src && !src->isPlaying()) src->UnPause();
}

void AudioManager::StopAllSFX() {
    for (auto* fx : world().FindObjectsOfType<SoundEffect>()) {
        auto* src = fx->Source();
        if (!src) continue;
        src->Stop();
        world().Destroy(fx->gameObject());
    }
    // The entries refer to objects just given up for destruction, so both pools start again empty
    // and later requests build new objects.
    sfxPool.clear();
    sfxPool_3D.clear();
}

// The flag means "on": true lets effects be heard, false mutes them. The shared copy is set
// together with the field so that the two agree on the switch in force.
void AudioManager::ToggleSFXMute(bool flag) {
    _soundFxOn = flag;
    shared().sfxOn = flag;
    for (auto* fx : world().FindObjectsOfType<SoundEffect>())
        if (auto* src = fx->Source()) src->mute = !flag;
}

// Out-of-range input is clamped, so 1.4 becomes 1. Each source gets the setting times its own
// originalVolume: a factor of 0.8 at a setting of 0.5 gives 0.4. An exception is logged and not
// passed on, and the field assigned at the start keeps the new value.
void AudioManager::SetSFXVolume(float volume) {
    try {
        float v = std::clamp(volume, 0.0f, 1.0f);
        _soundFxVolume = v;
        shared().currentSfxVol = v;
        for (auto* fx : world().FindObjectsOfType<SoundEffect>()) {
            if (auto* src = fx->Source()) {
                src->SetVolume(v * fx->originalVolume);
                src->mute = !_soundFxOn;
            }
        }
        SetMixerVolume(_soundFxMixerGroup, _volumeOfSFXMixer, v);
    } catch (const std::exception& e) {
        platform::LogError("AudioManager: effects volume not applied: {}", e.what());
    }
}

// Spreads changed distance and blend fields to the positioned pool. Only the sample source is
// compared, which works because NewEffect gives new sources the current fields and a push covers
// the whole pool. Until a positioned effect has been made there is no sample and nothing to do.
void AudioManager::Push3DSettings() {
    auto* ref = _tmpAudio.get();
    if (!ref) return;
    auto each = [this](auto&& apply) {
        for (const auto& e : sfxPool_3D)
            if (e && e->Source() && e->gameObject()->name() == kTempAudio3D) apply(*e->Source());
    };
    // Each setting is compared and pushed by itself, so changing one field does not rewrite the
    // other two on the sources.
    if (ref->minDistance != _fMinDis) each([this](platform::AudioSource& s) { s.minDistance = _fMinDis; });
    if (ref->maxDistance != _fMaxDis) each([this](platform::AudioSource& s) { s.maxDistance = _fMaxDis; });
    if (ref->spatialBlend() != _fSpatialBlend)
        each([this](platform::AudioSource& s) { s.SetSpatialBlend(_fSpatialBlend); });
}

}  // namespace qm
