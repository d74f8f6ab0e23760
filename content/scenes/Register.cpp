/*
 * Hands the World's scene manager builders for scene names. The loading scene gets a real one,
 * which makes the LoadingScene component and two full-canvas screens and wires them together. The
 * other names get an empty builder, and only where none is registered yet, so the placeholders
 * have to come after the real registrations.
 */
#include "content/scenes/Register.hpp"

#include "content/scenes/Scenes.hpp"
#include "foundation/core/LoadingScene.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiFactory.hpp"

namespace content::scenes {

namespace {

void Empty(platform::World&, platform::Scene&) {}

void BuildLoading(platform::World& w, platform::Scene&) {
    auto* loading = w.CreateObject("LoadingScene")->AddComponent<qm::LoadingScene>();
    platform::Canvas* canvas = platform::UiFactory::CreateCanvas(w, "Canvas");
    // The ratio text is a child of its full-canvas image, so switching the returned object on or
    // off takes both along.
    auto screen = [&](const char* name) {
        platform::Image* img = platform::UiFactory::CreateImage(w, name, canvas->transform(), platform::UiFactory::Stretch());
        platform::Text* ratio = platform::UiFactory::CreateText(w, "Ratio", img->transform(), "0%");
        return std::pair{img->gameObject(), ratio};
    };
    auto [inGame, inGameRatio] = screen("InGameLoading");
    auto [title, titleRatio] = screen("TitleLoading");
    loading->_goInGameLoading = inGame;
    loading->_textRatio_Game = inGameRatio;
    loading->_goTitleLoading = title;
    loading->_textRatio_Title = titleRatio;
}

}  // namespace

void Register(platform::World& world) { world.scenes().Register("LoadingScene", BuildLoading); }

void RegisterPlaceholders(platform::World& world) {
    auto& scenes = world.scenes();
    auto placeholder = [&scenes](const std::string& name) {
        if (!scenes.IsRegistered(name)) scenes.Register(name, Empty);
    };
    for (const char* name : {"MainScene", "GameScene", "EnemyTestScene", "Mode_TimeAttack", "Mode_DailyDungeon_Gold",
                             "Mode_DailyDungeon_Mat", "Mode_DailyDungeon_Equip"})
        placeholder(name);
    // Chapters 0 to 5, named by LoadingScene's own function so that the two cannot drift apart.
    for (int chapter = 0; chapter < kChapterLevels; ++chapter) placeholder(qm::LoadingScene::LevelSceneName(chapter));
}

}  // namespace content::scenes
