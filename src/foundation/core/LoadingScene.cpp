/*
 * Turns the run parameters into scene names and loads those scenes behind a loading screen. Start
 * picks the screen, then hands the names to one routine on this component for the main scene, or
 * to one routine per scene on CoroutineManager. Both kinds hold back activation until
 * EasedActivation releases it, and request the unload of the loading scene when their load is
 * done. LoadSceneSingle is a separate path that replaces what is loaded and reports a percentage.
 */
#include "foundation/core/LoadingScene.hpp"

#include <fmt/format.h>

#include "foundation/GameDataDefine.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/NumberText.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Text.hpp"

namespace qm {

namespace {
constexpr const char* kLoadingScene = "LoadingScene";

void SetActive(const platform::Ref<platform::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

std::string LoadingScene::LevelSceneName(int chapter) { return fmt::format("LevelBuild_{}chapter_re", chapter); }

std::vector<std::string> LoadingScene::ScenesForMode() {
    switch (GameDataDefine::_eMode) {
        case Mode::MAIN_SCENE_INGAME:
        case Mode::MAIN_SCENE_TITLE:
            return {"MainScene"};
        case Mode::TEST_MODE:
        case Mode::TEST_SCENE:
            return {LevelSceneName(GameDataDefine::_gSelectedChapter), "EnemyTestScene"};
        case Mode::TUTORIAL_BATTLE:
            // The tutorial uses chapter 0 whatever chapter is selected.
            return {LevelSceneName(0), "GameScene"};
        case Mode::CHALLENGE:
            switch (GameDataDefine::_eChallengeMode) {
                case ChallengeMode::TIME_ATTACK: return {"Mode_TimeAttack", "GameScene"};
                case ChallengeMode::GOLD: return {"Mode_DailyDungeon_Gold", "GameScene"};
                case ChallengeMode::MAT: return {"Mode_DailyDungeon_Mat", "GameScene"};
                case ChallengeMode::EQUIP: return {"Mode_DailyDungeon_Equip", "GameScene"};
                // An empty list makes Start return with both screens hidden and nothing loaded.
                default: return {};
            }
        case Mode::GAME_SCENE:
        case Mode::REPLAY:
            return {LevelSceneName(GameDataDefine::_gSelectedChapter), "GameScene"};
    }
    return {};
}

void LoadingScene::Show(const platform::Ref<platform::GameObject>& screen, const platform::Ref<platform::Text>& label) {
    _goRoot = screen;
    _textRatio = label;
    if (label) label->gameObject()->SetActive(true);
}

void LoadingScene::Start() {
    SetActive(_goInGameLoading, false);
    SetActive(_goTitleLoading, false);
    if (_textRatio_Game) _textRatio_Game->gameObject()->SetActive(false);
    if (_textRatio_Title) _textRatio_Title->gameObject()->SetActive(false);

    const Mode mode = GameDataDefine::_eMode;
    // TUTORIAL_BATTLE counts as both title and battle: it gets the title screen but the battle's
    // music name.
    const bool title = mode == Mode::MAIN_SCENE_TITLE || mode == Mode::TUTORIAL_BATTLE;
    const bool battle = mode == Mode::TUTORIAL_BATTLE || mode == Mode::CHALLENGE || mode == Mode::GAME_SCENE ||
                        mode == Mode::REPLAY;
    const std::vector<std::string> names = ScenesForMode();
    // Traced before the empty check, so a mode that loads nothing leaves a record too.
    world().trace().Add(world().time().frameCount,
                        fmt::format("loading: mode {} loads [{}]", static_cast<int>(mode), fmt::join(names, ", ")));
    if (names.empty()) return;
    if (title)
        Show(_goTitleLoading, _textRatio_Title);
    else
        Show(_goInGameLoading, _textRatio_Game);
    _bgm = battle ? "fx_chapter_start" : "";
    if (mode == Mode::MAIN_SCENE_INGAME || mode == Mode::MAIN_SCENE_TITLE)
        StartCoroutine(IELoadSceneForMainScene(names.front()));
    else
        LoadSceneAdditive(names);
}

// Needs _goRoot set by Show beforehand to have a screen to turn on.
void LoadingScene::LoadSceneAdditive(const std::vector<std::string>& names) {
    SetActive(_goRoot, true);
    CoroutineManager* scheduler = CoroutineManager::_this.get();
    if (!scheduler) {
        platform::LogError("LoadingScene: no routine scheduler; nothing is loaded");
        return;
    }
    // On the scheduler, not on this scene: they finish after "LoadingScene" is gone.
    for (size_t i = 0; i < names.size(); ++i)
        scheduler->StartUpdateCoroutine(IELoadSceneAdditive(static_cast<int>(i), names[i]));
}

void LoadingScene::LoadSceneSingle(const std::string& name) { StartCoroutine(IELoadSceneSingle(name)); }

namespace {
// The eased bar of a load: it follows the load's progress and allows the activation once it
// has filled.
struct EasedActivation {
    // `t` is the seconds gathered since its last restart and serves as the Lerp factor; `a` is the
    // eased bar, which is not drawn but only decides when activation is allowed.
    float t = 0;
    float a = 0;
    void Follow(platform::AsyncOperation& op) {
        const float p = op.progress();
        // From 0.9 on the bar heads for 1 instead of the reported progress, and reaches it at the
        // latest when t gets to 1.
        if (p >= 0.9f) {
            a = platform::math::Lerp(a, 1, t);
            if (a >= 1) op.allowSceneActivation = true;
        } else {
            a = platform::math::Lerp(a, p, t);
            // Once the bar has caught up, the time restarts so the next climb begins slowly. With
            // p at 0.5, t = 0.2 moves a from 0 to 0.1, and t = 0.4 then moves it to 0.26.
            if (a >= p) t = 0;
        }
    }
};
}  // namespace

// Static, with the name taken by value: the routine outlives both the component and the caller's
// list, so it may refer to neither.
platform::Routine LoadingScene::IELoadSceneAdditive(int /*index*/, std::string name) {
    platform::World* w = platform::World::current();
    auto op = w->scenes().LoadSceneAsync(name, platform::LoadSceneMode::Additive);
    if (!op) co_return;
    op->allowSceneActivation = false;
    EasedActivation ease;
    for (bool first = true;; first = false) {
        // The first pass only starts the time; easing begins a frame later, when t holds that
        // frame's delta.
        if (!first) ease.Follow(*op);
        if (op->isDone()) {
            // Each scene's routine asks for this when its own load is done, so the first to finish
            // takes the loading scene away while the others go on.
            w->scenes().UnloadSceneAsync(kLoadingScene);
            co_return;
        }
        ease.t += platform::Time::deltaTime();
        co_yield nullptr;
    }
}

platform::Routine LoadingScene::IELoadSceneForMainScene(std::string name) {
    SetActive(_goRoot, true);
    platform::World& w = world();
    auto op = w.scenes().LoadSceneAsync(name, platform::LoadSceneMode::Additive);
    if (!op) co_return;
    op->allowSceneActivation = false;
    EasedActivation ease;
    for (bool first = true;; first = false) {
        if (!first) ease.Follow(*op);
        if (op->isDone()) break;
        ease.t += platform::Time::deltaTime();
        co_yield nullptr;
    }
    // One more frame passes after the load is done. The unload comes last because this routine
    // runs on a component of the scene being removed.
    co_yield nullptr;
    w.scenes().UnloadSceneAsync(kLoadingScene);
}

platform::Routine LoadingScene::IELoadSceneSingle(std::string name) {
    SetActive(_goRoot, true);
    auto show = [this](const std::string& text) {
        if (platform::Text* label = _textRatio.get()) {
            label->gameObject()->SetActive(true);
            label->SetText(text);
        }
    };
    // Shown a frame before the load is requested, so the label starts from zero.
    show("0%");
    co_yield nullptr;
    platform::World& w = world();
    auto op = w.scenes().LoadSceneAsync(name, platform::LoadSceneMode::Single);
    if (!op) co_return;
    while (!op->isDone()) {
        // Shows the raw progress; this path neither eases it nor holds back activation.
        show(NumberText::Fixed(op->progress() * 100, 0, true) + "%");
        co_yield nullptr;
    }
    show("100%");
    co_yield platform::WaitForSecondsRealtime{0.25f};
    SetActive(_goRoot, false);
    if (!_bgm.empty())
        if (AudioManager* audio = AudioManager::_this.get()) audio->PlayBGM(_bgm);
}

}  // namespace qm
