#pragma once
// AudioManager: the app's one sound component. It owns the playlist of every clip, the music
// source with its transitions, the pools of effect objects, the music and effect volumes and
// switches with their preference keys, and a step at the end of every frame that applies
// changed settings and advances music fades.
//
// Sounds are named by text: a clip of the playlist (the packaged folder "Sound") by its name;
// a name without a clip plays nothing. Volumes are 0 to 1; a mixer parameter carries v × 100 − 80
// dB. At most 5 flat and 3 positioned copies of one clip play at once.
//
// Shared state (the music source, the volumes and switches last applied, the running transition)
// is one copy per World: the app has one World, and every test a fresh one.
//
// Start order: the first end-of-frame step runs when the scene starts the manager and switches
// the music and effects on; the title applies the settings file's switches after it, so they
// stay in force. The manager therefore starts before every default-ordered component.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/audio/AudioDataManager.hpp"
#include "foundation/audio/SoundEffect.hpp"
#include "foundation/audio/SoundName.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioMixer.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace qm {

inline constexpr int kAudioManagerExecutionOrder = -800;

using AudioClipPtr = std::shared_ptr<const platform::AudioClip>;

enum class MusicTransition : int32_t { Swift = 0, LinearFade = 1, CrossFade = 2 };

struct BackgroundMusic {
    AudioClipPtr CurrentClip;
    AudioClipPtr NextClip;
    ::qm::MusicTransition MusicTransition = ::qm::MusicTransition::Swift;
    float TransitionDuration = 0;
};

class AudioManager;

// The state every AudioManager of a World shares.
struct AudioManagerShared {
    explicit AudioManagerShared(platform::World&) {}
    BackgroundMusic backgroundMusic;
    platform::Ref<platform::AudioSource> musicSource;
    platform::Ref<platform::AudioSource> crossfadeSource;
    float currentMusicVol = 0;
    float currentSfxVol = 0;
    float musicVolCap = 0;
    float savedPitch = 1;
    bool musicOn = false;
    bool sfxOn = false;
    float transitionTime = 0;
    platform::Ref<AudioManager> inst;
    bool alive = true;
};

class AudioManager : public platform::Component {
public:
    // The registered instance, else the first AudioManager of the loaded scenes (not registered).
    struct Instance {
        AudioManager* get() const;
        AudioManager* operator->() const { return get(); }
        explicit operator bool() const { return get() != nullptr; }
    };
    static inline const Instance _this{};

    static constexpr std::string_view BgMusicVolKey = "BGMVol";
    static constexpr std::string_view SoundFxVolKey = "SFXVol";
    static constexpr std::string_view BgMusicMuteKey = "BGMMute";
    static constexpr std::string_view SoundFxMuteKey = "SFXMute";
    static constexpr std::string_view kSoundFolder = "Sound";
    static constexpr std::string_view kTempAudio = "TempAudio";
    static constexpr std::string_view kTempAudio3D = "TempAudio3D";
    static constexpr int kMaxCopies2D = 5;
    static constexpr int kMaxCopies3D = 3;

    // ---- set on the scene object
    std::shared_ptr<AudioDataManager> _dataManager;
    platform::Ref<platform::GameObject> _tranParents;
    bool _musicOn = true;
    float _musicVolume = 1;
    bool _useMusicVolOnStart = false;
    platform::AudioMixerGroup* _musicMixerGroup = nullptr;
    std::string _volumeOfMusicMixer;
    bool _soundFxOn = true;
    float _soundFxVolume = 1;
    bool _useSfxVolOnStart = false;
    platform::AudioMixerGroup* _soundFxMixerGroup = nullptr;
    std::string _volumeOfSFXMixer;
    bool _bChange3DSetting = false;
    float _fMinDis = 1;
    float _fMaxDis = 20;
    float _fSpatialBlend = 1;

    platform::Ref<platform::AudioSource> _tmpAudio;
    std::vector<AudioClipPtr> _playlist;
    std::vector<platform::Ref<SoundEffect>> sfxPool;
    std::vector<platform::Ref<SoundEffect>> sfxPool_3D;

    AudioManager();
    int ExecutionOrder() const override { return kAudioManagerExecutionOrder; }
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    AudioManagerShared& shared() const;

    // ---- music
    // Volume none: _musicVolume. The clip already playing, or a name without a clip: nothing.
    void PlayBGM(const std::string& name, MusicTransition transition = MusicTransition::Swift, float duration = 1,
                 std::optional<float> volume = std::nullopt, float pitch = 1, float position = 0, bool loop = true);
    void PlayBGM(const AudioClipPtr& clip, MusicTransition transition = MusicTransition::Swift, float duration = 1,
                 std::optional<float> volume = std::nullopt, float pitch = 1, float position = 0, bool loop = true);
    // A packaged path, loaded without adding it to the playlist.
    void PlayBGMFromPath(const std::string& path, MusicTransition transition = MusicTransition::Swift,
                         float duration = 1, std::optional<float> volume = std::nullopt, float pitch = 1,
                         float position = 0, bool loop = true);
    void StopBGM();
    void PauseBGM();
    void ResumeBGM();
    AudioClipPtr CurrentMusicClip() const;
    bool IsMusicPlaying() const;

    // ---- settings
    bool IsMusicOn() const { return _musicOn; }
    void IsMusicOn(bool on) { ToggleBGMMute(on); }
    bool IsSoundOn() const { return _soundFxOn; }
    void IsSoundOn(bool on) { ToggleSFXMute(on); }
    bool IsMasterMute() const { return !_musicOn && !_soundFxOn; }
    void IsMasterMute(bool value) { ToggleMute(value); }
    float MusicVolume() const { return _musicVolume; }
    void MusicVolume(float v) { SetBGMVolume(v); }
    float SoundVolume() const { return _soundFxVolume; }
    void SoundVolume(float v) { SetSFXVolume(v); }
    void ToggleMute(bool flag) {
        ToggleBGMMute(flag);
        ToggleSFXMute(flag);
    }
    void ToggleBGMMute(bool flag);
    void ToggleSFXMute(bool flag);
    void SetBGMVolume(float volume);
    void SetSFXVolume(float volume);

    // ---- playlist
    void AddToPlaylist(const AudioClipPtr& clip);
    void RemoveFromPlaylist(const AudioClipPtr& clip);
    void EmptyPlaylist() { _playlist.clear(); }
    void LoadPlaylist(const std::string& path, bool overwrite);
    AudioClipPtr GetClipFromPlaylist(std::string_view name) const;
    AudioClipPtr GetClipFromPlaylist(const AudioClipPtr& clip) const;
    const std::vector<AudioClipPtr>& Playlist() const { return _playlist; }
    const std::vector<platform::Ref<SoundEffect>>& SoundFxPool() const { return sfxPool; }
    AudioClipPtr LoadClip(const std::string& path, bool addToPlaylist);
    // Headless, a download never yields a clip: the callback gets none after the error log.
    void LoadClip(const std::string& url, int audioType, bool addToPlaylist, std::function<void(AudioClipPtr)> callback);

    // ---- preferences
    void SaveAllPreferences();
    void SaveBGMPreferences();
    void SaveSFXPreferences();
    void ClearAllPreferences();

    // ---- effects: the source that plays, or none
    platform::AudioSource* PlaySFX(const std::string& name, bool singleton = false, std::function<void()> callback = {});
    platform::AudioSource* PlaySFX(const std::string& name, float length, float volume, bool singleton, float pitch,
                                   std::function<void()> callback = {});
    platform::AudioSource* PlaySFX(const AudioClipPtr& clip, platform::Vector2 location, float length, bool singleton,
                                   std::function<void()> callback = {});
    platform::AudioSource* PlaySFX(const std::string& name, platform::Vector2 location, float length, bool singleton,
                                   std::function<void()> callback = {});
    platform::AudioSource* PlaySFX(const std::string& name, float length, bool singleton,
                                   std::function<void()> callback = {});
    platform::AudioSource* PlaySFX(const AudioClipPtr& clip, float length, bool singleton,
                                   std::function<void()> callback = {});
    platform::AudioSource* PlaySFX3D(const std::string& name, const platform::Vector3& position, bool singleton = false,
                                     std::function<void()> callback = {});
    platform::AudioSource* PlaySFX3D(const AudioClipPtr& clip, const platform::Vector3& position,
                                     bool singleton = false, std::function<void()> callback = {});
    platform::AudioSource* PlaySFXRandom(const std::vector<std::string>& names);
    platform::AudioSource* PlaySFX3DRandom(const platform::Vector3& position, bool singleton,
                                           std::function<void()> callback, const std::vector<std::string>& names);
    // Volume none: _soundFxVolume.
    platform::AudioSource* RepeatSFX(const std::string& name, platform::Vector2 location, int repeat,
                                     std::optional<float> volume = std::nullopt, bool singleton = false, float pitch = 1,
                                     std::function<void()> callback = {});
    platform::AudioSource* RepeatSFX(const AudioClipPtr& clip, platform::Vector2 location, int repeat,
                                     std::optional<float> volume = std::nullopt, bool singleton = false, float pitch = 1,
                                     std::function<void()> callback = {});
    platform::AudioSource* PlayOneShot(const std::string& name, platform::Vector2 location = {0, 0},
                                       std::optional<float> volume = std::nullopt, float pitch = 1,
                                       std::function<void()> callback = {});
    platform::AudioSource* PlayOneShot(const AudioClipPtr& clip, platform::Vector2 location = {0, 0},
                                       std::optional<float> volume = std::nullopt, float pitch = 1,
                                       std::function<void()> callback = {});
    void PauseAllSFX();
    void ResumeAllSFX();
    void StopAllSFX();

    // The end-of-frame step, as an engine routine.
    platform::Routine EndOfFrameStep();

private:
    void Initialise();
    void ConfigureMusicSource(platform::AudioSource& s) const;
    void SwiftStart(const AudioClipPtr& clip, float position, float pitch, bool loop);
    void AdvanceLinearFade(float dt);
    void AdvanceCrossFade(float dt);
    void Push3DSettings();
    float TableVolume(const std::string& name) const;
    // Mixer level of a parameter as a 0..1 volume; none without a group or parameter.
    std::optional<float> MixerVolume(platform::AudioMixerGroup* group, const std::string& parameter) const;
    static void SetMixerVolume(platform::AudioMixerGroup* group, const std::string& parameter, float v);

    platform::AudioSource* Play2DCore(const AudioClipPtr& clip, platform::Vector2 location, float length, float volume,
                                      bool singleton, float pitch, std::function<void()> callback);
    platform::AudioSource* Play3DCore(const AudioClipPtr& clip, const platform::Vector3& position, float length,
                                      float volume, bool singleton, float pitch, std::function<void()> callback);
    // Flat and positioned effects alike: reuse the pool's idle copy or make one, within the cap.
    platform::AudioSource* PlayCore(bool positioned, const AudioClipPtr& clip, const platform::Vector3& position,
                                    float length, float volume, bool singleton, float pitch,
                                    std::function<void()> callback);
    SoundEffect* NewEffect(bool positioned, const platform::Vector3& position, const AudioClipPtr& clip, bool loop,
                           float volume, float pitch);
    platform::Transform* EffectParent();
};

}  // namespace qm
