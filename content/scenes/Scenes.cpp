#include "content/scenes/Scenes.hpp"

#include <array>
#include <charconv>
#include <string_view>

#include "content/foundation/FoundationManagers.hpp"
#include "content/scenes/SceneWalk.hpp"
#include "content/scenes/TitleStandIn.hpp"
#include "content/title/TitleScreens.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/LoadingScene.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiFactory.hpp"

namespace content::scenes {

namespace {

SceneWalk g_walk;

constexpr std::array<std::string_view, 8> kModeNames = {"GAME_SCENE", "MAIN_SCENE_INGAME", "MAIN_SCENE_TITLE",
                                                        "TEST_MODE",  "TEST_SCENE",        "TUTORIAL_BATTLE",
                                                        "REPLAY",     "CHALLENGE"};
constexpr std::array<std::string_view, 5> kChallengeNames = {"NONE", "TIME_ATTACK", "GOLD", "MAT", "EQUIP"};

template <size_t N>
int ParseMember(const std::string& text, const std::array<std::string_view, N>& names) {
    for (size_t i = 0; i < N; ++i)
        if (names[i] == text) return static_cast<int>(i);
    int value = -1;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value >= static_cast<int>(N)) return -1;
    return value;
}

void Empty(platform::World&, platform::Scene&) {}

// The persistent managers: the routine scheduler lives for the whole app.
void BuildTitle(platform::World& w, platform::Scene&) {
    content::foundation::AddFoundationManagers(w);
    if (!qm::CoroutineManager::_this) {
        auto* go = w.CreateObject("CoroutineManager");
        go->AddComponent<qm::CoroutineManager>();
        w.DontDestroyOnLoad(go);
    }
    // The first use of the shared definitions: the screen corners come from this screen.
    qm::GameDataDefine::InitScreen();
    if (content::title::SignInTitle()) {
        content::title::BuildTitleScreens(w);
        return;
    }
    w.CreateObject("TitleManager")->AddComponent<TitleStandIn>();
    content::foundation::AddTitleFoundation(w);
}

void BuildLoading(platform::World& w, platform::Scene&) {
    auto* loading = w.CreateObject("LoadingScene")->AddComponent<qm::LoadingScene>();
    platform::Canvas* canvas = platform::UiFactory::CreateCanvas(w, "Canvas");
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

const SceneWalk& CurrentSceneWalk() { return g_walk; }

bool SetSceneWalk(const std::string& mode, int chapter, const std::string& challenge, std::string* error) {
    const int m = ParseMember(mode, kModeNames);
    if (m < 0) {
        if (error) *error = "no mode \"" + mode + "\"";
        return false;
    }
    int c = challenge.empty() ? 0 : ParseMember(challenge, kChallengeNames);
    if (c < 0) {
        if (error) *error = "no challenge \"" + challenge + "\"";
        return false;
    }
    if (static_cast<qm::Mode>(m) == qm::Mode::CHALLENGE && c == 0) c = 1;  // a challenge needs one: time attack
    if (chapter < 0 || chapter >= kChapterLevels) {
        if (error) *error = "no level scene for chapter " + std::to_string(chapter);
        return false;
    }
    g_walk.mode = static_cast<qm::Mode>(m);
    g_walk.challenge = static_cast<qm::Mode>(m) == qm::Mode::CHALLENGE ? static_cast<qm::ChallengeMode>(c)
                                                                       : qm::ChallengeMode::NONE;
    g_walk.chapter = chapter;
    g_walk.gameMode = qm::GameMode::NORMAL;
    return true;
}

void ClearSceneWalk() { g_walk = SceneWalk{}; }

void RegisterScenes(platform::World& world) {
    auto& scenes = world.scenes();
    scenes.Register("TitleScene", BuildTitle);
    scenes.Register("LoadingScene", BuildLoading);
    // Built by their own subsystems; empty until then.
    for (const char* name : {"MainScene", "GameScene", "EnemyTestScene", "Mode_TimeAttack", "Mode_DailyDungeon_Gold",
                             "Mode_DailyDungeon_Mat", "Mode_DailyDungeon_Equip"})
        scenes.Register(name, Empty);
    for (int chapter = 0; chapter < kChapterLevels; ++chapter)
        scenes.Register(qm::LoadingScene::LevelSceneName(chapter), Empty);
    RegisterPopupTemplates(world);
}

}  // namespace content::scenes
