/*
 * Plays the background music and looks after its volume, mute and playlist, with one live instance
 * whose running state sits in AudioManagerShared. Awake claims the instance and loads clips and
 * preferences; Start then launches EndOfFrameStep, the loop that compares the settings fields with
 * the values last applied and moves a fade along. PlayBGM either starts a clip at once through
 * SwiftStart or notes the next clip and leaves the fading to that loop. Both kinds of fade end in
 * SwiftStart, which clears the pending clip and the second source. OnDestroy saves the settings.
 */
#include "foundation/audio/AudioManager.hpp"

#include <algorithm>
#include <cmath>
#include <exception>

#include <fmt/format.h>

#include "platform/audio/AudioClipLibrary.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/io/Preferences.hpp"

// [SECTION] life and settings   [SECTION] music   [SECTION] playlist and preferences
// Effects are in AudioManagerEffects.cpp.

namespace qm {

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Goes from 0 to cap with t held between 0 and 1: cap 0.8 and t 0.25 give 0.2, and t 1.5 gives
// 0.8.
float Lerp01(float cap, float t) { return cap * Clamp01(t); }
}  // namespace

AudioManager* AudioManager::Instance::get() const {
    platform::World* w = platform::World::current();
    if (!w) return nullptr;
    // The one that woke is the instance; a scene without one has none (a search of the world
    // here would run for every sound asked for).
    if (auto* shared = w->FindModule<AudioManagerShared>(); shared && shared->inst) return shared->inst.get();
    return nullptr;
}

AudioManager::AudioManager() {
    RegisterRoutine("EndOfFrameStep", &AudioManager::EndOfFrameStep);
}

AudioManagerShared& AudioManager::shared() const {
    return world().Get<AudioManagerShared>();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] life and settings
// ---------------------------------------------------------------------------------------------

void AudioManager::Awake() {
    auto& s = shared();
    // A second manager removes its own object and returns before Initialise, so it neither loads
    // clips nor touches the shared music source.
    if (s.inst && s.inst.get() != this) {
        world().Destroy(gameObject());
        return;
    }
    s.inst = this;
    Initialise();
}

void AudioManager::Initialise() {
    auto& s = shared();
    LoadPlaylist(std::string(kSoundFolder), false);
    gameObject()->SetName("AudioManager");
    auto& prefs = world().Get<platform::Preferences>();
    // The number under the mute key is the on switch: 1 means the music is heard, 0 means it is
    // muted. Without the key the field keeps its own value.
    if (prefs.HasKey(BgMusicMuteKey)) _musicOn = prefs.GetInt(BgMusicMuteKey) != 0;
    if (!_useMusicVolOnStart && prefs.HasKey(BgMusicVolKey)) _musicVolume = prefs.GetFloat(BgMusicVolKey);
    if (prefs.HasKey(SoundFxMuteKey)) _soundFxOn = prefs.GetInt(SoundFxMuteKey) != 0;
    if (!_useSfxVolOnStart && prefs.HasKey(SoundFxVolKey)) _soundFxVolume = prefs.GetFloat(SoundFxVolKey);

    // Takes the source already shared, else one on this object, and adds a new one only when
    // neither exists.
    platform::AudioSource* source = s.musicSource.get();
    if (!source) source = GetComponent<platform::AudioSource>();
    if (!source) source = gameObject()->AddComponent<platform::AudioSource>();
    s.musicSource = source;
    // Has to follow the preference reads above, because the mute is taken from _musicOn.
    ConfigureMusicSource(*source);
    source->SetVolume(prefs.HasKey(BgMusicVolKey) ? prefs.GetFloat(BgMusicVolKey) : _musicVolume);
}

void AudioManager::ConfigureMusicSource(platform::AudioSource& src) const {
    // Serves the main source and the second source of a cross fade, so both begin with the same
    // mixer group and mute. SwiftStart later sets loop on the main source for each clip.
    src.outputAudioMixerGroup = _musicMixerGroup;
    src.playOnAwake = false;
    src.SetSpatialBlend(0);
    src.rolloffMode = platform::AudioRolloffMode::Linear;
    src.loop = true;
    src.mute = !_musicOn;
}

void AudioManager::Start() {
    _bChange3DSetting = false;
    // The loop also moves the fades, so without a music source a clip noted for a fade would stay
    // pending.
    if (shared().musicSource) StartCoroutine(EndOfFrameStep());
}

void AudioManager::OnDestroy() {
    auto& s = shared();
    // Returning here keeps the duplicate's fields, which were not loaded from the preferences,
    // from overwriting the saved settings. If inst is already empty, the settings are still saved.
    if (s.inst.get() != this && s.inst) return;  // a duplicate that removed itself
    SaveAllPreferences();
}

// The flag is the on state, so true unmutes. The field and its shared copy change together, which
// leaves EndOfFrameStep no difference in the switch to react to.
void AudioManager::ToggleBGMMute(bool flag) {
    _musicOn = flag;
    shared().musicOn = flag;
    if (auto* src = shared().musicSource.get()) src->mute = !flag;
}

void AudioManager::SetBGMVolume(float volume) {
    try {
        // The field, the last applied value, the source and the mixer are set together so they
        // agree. Running fades set the source's volume directly instead, and the volume setting
        // stays put until the fade ends.
        float v = Clamp01(volume);
        _musicVolume = v;
        shared().currentMusicVol = v;
        if (auto* src = shared().musicSource.get()) src->SetVolume(v);
        SetMixerVolume(_musicMixerGroup, _volumeOfMusicMixer, v);
    } catch (const std::exception& e) {
        platform::LogError("AudioManager: music volume not applied: {}", e.what());
    }
}

std::optional<float> AudioManager::MixerVolume(platform::AudioMixerGroup* group, const std::string& parameter) const {
    if (!group || parameter.empty() || !group->audioMixer()) return std::nullopt;
    float db = 0;
    if (!group->audioMixer()->GetFloat(parameter, db)) return std::nullopt;
    // Maps -80 to 20 dB onto 0 to 1, the reverse of SetMixerVolume: -80 dB gives 0 and 0 dB gives
    // 0.8.
    return (db + 80.0f) / 100.0f;
}

void AudioManager::SetMixerVolume(platform::AudioMixerGroup* group, const std::string& parameter, float v) {
    if (!group || parameter.empty() || !group->audioMixer()) return;
    group->audioMixer()->SetFloat(parameter, v * 100.0f - 80.0f);
}

platform::Routine AudioManager::EndOfFrameStep() {
    while (shared().alive) {
        auto& s = shared();
        // Music: any difference from what was last applied flips the switch last applied.
        auto* music = s.musicSource.get();
        // Empty when there is no mixer value to read, and the mixer comparison is then skipped.
        // The 1e-4 margin absorbs the rounding of a volume that went to dB and back.
        auto musicMixer = MixerVolume(_musicMixerGroup, _volumeOfMusicMixer);
        bool musicAltered = _musicOn != s.musicOn || (music && music->mute == s.musicOn) ||
                            std::fabs(s.currentMusicVol - _musicVolume) >= 1e-4f ||
                            (musicMixer && std::fabs(*musicMixer - s.currentMusicVol) >= 1e-4f);
        if (musicAltered) {
            ToggleBGMMute(!s.musicOn);
            s.currentMusicVol = musicMixer ? *musicMixer : _musicVolume;
            SetBGMVolume(s.currentMusicVol);
        }
        auto sfxMixer = MixerVolume(_soundFxMixerGroup, _volumeOfSFXMixer);
        bool sfxAltered = _soundFxOn != s.sfxOn || std::fabs(s.currentSfxVol - _soundFxVolume) >= 1e-4f ||
                          (sfxMixer && std::fabs(*sfxMixer - s.currentSfxVol) >= 1e-4f);
        if (sfxAltered) {
            ToggleSFXMute(!s.sfxOn);
            s.currentSfxVol = sfxMixer ? *sfxMixer : _soundFxVolume;
            SetSFXVolume(s.currentSfxVol);
        }
        const float dt = platform::Time::deltaTime();
        // The second source has to be tested first: a cross fade sets NextClip too and would
        // otherwise be run as a linear fade.
        if (s.crossfadeSource) {
            AdvanceCrossFade(dt);
            co_yield nullptr;
        } else if (s.backgroundMusic.NextClip) {
            AdvanceLinearFade(dt);
            co_yield nullptr;
        }
        if (_bChange3DSetting) Push3DSettings();
        co_yield platform::WaitForEndOfFrame{};
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] music
// ---------------------------------------------------------------------------------------------

void AudioManager::PlayBGM(const std::string& name, MusicTransition transition, float duration,
                           std::optional<float> volume, float pitch, float position, bool loop) {
    // An unknown name gives a null clip, which the overload below ignores, so the current music
    // plays on.
    PlayBGM(GetClipFromPlaylist(name), transition, duration, volume, pitch, position, loop);
}

void AudioManager::PlayBGMFromPath(const std::string& path, MusicTransition transition, float duration,
                                   std::optional<float> volume, float pitch, float position, bool loop) {
    PlayBGM(LoadClip(path, false), transition, duration, volume, pitch, position, loop);
}

void AudioManager::PlayBGM(const AudioClipPtr& clip, MusicTransition transition, float duration,
                           std::optional<float> volume, float pitch, float position, bool loop) {
    auto& s = shared();
    auto& bgm = s.backgroundMusic;
    // During a fade CurrentClip is still the old piece, so asking for that piece again does not
    // call the fade off.
    if (!clip || clip == bgm.CurrentClip) return;
    const float vol = volume.value_or(_musicVolume);
    // A piece that plays once starts at once, whatever transition was asked for.
    if (!loop) {
        SwiftStart(clip, position, pitch, false);
        SetBGMVolume(vol);
        return;
    }
    // A fade needs a piece to fade from and a positive duration, which the fade steps later divide
    // by. Otherwise the clip starts at once.
    if (duration <= 0 || !bgm.CurrentClip) transition = MusicTransition::Swift;
    if (transition == MusicTransition::LinearFade || transition == MusicTransition::CrossFade) {
        if (bgm.NextClip) {
            platform::LogWarning("Trying to perform a transition on the background music while one is still active");
            return;
        }
        bgm.MusicTransition = transition;
        bgm.TransitionDuration = duration;
        s.transitionTime = duration;
        // The cap is the volume setting at this moment; the fade steps work from it and finish at
        // it, not at the volume argument.
        s.musicVolCap = _musicVolume;
        bgm.NextClip = clip;
        if (transition == MusicTransition::CrossFade) {
            if (s.crossfadeSource) {
                platform::LogWarning(
                    "Trying to perform a transition on the background music while one is still active");
                return;
            }
            auto* cross = gameObject()->AddComponent<platform::AudioSource>();
            ConfigureMusicSource(*cross);
            // With the cap equal to the applied volume, say 0.8 - 0.8, the second source starts
            // silent, and AdvanceCrossFade raises it.
            cross->SetVolume(Clamp01(s.musicVolCap - s.currentMusicVol));
            cross->priority = 0;
            cross->SetClip(clip);
            cross->SetTime(0);
            cross->SetPitch(pitch);
            cross->Play();
            s.crossfadeSource = cross;
        }
        return;
    }
    SwiftStart(clip, position, pitch, true);
    SetBGMVolume(vol);
}

void AudioManager::SwiftStart(const AudioClipPtr& clip, float position, float pitch, bool loop) {
    auto& s = shared();
    // Volume is left to the callers, which set it through SetBGMVolume before or after this call.
    if (auto* src = s.musicSource.get()) {
        src->loop = loop;
        src->SetClip(clip);
        src->SetTime(position);
        src->SetPitch(std::clamp(pitch, -3.0f, 3.0f));
        src->Play();
    }
    // Has to come before CurrentClip is overwritten below, as the comparison tells a new piece
    // from a restart of the same one.
    if (clip && clip != s.backgroundMusic.CurrentClip)
        world().trace().Add(world().time().frameCount, fmt::format("music {}{}", clip->name, loop ? " (loop)" : ""));
    // Clearing NextClip and the second source ends a fade in progress; otherwise EndOfFrameStep
    // would keep advancing it.
    s.backgroundMusic.NextClip = nullptr;
    s.backgroundMusic.CurrentClip = clip;
    if (auto* cross = s.crossfadeSource.get()) world().Destroy(cross);
    s.crossfadeSource.reset();
}

void AudioManager::AdvanceLinearFade(float dt) {
    auto& s = shared();
    auto* src = s.musicSource.get();
    // A copy, not a reference: SwiftStart clears NextClip before it stores the clip passed to it,
    // so a reference to NextClip would be null by then.
    const auto next = s.backgroundMusic.NextClip;
    if (!src || !next) return;
    const float D = s.backgroundMusic.TransitionDuration;
    const float cap = s.musicVolCap;
    // No separate flag holds the phase: once the source carries the next clip, by name, the fade
    // is on its way up.
    const bool fadingIn = src->clip() && src->clip()->name == next->name;
    if (!fadingIn) {
        // The time runs from D down to 0 and then back up, so the whole fade takes about twice the
        // duration. With D = 2 and cap 0.8, half a second in gives 1.5 / 2 * 0.8 = 0.6.
        s.transitionTime -= dt;
        float v = std::clamp(Lerp01(cap, s.transitionTime / D), 0.0f, cap);
        src->SetVolume(v);
        if (v <= 0) {
            // Set to exactly 0 so that the way up starts there and not at the small overshoot
            // below 0. With a cap of 0 the swap happens on the first step.
            s.transitionTime = 0;
            src->SetVolume(0);
            src->SetClip(next);
            src->SetTime(0);
            src->Play();
        }
    } else {
        s.transitionTime += dt;
        float v = Lerp01(cap, s.transitionTime / D);
        src->SetVolume(v);
        if (v >= cap) {
            SetBGMVolume(cap);
            // Passes the source's own time so that the piece goes on from where the fade in has
            // brought it.
            SwiftStart(next, src->time(), s.savedPitch, true);
        }
    }
}

void AudioManager::AdvanceCrossFade(float dt) {
    auto& s = shared();
    auto* src = s.musicSource.get();
    auto* cross = s.crossfadeSource.get();
    const auto next = s.backgroundMusic.NextClip;
    if (!src || !cross || !next) return;
    if (src->clip() && src->clip()->name == next->name) return;
    const float cap = s.musicVolCap;
    // The two volumes add up to the cap: with a duration of 2 and cap 0.8, half a second in leaves
    // 0.6 on the old piece and 0.2 on the new.
    s.transitionTime -= dt;
    float v = Lerp01(cap, s.transitionTime / s.backgroundMusic.TransitionDuration);
    src->SetVolume(v);
    cross->SetVolume(Clamp01(cap - v));
    // ToggleBGMMute reaches the main source only, so the second one copies its mute on each step.
    cross->mute = src->mute;
    if (v <= 0) {
        SetBGMVolume(cap);
        // The main source takes over at the second source's time and pitch. Both are read before
        // the call, in which SwiftStart destroys that source.
        SwiftStart(next, cross->time(), cross->pitch(), true);
    }
}

void AudioManager::StopBGM() {
    // CurrentClip stays set, so CurrentMusicClip still reports the stopped piece and PlayBGM
    // ignores a request for it.
    if (auto* src = shared().musicSource.get(); src && src->isPlaying()) src->Stop();
}

void AudioManager::PauseBGM() {
    if (auto* src = shared().musicSource.get(); src && src->isPlaying()) src->Pause();
}

void AudioManager::ResumeBGM() {
    if (auto* src = shared().musicSource.get(); src && !src->isPlaying()) src->UnPause();
}

AudioClipPtr AudioManager::CurrentMusicClip() const {
    return shared().backgroundMusic.CurrentClip;
}

bool AudioManager::IsMusicPlaying() const {
    auto* src = shared().musicSource.get();
    return src && src->isPlaying();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] playlist and preferences
// ---------------------------------------------------------------------------------------------

void AudioManager::AddToPlaylist(const AudioClipPtr& clip) {
    if (clip) _playlist.push_back(clip);
}

void AudioManager::RemoveFromPlaylist(const AudioClipPtr& clip) {
    if (!clip) return;
    // Matches by name and removes the first hit only, so another clip of the same name stays in
    // the list.
    auto it = std::find_if(_playlist.begin(), _playlist.end(),
                           [&](const AudioClipPtr& c) { return c && c->name == clip->name; });
    if (it == _playlist.end()) return;
    _playlist.erase(it);
    // The comparison reads both names without a null test, relying on AddToPlaylist to keep null
    // clips out.
    std::sort(_playlist.begin(), _playlist.end(),
              [](const AudioClipPtr& a, const AudioClipPtr& b) { return a->name < b->name; });
}

void AudioManager::LoadPlaylist(const std::string& path, bool overwrite) {
    auto clips = world().Get<platform::AudioClipLibrary>().LoadAll(path);
    // The old list is dropped only when the path yielded clips, so an empty folder leaves the
    // playlist intact. Clips are added without a check for duplicates.
    if (overwrite && !clips.empty()) _playlist.clear();
    for (auto& c : clips) AddToPlaylist(c);
}

AudioClipPtr AudioManager::GetClipFromPlaylist(std::string_view name) const {
    for (const auto& c : _playlist)
        if (c && c->name == name) return c;
    return nullptr;
}

AudioClipPtr AudioManager::GetClipFromPlaylist(const AudioClipPtr& clip) const {
    // Compares the handle and not the name, unlike the lookup by text above.
    for (const auto& c : _playlist)
        if (c && c == clip) return c;
    return nullptr;
}

AudioClipPtr AudioManager::LoadClip(const std::string& path, bool addToPlaylist) {
    auto clip = world().Get<platform::AudioClipLibrary>().Load(path);
    if (!clip) {
        platform::LogError("AudioManager: no audio clip at \"{}\"", path);
        return nullptr;
    }
    if (addToPlaylist) AddToPlaylist(clip);
    return clip;
}

void AudioManager::LoadClip(const std::string& url, int /*audioType*/, bool addToPlaylist,
                            std::function<void(AudioClipPtr)> callback) {
    // The manager may be gone when the download ends, so self is tested before the playlist is
    // touched. The callback is called either way and has to accept a null clip after a failure.
    platform::Ref<AudioManager> self(this);
    world().Get<platform::AudioClipLibrary>().Download(
        url, [self, url, addToPlaylist, callback](platform::ClipHandle clip, const std::string& error) {
            if (!error.empty()) platform::LogError("Error downloading audio clip at {0} : {1}", url, error);
            if (clip && addToPlaylist && self) self->AddToPlaylist(clip);
            if (callback) callback(clip);
        });
}

void AudioManager::SaveAllPreferences() {
    auto& prefs = world().Get<platform::Preferences>();
    prefs.SetFloat(SoundFxVolKey, _soundFxVolume);
    prefs.SetFloat(BgMusicVolKey, _musicVolume);
    // Stored as the on state, matching the way Initialise reads it back.
    prefs.SetInt(SoundFxMuteKey, _soundFxOn ? 1 : 0);
    prefs.SetInt(BgMusicMuteKey, _musicOn ? 1 : 0);
    prefs.Save();
}

void AudioManager::SaveBGMPreferences() {
    auto& prefs = world().Get<platform::Preferences>();
    prefs.SetInt(BgMusicMuteKey, _musicOn ? 1 : 0);
    prefs.SetFloat(BgMusicVolKey, _musicVolume);
    prefs.Save();
}

void AudioManager::SaveSFXPreferences() {
    auto& prefs = world().Get<platform::Preferences>();
    prefs.SetInt(SoundFxMuteKey, _soundFxOn ? 1 : 0);
    prefs.SetFloat(SoundFxVolKey, _soundFxVolume);
    prefs.Save();
}

void AudioManager::ClearAllPreferences() {
    auto& prefs = world().Get<platform::Preferences>();
    // Removes the four audio keys and leaves the fields as they are, so the next save, such as the
    // one in OnDestroy, writes the current values back.
    for (auto key : {BgMusicVolKey, SoundFxVolKey, BgMusicMuteKey, SoundFxMuteKey}) prefs.DeleteKey(key);
    prefs.Save();
}

}  // namespace qm
