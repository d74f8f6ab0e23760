/*
 * Runs the scene flow from title through loading screen to lobby or battle, and the white fades of
 * SceneEffectManager. The static fields of GameDataDefine steer the flow: they must be set before
 * LoadingScene starts, because it picks its screen and its target scenes from them. The scene
 * tests step the world until a named scene appears, then a few frames more so the loading scene
 * can go. The fade tests use a small hand-built world with an exact frame time.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "content/ContentRegistry.hpp"
#include "content/scenes/Scenes.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/core/CoreFixture.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/LoadingScene.hpp"
#include "foundation/core/SceneEffectManager.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/ui/Image.hpp"

namespace qm::test {
namespace {

using Lines = std::vector<std::string>;

struct SceneFixture : CoreFixture {
    void SetUp() override {
        CoreFixture::SetUp();
        // Has to follow the base SetUp, which provides the world; the scenes can be loaded by name
        // once they are registered there.
        content::RegisterAll(*w);
    }
    Lines Loaded() const {
        Lines out;
        for (int i = 0; i < w->scenes().sceneCount(); ++i) out.push_back(w->scenes().GetSceneAt(i)->name());
        return out;
    }
    // The trace's scene loads and unloads, in order.
    Lines SceneEvents() const {
        Lines out;
        // Keeps each line from the word "scene " on, so whatever stands before it in the trace
        // does not affect the comparison.
        for (const auto& line : w->trace().lines())
            if (line.find("scene ") != std::string::npos) out.push_back(line.substr(line.find("scene ")));
        return out;
    }
    // The first frame at which a scene of that name is loaded; -1 when never within `limit`.
    int StepUntilLoaded(const std::string& name, int limit = 200) {
        // The test comes before the step, so 0 means the scene was already loaded. The default
        // limit of 200 frames is about 6.7 seconds.
        for (int i = 0; i < limit; ++i) {
            if (w->scenes().GetSceneByName(name)) return i;
            Step(1.0f / 30);
        }
        return -1;
    }
};

TEST_F(SceneFixture, ScenesPerModeTable) {
    struct Case {
        Mode mode;
        ChallengeMode challenge;
        int chapter;
        Lines expect;
    };
    const Case cases[] = {
        {Mode::MAIN_SCENE_INGAME, ChallengeMode::NONE, 3, {"MainScene"}},
        {Mode::MAIN_SCENE_TITLE, ChallengeMode::NONE, 3, {"MainScene"}},
        {Mode::TEST_MODE, ChallengeMode::NONE, 3, {"LevelBuild_3chapter_re", "EnemyTestScene"}},
        {Mode::TEST_SCENE, ChallengeMode::NONE, 1, {"LevelBuild_1chapter_re", "EnemyTestScene"}},
        {Mode::TUTORIAL_BATTLE, ChallengeMode::NONE, 4, {"LevelBuild_0chapter_re", "GameScene"}},
        {Mode::REPLAY, ChallengeMode::NONE, 2, {"LevelBuild_2chapter_re", "GameScene"}},
        {Mode::GAME_SCENE, ChallengeMode::NONE, 5, {"LevelBuild_5chapter_re", "GameScene"}},
        {Mode::CHALLENGE, ChallengeMode::TIME_ATTACK, 1, {"Mode_TimeAttack", "GameScene"}},
        {Mode::CHALLENGE, ChallengeMode::GOLD, 1, {"Mode_DailyDungeon_Gold", "GameScene"}},
        {Mode::CHALLENGE, ChallengeMode::MAT, 1, {"Mode_DailyDungeon_Mat", "GameScene"}},
        {Mode::CHALLENGE, ChallengeMode::EQUIP, 1, {"Mode_DailyDungeon_Equip", "GameScene"}},
        {Mode::CHALLENGE, ChallengeMode::NONE, 1, {}},
        {static_cast<Mode>(9), ChallengeMode::NONE, 1, {}},
    };
    for (const Case& c : cases) {
        // These are statics, so each row sets all three; otherwise a row would run with values
        // left by the one before. The tutorial row shows chapter 4 being ignored in favour of
        // level 0, and a challenge without a kind gives an empty list.
        GameDataDefine::_eMode = c.mode;
        GameDataDefine::_eChallengeMode = c.challenge;
        GameDataDefine::_gSelectedChapter = c.chapter;
        EXPECT_EQ(LoadingScene::ScenesForMode(), c.expect) << static_cast<int>(c.mode);
        // A name in the table is of use just when the world can load it, so the expected names are
        // checked against the registered scenes too.
        for (const auto& name : c.expect) EXPECT_TRUE(w->scenes().IsRegistered(name)) << name;
    }
}

TEST_F(SceneFixture, TitleToLobbyShowsTheTitleScreen) {
    w->scenes().LoadSceneImmediate("TitleScene");
    ASSERT_GE(StepUntilLoaded("LoadingScene"), 0);
    auto* loading = w->FindObjectOfType<LoadingScene>();
    ASSERT_NE(loading, nullptr);
    Step(1.0f / 30);
    EXPECT_TRUE(loading->_goTitleLoading->activeSelf());
    EXPECT_FALSE(loading->_goInGameLoading->activeSelf());
    EXPECT_EQ(loading->_bgm, "");
    ASSERT_GE(StepUntilLoaded("MainScene"), 0);
    // MainScene is loaded while LoadingScene is still there, so a few more frames are needed
    // before it stands alone. The event list shows the same order, whereas TitleScene is unloaded
    // before LoadingScene comes in.
    Steps(3);
    EXPECT_EQ(Loaded(), (Lines{"MainScene"}));
    EXPECT_EQ(SceneEvents(), (Lines{"scene loaded: TitleScene", "scene unloaded: TitleScene", "scene loaded: LoadingScene",
                                    "scene loaded: MainScene", "scene unloaded: LoadingScene"}));
    EXPECT_TRUE(CoroutineManager::_this);  // the scheduler survived the loads
}

TEST_F(SceneFixture, ReplayLoadsTheLevelAndBattleTogetherAfterEasedProgress) {
    // Chosen before the title loads: the flow then heads for the replay of chapter 2 where it
    // would otherwise go to the lobby.
    ASSERT_TRUE(content::scenes::SetSceneWalk("REPLAY", 2, ""));
    w->scenes().LoadSceneImmediate("TitleScene");
    ASSERT_GE(StepUntilLoaded("LoadingScene"), 0);
    const int frames = StepUntilLoaded("GameScene");
    // About a second of eased progress after 90%, at 30 frames a second.
    EXPECT_GE(frames, 25);
    // Counted from the moment LoadingScene is up: 25 frames are 0.83 s and 60 are 2 s, a wide
    // window around the eased second.
    EXPECT_LE(frames, 60);
    Steps(3);
    EXPECT_EQ(Loaded(), (Lines{"LevelBuild_2chapter_re", "GameScene"}));
    EXPECT_EQ(GameDataDefine::_eMode, Mode::REPLAY);
    EXPECT_EQ(GameDataDefine::GetModeNo(), 1);
}

TEST_F(SceneFixture, TutorialIgnoresTheChapterAndReturnUsesTheInGameScreen) {
    ASSERT_TRUE(content::scenes::SetSceneWalk("TUTORIAL_BATTLE", 4, ""));
    w->scenes().LoadSceneImmediate("TitleScene");
    ASSERT_GE(StepUntilLoaded("LoadingScene"), 0);
    Step(1.0f / 30);
    auto* loading = w->FindObjectOfType<LoadingScene>();
    EXPECT_TRUE(loading->_goTitleLoading->activeSelf());
    EXPECT_EQ(loading->_bgm, "fx_chapter_start");
    ASSERT_GE(StepUntilLoaded("GameScene"), 0);
    Steps(3);
    EXPECT_EQ(Loaded(), (Lines{"LevelBuild_0chapter_re", "GameScene"}));

    // Back to the lobby from the battle: the in-game loading screen.
    GameDataDefine::_eMode = Mode::MAIN_SCENE_INGAME;
    // The mode is changed before this load because the loading scene reads it when choosing the
    // screen and the scenes.
    w->scenes().LoadScene("LoadingScene");
    Steps(2);
    // Looked up afresh: the earlier component was unloaded with its scene, so the old pointer must
    // not be used here.
    loading = w->FindObjectOfType<LoadingScene>();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->_goInGameLoading->activeSelf());
    EXPECT_FALSE(loading->_goTitleLoading->activeSelf());
    ASSERT_GE(StepUntilLoaded("MainScene"), 0);
    Steps(3);
    EXPECT_EQ(Loaded(), (Lines{"MainScene"}));
}

TEST_F(SceneFixture, WalkRefusesUnknownValues) {
    std::string error;
    EXPECT_FALSE(content::scenes::SetSceneWalk("LOBBY", 1, "", &error));
    EXPECT_EQ(error, "no mode \"LOBBY\"");
    EXPECT_FALSE(content::scenes::SetSceneWalk("CHALLENGE", 1, "SILVER", &error));
    // Chapter 9 is out of range. The next call shows that the mode and the challenge may also be
    // given as numbers in text form.
    EXPECT_FALSE(content::scenes::SetSceneWalk("GAME_SCENE", 9, "", &error));
    EXPECT_TRUE(content::scenes::SetSceneWalk("7", 1, "2", &error));
}

struct FadeFixture : CoreFixture {
    SceneEffectManager* fx = nullptr;
    platform::Image* white = nullptr;
    void SetUp() override {
        CoreFixture::SetUp();
        w->CreateObject("CoroutineManager")->AddComponent<CoroutineManager>();
        // Lasts until SetUp returns, so the image is created and wired to the manager before the
        // scope closes; further setup belongs above that point.
        platform::World::BuildScope build(*w);
        auto* go = w->CreateObject("SceneEffectManager");
        fx = go->AddComponent<SceneEffectManager>();
        white = w->CreateObject("White", go->transform())->AddComponent<platform::Image>();
        white->color = {1, 1, 1, 1};
        fx->_imgWhite = white;
    }
};

TEST_F(FadeFixture, FadeInClearsThenHidesAndAFadeOutMeanwhileIsDropped) {
    // Gives the world a frame time of 0.25 before the fade begins.
    Step(0.25f);
    int ended = 0, outEnded = 0;
    fx->StartFadeIn(1.0f, [&] { ++ended; });
    Step(0.25f);
    EXPECT_TRUE(fx->_bPlaying);
    EXPECT_FLOAT_EQ(white->color.a, 0.75f);
    fx->StartFadeOut(1.0f, {[&] { ++outEnded; }});
    // The first step took alpha from 1 to 0.75, and these three take it to 0. The callback and the
    // hiding come one step later, on the fifth.
    Steps(3, 0.25f);
    EXPECT_EQ(ended, 0);
    Step(0.25f);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(white->gameObject()->activeSelf());
    Steps(8, 0.25f);
    EXPECT_EQ(outEnded, 0);  // dropped, never called
    EXPECT_FLOAT_EQ(white->color.a, 0);
}

TEST_F(FadeFixture, FadeOutStaysOpaqueAndStandsStillWhilePaused) {
    white->color.a = 0;
    Step(0.25f);
    int a = 0, b = 0;
    // The second callback is empty and must be skipped. The third adds a to b, so b ends at 1 if
    // the first ran before it and at 0 if the order were reversed.
    fx->StartFadeOut(1.0f, {[&] { ++a; }, {}, [&] { b += a; }});
    w->SetTimeScale(0);
    Steps(10, 0.25f);
    // Ten steps at time scale 0 leave alpha alone but do not end the fade, which resumes once the
    // scale is 1 again.
    EXPECT_TRUE(fx->_bPlaying);
    EXPECT_FLOAT_EQ(white->color.a, 0);
    w->SetTimeScale(1);
    Steps(5, 0.25f);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);  // in order
    // Unlike a fade in, which hides the image at its end, a fade out must leave it active to cover
    // the screen.
    EXPECT_TRUE(white->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(white->color.a, 1);
    // Already at the target: a second fade out ends at its first step.
    fx->StartFadeOut(1.0f, {[&] { ++a; }});
    Step(0.25f);
    EXPECT_EQ(a, 2);
}

}  // namespace
}  // namespace qm::test
