// Pieces nothing in the game calls: the scheduler's side runners hold routines until their
// stepping routine is started by name, the persistent loader's mean progress and its unload of
// the loading scene, the next-scene holder, and the other platforms' bridges.
#include <gtest/gtest.h>

#include "devtools/LoadingManager.hpp"
#include "devtools/MyDevice.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/World.hpp"

namespace qm::test {
namespace {

// Checks three unrelated groups of components, each test in a World of its own. Components are
// added to created objects first and frames are stepped by hand afterwards, so a result is read at
// a known frame. Count serves the scheduler test as a probe: an endless routine that adds one to
// the caller's int at each resume, so the int tells how often its runner stepped it. It keeps a
// raw pointer, so the int must still exist at the last step.
platform::Routine Count(int* steps) {
    for (;;) {
        ++*steps;
        co_yield nullptr;
    }
}

TEST(Leftovers, SideRunnersStepOnlyOnceTheirRoutineIsStarted) {
    platform::World world;
    auto* scheduler = world.CreateObject("CoroutineManager")->AddComponent<CoroutineManager>();
    int fixed = 0, endOfFrame = 0;
    scheduler->StartFixedUpdateCoroutine(Count(&fixed));
    scheduler->StartEndOfFrameCoroutine(Count(&endOfFrame));
    // Both routines are queued by now, yet five frames must leave both counters at 0; the same
    // five frames after the start by name then show the difference.
    for (int i = 0; i < 5; ++i) world.Step(0.02f);
    EXPECT_EQ(fixed, 0);
    EXPECT_EQ(endOfFrame, 0);
    scheduler->StartCoroutine("RunFixedUpdateMicroCoroutine");
    scheduler->StartCoroutine("RunEndOfFrameMicroCoroutine");
    for (int i = 0; i < 5; ++i) world.Step(0.02f);
    // The fixed count has a lower bound only, while the end-of-frame count must match the five
    // frames exactly, one resume a frame.
    EXPECT_GE(fixed, 4);
    EXPECT_EQ(endOfFrame, 5);
    EXPECT_EQ(scheduler->fixedUpdateMicroCoroutine->CoroutineCount(), 1u);
}

TEST(Leftovers, LoaderAveragesItsEntriesAndUnloadsTheLoadingSceneWhenAllAreDone) {
    platform::World world;
    for (const char* name : {"LoadingScene", "A", "B"})
        world.scenes().Register(name, [](platform::World&, platform::Scene&) {});
    // The loading scene has to be present before the loader runs, or its absence at the end would
    // prove nothing.
    world.scenes().LoadSceneImmediate("LoadingScene");
    world.CreateObject("CoroutineManager")->AddComponent<CoroutineManager>();
    auto* loader = world.CreateObject("LoadingManager")->AddComponent<LoadingManager>();
    world.Step(1.0f / 60);
    loader->LoadSceneAdditive({"A", "B"});
    EXPECT_EQ(loader->GetProgress(), 0);
    EXPECT_FALSE(loader->IsProgressFinish());
    float last = 0;
    // The cap of 600 frames, 10 s at 1/60, turns a load that does not finish into a failed
    // assertion instead of an endless loop.
    for (int i = 0; i < 600 && !loader->IsProgressFinish(); ++i) {
        world.Step(1.0f / 60);
        EXPECT_GE(loader->GetProgress(), last);
        last = loader->GetProgress();
    }
    ASSERT_TRUE(loader->IsProgressFinish());
    EXPECT_FLOAT_EQ(loader->GetProgressToPer(), 100);
    world.Step(1.0f / 60);
    EXPECT_FALSE(world.scenes().GetSceneByName("LoadingScene")) << "unloaded";
    EXPECT_TRUE(world.scenes().GetSceneByName("A"));
    EXPECT_TRUE(world.scenes().GetSceneByName("B"));
    EXPECT_TRUE(LoadingManager::_this) << "it survives the loads";
}

TEST(Leftovers, NextSceneHolderAndBridges) {
    platform::World world;
    GameDataDefine::_eMode = Mode::TEST_SCENE;
    auto* holder = world.CreateObject("SceneLoadingManager")->AddComponent<SceneLoadingManager>();
    holder->SetNextSceneName("MainScene");
    world.Step(1.0f / 60);
    // The mode set above wins over the name given: in TEST_SCENE the holder answers with the enemy
    // test level, not with MainScene.
    EXPECT_EQ(holder->GetNextSceneName(), SceneLoadingManager::kEnemyTestLevel);
    // The mode is static and outlives this world, so it is put back for the tests that run after
    // this one.
    GameDataDefine::_eMode = Mode::GAME_SCENE;

    AppsFlyerManger* bridge = AppsFlyerManger::Instance();
    ASSERT_TRUE(bridge);
    EXPECT_EQ(bridge->gameObject()->name(), "MyAppsFlyerManager");
    EXPECT_EQ(AppsFlyerManger::Instance(), bridge);
    EXPECT_EQ(world.CreateObject("MyDevice")->AddComponent<MyDevice>()->OnGetUUID(), "");
}

}  // namespace
}  // namespace qm::test
