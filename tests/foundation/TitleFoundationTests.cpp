// The foundations on the packaged title: the kept managers, the title music and a label that
// follows a language change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "content/ContentRegistry.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/localization/LocalizingManager.hpp"
#include "foundation/localization/LocalizingText.hpp"
#include "foundation/ui/MyAtlasManager.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Text.hpp"

namespace {

// Matches any part of a trace line, so callers can pass just the piece they care about.
bool Traced(platform::World& w, const std::string& line) {
    const auto& lines = w.trace().lines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(line) != std::string::npos; });
}

TEST(TitleFoundation, TitlePlaysItsMusicAndRelabelsOnALanguageChange) {
    const char* content = std::getenv("QM_CONTENT_DIR");
    // getenv gives null when the variable is not set; the test ends here before that pointer is
    // used as the data path.
    ASSERT_NE(content, nullptr);
    platform::WorldOptions options;
    options.app.dataPath = content;
    std::string lang = "en";  // outlives the World, whose language hook reads it
    platform::World world(options);
    // Captures lang by reference, so the later assignment is seen without setting the hook again.
    // It is in place before the scene loads, which lets the label start in English.
    qm::LocalizingManager::_getLanguage = [&] { return lang; };
    content::RegisterAll(world);
    world.scenes().LoadSceneImmediate("TitleScene");
    world.Step(1.0f / 60);

    // The raw pointer is kept to compare with the manager found after the scene change.
    auto* audio = qm::AudioManager::_this.get();
    ASSERT_TRUE(audio);
    ASSERT_TRUE(audio->CurrentMusicClip());
    EXPECT_EQ(audio->CurrentMusicClip()->name, "bgm_title");
    EXPECT_TRUE(audio->IsMusicPlaying());
    EXPECT_TRUE(Traced(world, "music bgm_title (loop)"));
    ASSERT_TRUE(qm::MyAtlasManager::_this);
    EXPECT_TRUE(qm::MyAtlasManager::_this->GetEtcSprite(0));

    auto* label = world.Find("TouchToStart");
    ASSERT_NE(label, nullptr);
    auto* text = label->GetComponent<platform::Text>();
    EXPECT_EQ(text->text(), "Touch to Start");
    // The hook's answer is changed first, so that it agrees with the language passed to
    // ChangeTextAll.
    lang = "jp";
    qm::LocalizingManager::_this->ChangeTextAll(qm::Language_Type::jp);
    // Read through the component fetched before the change: the existing label is updated in
    // place.
    EXPECT_EQ(text->text(), "画面をタッチしてください");
    EXPECT_TRUE(Traced(world, "language jp: 1 labels"));

    // The title gives way to the loading scene; the music and the managers stay.
    for (int i = 0; i < 10; ++i) world.Step(1.0f / 60);
    EXPECT_EQ(world.Find("TouchToStart"), nullptr);
    // The label that went with the title must also have left this list, or a later language change
    // would still reach for it.
    EXPECT_TRUE(qm::LocalizingManager::_this->_listLocalizingText.empty());
    // An equal pointer means the manager itself was kept, not replaced by a new one.
    EXPECT_EQ(qm::AudioManager::_this.get(), audio);
    EXPECT_TRUE(audio->IsMusicPlaying());
}

}  // namespace
