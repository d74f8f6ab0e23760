// The audio manager on fixed steps: start-up and preferences, the end-of-frame step, music
// transitions, pooled effects with their caps, the volume table and the small sound components.
// Clips come from the packaged manifest (fx_coin lasts 0.4 s, bgm_title 96 s).
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/audio/AudioManager.hpp"
#include "foundation/audio/AudioSelfDestory.hpp"
#include "foundation/audio/ButtonSound.hpp"
#include "platform/audio/AudioClipLibrary.hpp"
#include "platform/audio/AudioMixer.hpp"
#include "platform/core/World.hpp"
#include "platform/io/Preferences.hpp"
#include "platform/ui/Button.hpp"

namespace {

namespace fs = std::filesystem;
using namespace qm;

// Seconds that one Step() advances. Frame counts in the tests become time through it: ten steps
// are 1 s, and five steps (0.5 s) outlast fx_coin's 0.4 s.
constexpr float kStep = 0.1f;

// Gives each test its own World and its own preferences directory. The usual order is to store
// preferences if needed, call Create(), act on the manager, then call Step() and look at the
// result. Helpers that go through manager need it to be set first.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel test processes apart and the counter separates the tests
        // within one process, so stored preferences cannot leak from one test into another.
        static std::atomic<int> counter{0};
        persistent = fs::temp_directory_path() /
                     ("qm_audio_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::create_directories(persistent);
        NewWorld();
    }
    void TearDown() override {
        // The world goes first, because destroying a manager can write preferences and these
        // belong in the directory that is removed next. The error_code overload keeps a failed
        // removal from throwing.
        world.reset();
        std::error_code ec;
        fs::remove_all(persistent, ec);
    }
    // Also called in the middle of a test to play the part of the next run: the directory stays,
    // so stored preferences survive. The manager pointer is stale after this until it is assigned
    // again.
    void NewWorld() {
        // Without this reset, the assignment below would construct the new world while the old one
        // still lived, and the two would share statics such as AudioManager::_this.
        world.reset();
        platform::WorldOptions options;
        const char* content = std::getenv("QM_CONTENT_DIR");
        // getenv returns null for an unset variable, and a std::string must not be assigned from
        // null.
        options.app.dataPath = content ? content : "";
        options.app.persistentDataPath = persistent.string();
        world = std::make_unique<platform::World>(options);
        // Keeps warnings only, copied into owned strings because the view need not outlive the
        // call. The list is not emptied by NewWorld(), so a test that counts warnings clears it
        // first.
        world->SetLogSink([this](platform::LogLevel level, std::string_view text) {
            if (level == platform::LogLevel::Warning) warnings.emplace_back(text);
        });
    }
    // The manager (configured before its creation calls), then one frame.
    AudioManager* Create(const std::function<void(AudioManager&)>& configure = {}) {
        {
            // Creation calls wait until this scope closes, so whatever configure sets is already
            // in place when the manager reads its fields. The inner braces end the scope before
            // the first frame runs.
            platform::World::BuildScope scope(*world);
            auto* go = world->CreateObject("Audio");
            manager = go->AddComponent<AudioManager>();
            // The default argument is an empty std::function, which tests as false. Calling it
            // would throw std::bad_function_call.
            if (configure) configure(*manager);
        }
        // This frame changes state: the first step turns music and effects on even if the stored
        // switches say off. Tests that need the state before it build the manager by hand.
        Step();
        return manager;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Step(kStep);
    }
    platform::Preferences& Prefs() { return world->Get<platform::Preferences>(); }
    // Looked up through shared() on each call instead of being kept, so a test reads the source
    // that carries the music at that moment.
    platform::AudioSource* Music() { return manager->shared().musicSource.get(); }
    AudioClipPtr Clip(std::string_view name) { return manager->GetClipFromPlaylist(name); }

    fs::path persistent;
    std::unique_ptr<platform::World> world;
    // Not owned: the object belongs to the world and dies with it, or when a test destroys it.
    AudioManager* manager = nullptr;
    std::vector<std::string> warnings;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] start-up, settings and preferences
// ---------------------------------------------------------------------------------------------

TEST_F(AudioTest, PlaylistHoldsEveryNamedClip) {
    Create();
    // END serves as the count, so the loop relies on the enumerators running from 0 without gaps.
    // ToString must give exactly the clip's name in the playlist.
    for (int i = 0; i < static_cast<int>(SoundNameFX::END); ++i)
        EXPECT_TRUE(Clip(ToString(static_cast<SoundNameFX>(i)))) << ToString(static_cast<SoundNameFX>(i));
    for (int i = 0; i < static_cast<int>(SoundNameBGM::END); ++i)
        EXPECT_TRUE(Clip(ToString(static_cast<SoundNameBGM>(i))));
    // The object was created as "Audio", so the manager renames the object it sits on.
    EXPECT_EQ(manager->gameObject()->name(), "AudioManager");
    EXPECT_EQ(AudioManager::_this.get(), manager);
}

TEST_F(AudioTest, StoredSwitchOffIsOverriddenByTheFirstStep) {
    // Despite the key's name, 0 means switched off and 1 means switched on; the argument of the
    // Toggle calls reads the same way.
    Prefs().SetInt("BGMMute", 0);
    Prefs().SetFloat("BGMVol", 0.3f);
    Prefs().SetInt("SFXMute", 0);
    {
        // Built without Create(), whose frame would already have overridden the stored switches.
        // The checks before Step() look at the state in between.
        platform::World::BuildScope scope(*world);
        manager = world->CreateObject("Audio")->AddComponent<AudioManager>();
    }
    // Read at creation: switched off, muted, stored volume.
    EXPECT_FALSE(manager->IsMusicOn());
    EXPECT_FLOAT_EQ(manager->MusicVolume(), 0.3f);
    ASSERT_TRUE(Music());
    EXPECT_TRUE(Music()->mute);
    // One step switches both kinds of sound back on, but the stored volume of 0.3 is kept and
    // reaches the source.
    Step();
    EXPECT_TRUE(manager->IsMusicOn());
    EXPECT_TRUE(manager->IsSoundOn());
    EXPECT_FALSE(Music()->mute);
    EXPECT_FLOAT_EQ(Music()->volume(), 0.3f);
    EXPECT_FLOAT_EQ(manager->shared().currentMusicVol, 0.3f);
}

// Stands in for the title's manager, which applies the settings file's switches when started.
class SwitchesFromSettings : public platform::Component {
public:
    // False means off here, for music and effects together. The call needs _this, which the
    // manager has set in its creation calls before any Start runs.
    void Start() override { AudioManager::_this->ToggleMute(false); }
};

TEST_F(AudioTest, SettingsAppliedByALaterStartStayInForce) {
    {
        platform::World::BuildScope scope(*world);
        auto* title = world->CreateObject("Title");
        title->AddComponent<SwitchesFromSettings>();  // created first, started after the manager
        manager = world->CreateObject("Audio")->AddComponent<AudioManager>();
    }
    // The manager's own switch-on comes before the title's Start, so the title has the last word.
    // The extra frames show that later steps do not switch the sound on again.
    Step(5);
    EXPECT_FALSE(manager->IsMusicOn());
    EXPECT_FALSE(manager->IsSoundOn());
    EXPECT_TRUE(Music()->mute);
}

TEST_F(AudioTest, PreferencesAreWrittenWhenTheManagerIsDestroyed) {
    Create();
    manager->SetBGMVolume(0.25f);
    manager->SetSFXVolume(0.75f);
    manager->ToggleSFXMute(false);
    world->Destroy(manager->gameObject());
    // The setters alone store nothing. The values are read after this step, by which time the
    // destroyed manager has saved them.
    Step();
    EXPECT_FLOAT_EQ(Prefs().GetFloat("BGMVol"), 0.25f);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("SFXVol"), 0.75f);
    // The default of -1 tells a missing key from a stored 0, which matters for the effects switch
    // below.
    EXPECT_EQ(Prefs().GetInt("BGMMute", -1), 1);
    EXPECT_EQ(Prefs().GetInt("SFXMute", -1), 0);

    NewWorld();  // read back from the stored file by the next run
    // With this flag the manager starts from its own effect volume of 1.0 and leaves the stored
    // 0.75 aside. The music volume has no such exception here and comes back as 0.25.
    Create([](AudioManager& m) { m._useSfxVolOnStart = true; });
    EXPECT_FLOAT_EQ(manager->MusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(manager->SoundVolume(), 1.0f);  // kept its own volume
    manager->ClearAllPreferences();
    EXPECT_FALSE(Prefs().HasKey("BGMVol"));
    EXPECT_FALSE(Prefs().HasKey("SFXMute"));
}

TEST_F(AudioTest, ASecondManagerRemovesItselfWithoutSavingItsSettings) {
    Create();
    manager->SetBGMVolume(0.4f);
    AudioManager* second = nullptr;
    {
        platform::World::BuildScope scope(*world);
        second = world->CreateObject("Audio2")->AddComponent<AudioManager>();
        // Differs from the first manager's 0.4, so the two sets of settings cannot be confused.
        second->_musicVolume = 0.9f;
    }
    // A Ref turns false once its component is gone, whereas the raw pointer would dangle after the
    // step.
    platform::Ref<AudioManager> ref(second);
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(AudioManager::_this.get(), manager);
    // The key is still absent: SetBGMVolume does not write it, the surviving manager has not been
    // destroyed yet, and the duplicate left without saving.
    EXPECT_FALSE(Prefs().HasKey("BGMVol"));
}

TEST_F(AudioTest, VolumesMapToMixerDecibels) {
    auto& mixer = world->Get<platform::AudioMixerLibrary>().Get("Main");
    auto* musicGroup = mixer.AddGroup("Music");
    auto* sfxGroup = mixer.AddGroup("SFX");
    // The exposed name is the only link between manager and group. The same text has to be given
    // to the manager below, and GetFloat and SetFloat use it too.
    mixer.ExposeVolume("MusicVol", musicGroup);
    mixer.ExposeVolume("SFXVol", sfxGroup);
    Create([&](AudioManager& m) {
        m._musicMixerGroup = musicGroup;
        m._volumeOfMusicMixer = "MusicVol";
        m._soundFxMixerGroup = sfxGroup;
        m._volumeOfSFXMixer = "SFXVol";
    });
    // Volumes are clamped to 0..1 and then mapped in a straight line, dB = -80 + 100 * volume. So
    // 1.7 becomes 1 and 20 dB, -0.5 becomes 0 and -80 dB, and 0.5 gives -30 dB.
    struct Case {
        float given, volume, db;
    };
    for (const Case c : {Case{1.7f, 1, 20}, Case{-0.5f, 0, -80}, Case{0.5f, 0.5f, -30}}) {
        manager->SetBGMVolume(c.given);
        manager->SetSFXVolume(c.given);
        float music = 0, sfx = 0;
        ASSERT_TRUE(mixer.GetFloat("MusicVol", music));
        ASSERT_TRUE(mixer.GetFloat("SFXVol", sfx));
        EXPECT_FLOAT_EQ(manager->MusicVolume(), c.volume);
        EXPECT_FLOAT_EQ(Music()->volume(), c.volume);
        EXPECT_FLOAT_EQ(music, c.db);
        EXPECT_FLOAT_EQ(sfx, c.db);
    }
    // A level moved on the mixer is read back as the volume by the next step, which also flips
    // the switch last applied.
    mixer.SetFloat("MusicVol", -60);
    // The same line is used backwards: (-60 + 80) / 100 = 0.2. Music was on before, so the flip
    // leaves it off.
    Step();
    EXPECT_NEAR(manager->MusicVolume(), 0.2f, 1e-5f);
    EXPECT_FALSE(manager->IsMusicOn());
}

// ---------------------------------------------------------------------------------------------
// [SECTION] music
// ---------------------------------------------------------------------------------------------

TEST_F(AudioTest, MusicStartsLoopsAndIgnoresTheTrackAlreadyPlaying) {
    Create();
    // The last argument switches looping off; the call below leaves it out and gets a looping
    // track.
    manager->PlayBGM("bgm_intro", MusicTransition::Swift, 1, 1.0f, 1, 0, false);
    EXPECT_TRUE(manager->IsMusicPlaying());
    EXPECT_FALSE(Music()->loop);
    manager->PlayBGM("bgm_lobby");
    EXPECT_EQ(manager->CurrentMusicClip()->name, "bgm_lobby");
    EXPECT_TRUE(Music()->loop);
    // Moves the track away from position 0. Otherwise a restart by the repeated request below
    // would look the same as no change.
    Step(3);
    const float position = Music()->time();
    manager->PlayBGM("bgm_lobby", MusicTransition::Swift, 1, 0.2f);  // changes nothing
    EXPECT_FLOAT_EQ(Music()->volume(), 1.0f);
    EXPECT_FLOAT_EQ(Music()->time(), position);
    manager->PlayBGM("bgm_not_packaged");  // no clip: nothing
    EXPECT_EQ(manager->CurrentMusicClip()->name, "bgm_lobby");
    manager->PauseBGM();
    EXPECT_FALSE(manager->IsMusicPlaying());
    manager->ResumeBGM();
    EXPECT_TRUE(manager->IsMusicPlaying());
    manager->StopBGM();
    EXPECT_FALSE(manager->IsMusicPlaying());
}

TEST_F(AudioTest, TheFirstMusicStartsAtOnceWhateverTheTransition) {
    Create();
    manager->PlayBGM("bgm_title", MusicTransition::LinearFade, 2);
    EXPECT_EQ(manager->CurrentMusicClip()->name, "bgm_title");
    // With nothing playing there is nothing to fade out, so no next clip is left waiting and the
    // full volume applies without a step.
    EXPECT_FALSE(manager->shared().backgroundMusic.NextClip);
    EXPECT_FLOAT_EQ(Music()->volume(), 1.0f);
}

TEST_F(AudioTest, LinearFadeOutThenIn) {
    Create();
    manager->PlayBGM("bgm_title");
    // Puts the old track 1 s in, so its position differs from that of a track started afresh.
    Step(10);
    manager->PlayBGM("bgm_lobby", MusicTransition::LinearFade, 2);
    std::vector<float> volumes;
    std::vector<std::string> clips;
    // 45 steps cover both halves of 2 s each, with five to spare. The new track begins near step
    // 20 and so has played for less than 2.5 s at the end; carrying on from the old position would
    // give about 5.5 s.
    for (int i = 0; i < 45; ++i) {
        Step();
        volumes.push_back(Music()->volume());
        clips.push_back(Music()->clip()->name);
    }
    // Fading out over 2 s (20 steps), then in over 2 s.
    EXPECT_NEAR(volumes[9], 0.5f, 1e-4f);
    EXPECT_EQ(clips[9], "bgm_title");
    EXPECT_EQ(clips[20], "bgm_lobby");
    // Ten steps into the fade-in would give 0.5 and eight would give 0.4. The tolerance around
    // 0.45 accepts both, because the exact frame of the clip change may shift by rounding.
    EXPECT_NEAR(volumes[29], 0.45f, 0.051f);
    EXPECT_LT(Music()->time(), 2.5f);  // the new track started from its beginning
    // The two loops leave out the frames around the clip change and the end of the fade, where the
    // volume need not move strictly in one direction.
    for (std::size_t i = 1; i < 19; ++i) EXPECT_LT(volumes[i], volumes[i - 1]) << i;
    for (std::size_t i = 22; i < 39; ++i) EXPECT_GT(volumes[i], volumes[i - 1]) << i;
    EXPECT_FLOAT_EQ(volumes.back(), 1.0f);
    EXPECT_EQ(manager->CurrentMusicClip()->name, "bgm_lobby");
    EXPECT_FALSE(manager->shared().backgroundMusic.NextClip);
}

TEST_F(AudioTest, ASecondTransitionIsRefusedWhileOneRuns) {
    Create();
    manager->PlayBGM("bgm_title");
    manager->PlayBGM("bgm_lobby", MusicTransition::LinearFade, 2);
    Step(3);
    const float before = Music()->volume();
    // Drops earlier warnings, so the count of one belongs to the refused request alone.
    warnings.clear();
    manager->PlayBGM("bgm_intro", MusicTransition::CrossFade, 1);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("while one is still active"), std::string::npos);
    // The refusal leaves the running fade as it was: its target is still bgm_lobby, no second
    // source appears, and the volume has not jumped.
    EXPECT_EQ(manager->shared().backgroundMusic.NextClip->name, "bgm_lobby");
    EXPECT_FALSE(manager->shared().crossfadeSource);
    EXPECT_FLOAT_EQ(Music()->volume(), before);
}

TEST_F(AudioTest, CrossFadeRunsBothTracksAndEndsOnOne) {
    Create();
    manager->PlayBGM("bgm_title");
    Step();
    manager->PlayBGM("bgm_lobby", MusicTransition::CrossFade, 1);
    // The second source exists and plays as soon as PlayBGM returns, before any step. This pointer
    // may be used only while the fade runs, since the component is removed when it ends.
    auto* cross = manager->shared().crossfadeSource.get();
    ASSERT_TRUE(cross);
    EXPECT_EQ(cross->clip()->name, "bgm_lobby");
    EXPECT_TRUE(cross->isPlaying());
    Step(5);
    // Half-way through, the two volumes still add up to 1: one source gives up what the other
    // gains.
    EXPECT_NEAR(Music()->volume() + cross->volume(), 1.0f, 1e-5f);
    EXPECT_EQ(Music()->clip()->name, "bgm_title");
    // Makes eleven steps for a 1 s fade, one more than the ten it needs, so rounding in the summed
    // time cannot leave it unfinished.
    Step(6);
    EXPECT_FALSE(manager->shared().crossfadeSource);
    EXPECT_EQ(Music()->clip()->name, "bgm_lobby");
    EXPECT_GT(Music()->time(), 0.4f);  // carried on from the second source
    EXPECT_FLOAT_EQ(Music()->volume(), 1.0f);
    EXPECT_EQ(manager->gameObject()->GetComponents<platform::AudioSource>().size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] effects
// ---------------------------------------------------------------------------------------------

TEST_F(AudioTest, FlatCopiesAreCappedAndIdleObjectsReused) {
    Create();
    // Five copies of one clip may sound together. A refused request returns null and leaves the
    // pool at its size.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(manager->PlaySFX("fx_coin")) << i;
    EXPECT_EQ(manager->PlaySFX("fx_coin"), nullptr);
    EXPECT_EQ(manager->sfxPool.size(), 5u);
    EXPECT_TRUE(manager->PlaySFX("fx_button"));  // another clip is not capped by the coins
    EXPECT_EQ(manager->sfxPool.size(), 6u);

    Step(5);  // 0.5 s: every copy ended
    auto* reused = manager->PlaySFX("fx_button");
    ASSERT_TRUE(reused);
    EXPECT_EQ(manager->sfxPool.size(), 6u);
    EXPECT_EQ(reused->gameObject()->name(), "TempAudio");
    EXPECT_EQ(reused, manager->sfxPool.front()->Source());  // the first idle entry, last a coin
    // With the reused entry these make five buttons, so the next is refused. The cap goes by the
    // clip an entry plays now, not by the one it was made for.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(manager->PlaySFX("fx_button"));
    EXPECT_EQ(manager->PlaySFX("fx_button"), nullptr);  // the reused one counts as a button copy
    EXPECT_EQ(manager->PlaySFX("fx_not_a_clip"), nullptr);
}

TEST_F(AudioTest, PositionedCopiesAreCappedAndSilentNamesPlayNothing) {
    Create();
    // Positioned effects have their own pool and a lower cap of three copies.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(manager->PlaySFX3D("fx_coin", {1.0f * i, 0, 2}));
    EXPECT_EQ(manager->PlaySFX3D("fx_coin", {0, 0, 0}), nullptr);
    auto* first = manager->sfxPool_3D.front()->Source();
    EXPECT_EQ(first->gameObject()->name(), "TempAudio3D");
    EXPECT_FLOAT_EQ(first->maxDistance, 20);
    EXPECT_FLOAT_EQ(first->spatialBlend(), 1);
    EXPECT_EQ(manager->_tmpAudio.get(), first);

    // Counted before the requests that must fail, so the comparison afterwards shows that none of
    // them left an object behind.
    const auto objects = world->FindObjectsOfType<SoundEffect>().size();
    EXPECT_EQ(manager->PlaySFX3D("fx_no_sound", {0, 0, 0}), nullptr);
    EXPECT_EQ(manager->PlaySFX3D("", {0, 0, 0}), nullptr);
    EXPECT_EQ(manager->PlaySFX3D("fx_not_a_clip", {0, 0, 0}), nullptr);
    // Has the name of a playlist clip but is a different object. The clip overload goes by
    // identity, so an equal name is not enough.
    auto stranger = std::make_shared<const platform::AudioClip>(platform::AudioClip{"fx_coin", "x/fx_coin", 1});
    EXPECT_EQ(manager->PlaySFX3D(stranger, {0, 0, 0}), nullptr);  // not that very playlist clip
    EXPECT_EQ(world->FindObjectsOfType<SoundEffect>().size(), objects);

    Step(5);
    auto* moved = manager->PlaySFX3D("fx_button", {7, 0, 7});
    ASSERT_TRUE(moved);
    // All three coins have ended, so an idle entry is taken and the pool does not grow. The entry
    // must also be moved, or the sound would come from its old place.
    EXPECT_EQ(manager->sfxPool_3D.size(), 3u);
    EXPECT_EQ(moved->transform()->position(), platform::Vector3(7, 0, 7));
}

TEST_F(AudioTest, EffectSwitchAndVolumeReachEveryEffectObject) {
    Create();
    manager->ToggleSFXMute(false);
    // Switching effects off does not stop them from being created; they come back muted and can be
    // heard once the switch is on again.
    auto* muted = manager->PlaySFX("fx_reward");
    ASSERT_TRUE(muted);
    EXPECT_TRUE(muted->mute);
    manager->ToggleSFXMute(true);
    EXPECT_FALSE(muted->mute);

    manager->_dataManager = std::make_shared<AudioDataManager>();
    // The row gives fx_heart a factor of 0.4, which is multiplied by the effect volume: 0.4 * 1 =
    // 0.4 at first, then 0.4 * 0.5 = 0.2. fx_reward has no row, so its factor is 1 and it ends at
    // 0.5.
    manager->_dataManager->_listAudioData = {{SoundNameFX::fx_heart, SoundNameBGM::bgm_intro, 0.4f, "", ""}};
    auto* heart = manager->PlaySFX("fx_heart");
    ASSERT_TRUE(heart);
    EXPECT_FLOAT_EQ(heart->volume(), 0.4f);
    manager->SetSFXVolume(0.5f);
    EXPECT_FLOAT_EQ(heart->volume(), 0.2f);
    EXPECT_FLOAT_EQ(muted->volume(), 0.5f);
    Step();  // the step sees the applied values and changes nothing
    EXPECT_TRUE(manager->IsSoundOn());
    EXPECT_FLOAT_EQ(heart->volume(), 0.2f);
}

TEST_F(AudioTest, LongerRequestsLoopAndSharedEffectsAreExtended) {
    Create();
    // The requested 3 s is longer than the 0.4 s clip, so the source has to loop to fill it.
    auto* looping = manager->PlaySFX("fx_coin", 3.0f, 1.0f, false, 1.0f);
    ASSERT_TRUE(looping);
    EXPECT_TRUE(looping->loop);
    EXPECT_FALSE(manager->PlaySFX("fx_material")->loop);

    // The true argument makes this a shared effect. The next request for the same name gets the
    // same source even though it passes false, and its length grows from 2 s to 5 s.
    auto* shared = manager->PlaySFX("fx_heart", 2.0f, 1.0f, true, 1.0f);
    auto* again = manager->PlaySFX("fx_heart", 5.0f, 1.0f, false, 1.0f);
    EXPECT_EQ(again, shared);
    EXPECT_FLOAT_EQ(manager->sfxPool.back()->duration, 5.0f);
    // One entry each for coin, material and heart; the second heart request added none.
    EXPECT_EQ(manager->sfxPool.size(), 3u);
}

TEST_F(AudioTest, RepeatsAndOneShotsAlwaysMakeNewObjects) {
    Create();
    // Six copies exceed the five that PlaySFX allows. The last argument is the number of plays, so
    // each lasts 2 * 0.4 = 0.8 s.
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(manager->RepeatSFX("fx_coin", {0, 0}, 2)) << i;  // no cap
    EXPECT_TRUE(manager->sfxPool.back()->Source()->loop);
    EXPECT_FLOAT_EQ(manager->sfxPool.back()->duration, 0.8f);
    // A negative count repeats without end, stored as an infinite duration.
    manager->RepeatSFX("fx_heart", {0, 0}, -1);
    EXPECT_TRUE(std::isinf(manager->sfxPool.back()->duration));
    auto* once = manager->RepeatSFX("fx_heart", {0, 0}, 0);  // a one-shot
    ASSERT_TRUE(once);
    EXPECT_FALSE(once->loop);
    // 2 s is enough for the coins to end and leave idle entries, which the one-shot below could
    // have reused.
    Step(20);
    const auto before = manager->sfxPool.size();
    EXPECT_TRUE(manager->PlayOneShot("fx_coin"));
    EXPECT_EQ(manager->sfxPool.size(), before + 1);  // idle entries are not reused
    EXPECT_EQ(manager->RepeatSFX("fx_not_a_clip", {0, 0}, 2), nullptr);
}

TEST_F(AudioTest, WholeSetOperations) {
    Create();
    auto* a = manager->PlaySFX("fx_boss_warning");
    auto* b = manager->PlaySFX3D("fx_boss_warning", {0, 0, 0});
    manager->PauseAllSFX();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FALSE(b->isPlaying());
    manager->ResumeAllSFX();
    EXPECT_TRUE(a->isPlaying());
    manager->StopAllSFX();
    // The pools and the effect objects are checked after a frame, which lets the stopped objects
    // be destroyed.
    Step();
    EXPECT_TRUE(manager->sfxPool.empty());
    EXPECT_TRUE(manager->sfxPool_3D.empty());
    EXPECT_TRUE(world->FindObjectsOfType<SoundEffect>().empty());
    EXPECT_TRUE(manager->PlaySFX("fx_boss_warning"));  // the pools grow again
}

// ---------------------------------------------------------------------------------------------
// [SECTION] volume table and sound components
// ---------------------------------------------------------------------------------------------

TEST(AudioDataManagerTest, FirstMatchingRowOrFactorOne) {
    // The table is a plain object and needs no world. Rows are searched from the top, so of the
    // two fx_coin rows the first wins with 0.3.
    AudioDataManager table;
    table._listAudioData = {
        {SoundNameFX::fx_coin, SoundNameBGM::bgm_lobby, 0.3f, "", ""},
        {SoundNameFX::fx_coin, SoundNameBGM::bgm_title, 0.9f, "", ""},
        {SoundNameFX::fx_button, SoundNameBGM::bgm_intro, 0.5f, "fx_custom", "bgm_custom"},
    };
    // The text columns of this row are empty, so a lookup by text falls back on the name of its
    // enum value. Where a text is filled in, it replaces that name, as the third row shows.
    EXPECT_FLOAT_EQ(table.GetAuidoDataVolume_FX("fx_coin"), 0.3f);
    EXPECT_FLOAT_EQ(table.GetAuidoDataVolume_FX(SoundNameFX::fx_coin), 0.3f);
    EXPECT_FLOAT_EQ(table.GetAuidoDataVolume_FX("fx_custom"), 0.5f);
    EXPECT_FLOAT_EQ(table.GetAuidoDataVolume_FX("fx_button"), 1.0f);  // its text names another effect
    // A lookup by enum value ignores the text column and still finds the third row.
    EXPECT_FLOAT_EQ(table.GetAuidoDataVolume_FX(SoundNameFX::fx_button), 0.5f);
    EXPECT_FLOAT_EQ(table.GetAuidoDataVolume_FX("fx_heart"), 1.0f);
    EXPECT_FLOAT_EQ(table.GetAuidoDataVolume_BGM("bgm_title"), 0.9f);
    EXPECT_FLOAT_EQ(table.GetAuidoDataVolume_BGM(SoundNameBGM::bgm_intro), 0.5f);
    EXPECT_FLOAT_EQ(table.GetAuidoDataVolume_BGM("bgm_chapter_tomb"), 1.0f);
    EXPECT_TRUE(table._listAudioData[0]._strFX.empty());  // lookups work on copies
}

TEST_F(AudioTest, ButtonSoundPlaysOnClicksOnlyWithAButton) {
    Create();
    platform::Button* button = nullptr;
    {
        platform::World::BuildScope scope(*world);
        auto* go = world->CreateObject("Btn");
        button = go->AddComponent<platform::Button>();
        go->AddComponent<ButtonSound>()->_eSoundName = SoundNameFX::fx_button2;
        // The component must also start without a button on its object, in which case it simply
        // has nothing to listen to.
        world->CreateObject("NoBtn")->AddComponent<ButtonSound>();
    }
    Step();
    // Creation and start make no sound; the first pool entry comes from the press.
    EXPECT_TRUE(manager->sfxPool.empty());
    button->Press();
    ASSERT_EQ(manager->sfxPool.size(), 1u);
    EXPECT_EQ(manager->sfxPool.front()->Name(), "fx_button2");
}

TEST_F(AudioTest, SelfDestroyingObjectGoesOnceItsSourceIsSilent) {
    Create();
    platform::Ref<platform::GameObject> idle, playing;
    {
        platform::World::BuildScope scope(*world);
        idle = world->CreateObject("Idle");
        // Keeps the source silent, as playing on awake would. The second source has it off too, so
        // it sounds only because of the Play() call.
        idle->AddComponent<platform::AudioSource>()->playOnAwake = false;
        idle->AddComponent<AudioSelfDestory>();
        playing = world->CreateObject("Playing");
        auto* src = playing->AddComponent<platform::AudioSource>();
        src->playOnAwake = false;
        src->SetClip(Clip("fx_coin"));
        playing->AddComponent<AudioSelfDestory>();
        // Started before the scope closes, so the source is already playing when the component
        // first looks at it. A silent source means removal, as the idle object shows.
        src->Play();
    }
    Step();
    EXPECT_FALSE(idle);
    EXPECT_TRUE(playing);
    // Makes six steps in all, 0.6 s, so the 0.4 s clip has ended and its object goes too.
    Step(5);
    EXPECT_FALSE(playing);
}

}  // namespace
