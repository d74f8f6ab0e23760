/*
 * Checks audio playback, mixer levels, distance fading and the clip manifest by stepping a World
 * and reading state back. The fixture builds a World over the good data folder, gives it one
 * object with an AudioSource and collects log lines of Warning or above in problems. Its tests
 * fetch clips by path through the library, set up the source, then advance the clock in 0.1 s
 * steps. The two manifest tests build their own World over another data folder and install their
 * own log sink.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioClipLibrary.hpp"
#include "platform/audio/AudioMixer.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/core/World.hpp"

using namespace platform;

namespace {

// Packs the options into one expression, so that the fixture can construct its World in a member
// initializer.
WorldOptions DataAt(const char* folder) {
    WorldOptions o;
    o.app.dataPath = folder;
    return o;
}

struct AudioTest : ::testing::Test {
    World w{DataAt(QM_SOURCE_DIR "/tests/platform/audio/fixtures/good")};
    std::vector<std::string> problems;
    AudioSource* src = nullptr;
    void SetUp() override {
        w.SetLogSink([this](LogLevel l, std::string_view text) {
            // Levels compare by severity, so a test that ends with an empty problems list had
            // neither warnings nor errors.
            if (l >= LogLevel::Warning) problems.emplace_back(text);
        });
        src = w.CreateObject("speaker")->AddComponent<AudioSource>();
    }
    ClipHandle Clip(std::string_view path) { return w.Get<AudioClipLibrary>().Load(path); }
    void Steps(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) w.Step(dt);
    }
};

TEST_F(AudioTest, SourcePlaysItsClipInRealTimeUntilTheEnd) {
    src->SetClip(Clip("Sound/test_blip"));
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    w.SetTimeScale(0);  // a paused battle does not stop sound
    Steps(4);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.4f, 1e-5f);
    // The clip still plays at 0.4 s and this fifth step reaches its end. A finished source rewinds
    // to 0 instead of staying at the clip's length.
    Steps(1);
    EXPECT_FALSE(src->isPlaying()) << "ends at the clip's length";
    EXPECT_FLOAT_EQ(src->time(), 0);

    src->SetClip(Clip("Sound/test_loop"));
    src->loop = true;
    src->SetPitch(2);
    src->SetTime(1.5f);  // starts there
    src->Play();
    Steps(4);  // 0.4 s x 2 past 1.5 of 2: wraps to 0.3
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.3f, 1e-4f);
    src->Pause();
    EXPECT_FALSE(src->isPlaying());
    Steps(5);
    EXPECT_NEAR(src->time(), 0.3f, 1e-4f);
    src->UnPause();
    // Two steps at pitch 2 add 0.4 s to the held 0.3 s, which gives 0.7 s. The five steps spent
    // paused left no trace.
    Steps(2);
    EXPECT_NEAR(src->time(), 0.7f, 1e-4f);
    src->Stop();
    EXPECT_FLOAT_EQ(src->time(), 0);

    // A one-shot keeps the source playing for its own length only.
    src->SetPitch(1);
    // The looping clip was stopped above, so isPlaying answers for the one-shot alone here: still
    // true after 0.3 s, false after 0.5 s.
    src->PlayOneShot(Clip("Sound/test_blip"), 0.5f);
    EXPECT_TRUE(src->isPlaying());
    Steps(3);
    EXPECT_TRUE(src->isPlaying());
    Steps(2);
    EXPECT_FALSE(src->isPlaying());

    // Disabling stops; shown again, a play-on-awake source starts over.
    src->Play();
    Steps(3);
    src->gameObject()->SetActive(false);
    EXPECT_FALSE(src->isPlaying());
    src->gameObject()->SetActive(true);
    EXPECT_TRUE(src->isPlaying());
    // Three steps had moved the loop to 0.3 s before the object was hidden, so 0 proves a restart
    // and not a resume.
    EXPECT_FLOAT_EQ(src->time(), 0);
    w.Get<AudioSystem>().SetListenerPaused(true);
    Steps(3);
    EXPECT_FLOAT_EQ(src->time(), 0) << "held while the listener is paused";
    EXPECT_TRUE(problems.empty());
}

TEST_F(AudioTest, MixerGroupsCarryDecibelLevels) {
    AudioMixer& mixer = w.Get<AudioMixerLibrary>().Get("MainMixer");
    AudioMixerGroup* music = mixer.AddGroup("BGM");
    AudioMixerGroup* sfx = mixer.AddGroup("SFX");
    mixer.ExposeVolume("BGMVol", music);
    mixer.ExposeVolume("MasterVol", mixer.master());
    // Compares addresses: a second lookup by name must give this same mixer, with the groups and
    // parameters added above.
    EXPECT_EQ(&w.Get<AudioMixerLibrary>().Get("MainMixer"), &mixer);
    EXPECT_EQ(mixer.FindGroup("SFX"), sfx);

    // Levels are held to the range -80 to 20 dB. Setting 50 reads back as 20 and -200 as -80,
    // while -30 and 0 come back as they were set.
    struct Case {
        float set, read;
    } cases[] = {{-30, -30}, {50, 20}, {-200, -80}, {0, 0}};
    for (const auto& c : cases) {
        ASSERT_TRUE(mixer.SetFloat("BGMVol", c.set));
        // Starts at a value no case expects, so a GetFloat that returned true without writing
        // would be caught.
        float v = 1234;
        ASSERT_TRUE(mixer.GetFloat("BGMVol", v));
        EXPECT_FLOAT_EQ(v, c.read) << c.set;
    }
    float untouched = 7;
    // The SFX group exists, but no parameter was exposed for it. Access goes by the exposed name,
    // so both calls are refused.
    EXPECT_FALSE(mixer.SetFloat("SFXVol", -10));
    EXPECT_FALSE(mixer.GetFloat("SFXVol", untouched));
    EXPECT_FLOAT_EQ(untouched, 7) << "a missing parameter leaves the output alone";

    src->SetClip(Clip("Sound/test_theme"));
    src->outputAudioMixerGroup = music;
    src->SetVolume(0.8f);
    mixer.SetFloat("BGMVol", -20);
    // -20 dB is a factor of 10^(-20/20) = 0.1, and 0.8 x 0.1 = 0.08. The master group has no level
    // set yet.
    EXPECT_NEAR(src->audibleVolume(), 0.08f, 1e-5f);
    // By the decibel formula -80 dB would still leave a factor of 0.0001. The bottom of the range
    // counts as silence instead, so the expected volume is 0.
    mixer.SetFloat("MasterVol", -80);
    EXPECT_FLOAT_EQ(src->audibleVolume(), 0) << "-80 dB above the group silences it";
    // Takes the master setting away first, so that the next silence is put down to mute and not to
    // the -80 dB.
    mixer.ClearFloat("MasterVol");
    src->mute = true;
    EXPECT_FLOAT_EQ(src->audibleVolume(), 0);
}

// No clip is set and nothing plays: audibleVolume follows from the source's settings and the two
// positions.
TEST_F(AudioTest, PositionedSourcesFadeWithDistanceToTheListener) {
    w.CreateObject("camera")->AddComponent<AudioListener>();
    src->transform()->SetPosition({0, 0, 10});
    src->minDistance = 1;
    src->maxDistance = 20;
    // The source is 10 units from the listener. Linear falls from 1 at minDistance to 0 at
    // maxDistance: 1 - (10 - 1) / (20 - 1), about 0.526. Logarithmic gives minDistance / distance
    // = 0.1. The blend mixes the unfaded volume with the faded one, so 0.5 gives 0.5 x 1 + 0.5 x
    // 0.1 = 0.55.
    struct Case {
        float blend;
        AudioRolloffMode mode;
        float expected;
    } cases[] = {
        {0, AudioRolloffMode::Linear, 1},
        {1, AudioRolloffMode::Linear, 1 - 9.0f / 19.0f},
        {1, AudioRolloffMode::Logarithmic, 0.1f},
        {0.5f, AudioRolloffMode::Logarithmic, 0.55f},
    };
    for (const auto& c : cases) {
        src->SetSpatialBlend(c.blend);
        src->rolloffMode = c.mode;
        EXPECT_NEAR(src->audibleVolume(), c.expected, 1e-5f) << c.blend;
    }
    src->transform()->SetPosition({0, 0, 30});
    src->SetSpatialBlend(1);
    src->rolloffMode = AudioRolloffMode::Linear;
    EXPECT_FLOAT_EQ(src->audibleVolume(), 0) << "beyond the maximum distance";
    src->transform()->SetPosition({0, 0.5f, 0});
    EXPECT_FLOAT_EQ(src->audibleVolume(), 1) << "inside the minimum distance";
}

TEST_F(AudioTest, ClipsComeFromTheManifestAndMissesAreNamed) {
    auto& lib = w.Get<AudioClipLibrary>();
    ClipHandle theme = lib.Load("Sound/BGM/test_theme");
    ASSERT_TRUE(theme);
    EXPECT_EQ(theme->name, "test_theme");
    EXPECT_FLOAT_EQ(theme->length, 4.0f);
    std::vector<std::string> names;
    // A folder takes in its subfolders: "Sound" also yields the clip under "Sound/BGM", while
    // "Sound/BGM" alone yields one.
    for (const auto& c : lib.LoadAll("Sound")) names.push_back(c->name);
    EXPECT_EQ(names, (std::vector<std::string>{"test_theme", "test_blip", "test_loop"}));
    EXPECT_EQ(lib.LoadAll("Sound/BGM").size(), 1u);

    // A miss gives an empty handle and a single log line that names the path asked for.
    EXPECT_FALSE(lib.Load("Sound/fx_nothing"));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Sound/fx_nothing"), std::string::npos);

    bool called = false;
    std::string error;
    // The callback writes to locals by reference, so the frame that delivers the answer has to be
    // stepped before this test returns. Failure arrives through the same callback, as an empty
    // clip with an error text.
    lib.Download("https://cdn.example/bgm.ogg", [&](ClipHandle clip, const std::string& e) {
        called = true;
        EXPECT_FALSE(clip);
        error = e;
    });
    EXPECT_FALSE(called) << "the answer comes with the next frame";
    Steps(1);
    EXPECT_TRUE(called);
    EXPECT_FALSE(error.empty());
}

TEST(AudioManifestTest, MalformedEntriesAreSkippedByIndex) {
    World w(DataAt(QM_SOURCE_DIR "/tests/platform/audio/fixtures/bad"));
    std::vector<std::string> errors;
    // Installed before the library is first asked for, because the errors checked below come from
    // reading the manifest.
    w.SetLogSink([&](LogLevel l, std::string_view text) {
        if (l == LogLevel::Error) errors.emplace_back(text);
    });
    auto clips = w.Get<AudioClipLibrary>().LoadAll("Sound");
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_FLOAT_EQ(clips[0]->length, 1.0f) << "the first entry of a name is kept";
    ASSERT_EQ(errors.size(), 3u);
    // The messages are matched by position: two bad entries named by index, then the repeated
    // name.
    EXPECT_NE(errors[0].find("entry 1"), std::string::npos);
    EXPECT_NE(errors[1].find("entry 2"), std::string::npos);
    EXPECT_NE(errors[2].find("listed twice"), std::string::npos);
}

// Tests the shipped data and not the code: a single warning about the real manifest fails it, and
// the first message is printed.
TEST(AudioManifestTest, ShippedManifestIsWellFormed) {
    World w(DataAt(QM_SOURCE_DIR "/content"));
    std::vector<std::string> problems;
    w.SetLogSink([&](LogLevel l, std::string_view text) {
        if (l >= LogLevel::Warning) problems.emplace_back(text);
    });
    auto clips = w.Get<AudioClipLibrary>().LoadAll("Sound");
    EXPECT_FALSE(clips.empty());
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
}

}  // namespace
