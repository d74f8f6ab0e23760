/*
 * Copies the developer walk into the game's shared run parameters when the component starts, and
 * only then starts the coroutine that loads "LoadingScene", so the parameters are in place before
 * the load begins.
 */
#include "content/scenes/TitleStandIn.hpp"

#include <fmt/format.h>

#include "content/scenes/SceneWalk.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/World.hpp"

namespace content::scenes {

namespace {
platform::Routine LoadLoadingScene(platform::World* w) {
    auto op = w->scenes().LoadSceneAsync("LoadingScene", platform::LoadSceneMode::Single);
    if (!op) co_return;
    op->allowSceneActivation = false;
    while (!op->isDone()) {
        // While activation is held back, progress stops at 0.9 and isDone stays false, so waiting
        // for 1.0 here would never end.
        if (op->progress() >= 0.9f) op->allowSceneActivation = true;
        co_yield nullptr;
    }
}
}  // namespace

void TitleStandIn::Start() {
    const SceneWalk& walk = CurrentSceneWalk();
    qm::GameDataDefine::_eMode = walk.mode;
    qm::GameDataDefine::_eGameMode = walk.gameMode;
    qm::GameDataDefine::_eChallengeMode = walk.challenge;
    qm::GameDataDefine::_gSelectedChapter = walk.chapter;
    world().trace().Add(world().time().frameCount,
                        fmt::format("title: mode {}, chapter {}, challenge {}", static_cast<int>(walk.mode),
                                    walk.chapter, static_cast<int>(walk.challenge)));
    // The load runs on the shared scheduler; with no CoroutineManager alive the scene stays where
    // it is.
    if (qm::CoroutineManager* scheduler = qm::CoroutineManager::_this.get())
        scheduler->StartUpdateCoroutine(LoadLoadingScene(&world()), gameObject());
}

}  // namespace content::scenes
