/*
 * Loads scenes asynchronously and reports a smoothed progress value. Each load request adds a
 * shared Progress entry to _listProgress and hands an IELoad coroutine to CoroutineManager; the
 * coroutine writes that entry, while GetProgress and IsProgressFinish read it. A second manager
 * picks the next scene's name from the game mode. Both managers keep their objects alive across
 * scene changes.
 */
#include "devtools/LoadingManager.hpp"

#include <algorithm>

#include "foundation/GameDataDefine.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/World.hpp"

namespace qm {

void LoadingManager::Awake() {
    SetThis();
    world().DontDestroyOnLoad(gameObject());
}

void LoadingManager::LoadSceneAdditive(const std::vector<std::string>& names) {
    // The check comes before an entry is added, because an entry with no coroutine to finish it
    // would keep IsProgressFinish false.
    CoroutineManager* scheduler = CoroutineManager::_this.get();
    if (!scheduler) return;
    for (const std::string& name : names) {
        auto entry = std::make_shared<Progress>();
        _listProgress.push_back(entry);
        scheduler->StartUpdateCoroutine(IELoad(platform::Ref<LoadingManager>(this), name, true, entry));
    }
}

void LoadingManager::LoadSceneSingle(const std::string& name) {
    CoroutineManager* scheduler = CoroutineManager::_this.get();
    if (!scheduler) return;
    auto entry = std::make_shared<Progress>();
    _listProgress.push_back(entry);
    scheduler->StartUpdateCoroutine(IELoad(platform::Ref<LoadingManager>(this), name, false, entry));
}

float LoadingManager::GetProgress() const {
    if (_listProgress.empty()) return 0;
    float sum = 0;
    for (const auto& p : _listProgress) sum += p->_fProgress;
    return sum / static_cast<float>(_listProgress.size());
}

bool LoadingManager::IsProgressFinish() const {
    return std::all_of(_listProgress.begin(), _listProgress.end(), [](const auto& p) { return p->_bCheck; });
}

void LoadingManager::UnloadScene(const std::string& name) { world().scenes().UnloadSceneAsync(name); }

platform::Routine LoadingManager::IELoad(platform::Ref<LoadingManager> self, std::string name, bool additive,
                                         std::shared_ptr<Progress> entry) {
    platform::World* w = platform::World::current();
    auto op = w->scenes().LoadSceneAsync(name, additive ? platform::LoadSceneMode::Additive : platform::LoadSceneMode::Single);
    if (!op) co_return;
    // Activation is held back until the smoothed value reaches 1, so the reported progress can
    // finish climbing first.
    op->allowSceneActivation = false;
    float t = 0;
    for (bool first = true;; first = false) {
        if (!first) {
            const float p = op->progress();
            if (p >= 0.9f) {
                // t sums frame time and serves as the share of the remaining distance, so the
                // value arrives at the latest when t reaches 1. With 0.1 s frames from 0 it goes
                // to 0.1, then 0.1 + 0.9 * 0.2 = 0.28.
                entry->_fProgress = platform::math::Lerp(entry->_fProgress, 1, std::clamp(t, 0.0f, 1.0f));
                if (entry->_fProgress >= 1) op->allowSceneActivation = true;
            } else {
                entry->_fProgress = platform::math::Lerp(entry->_fProgress, p, std::clamp(t, 0.0f, 1.0f));
                if (entry->_fProgress >= p) t = 0;
            }
        }
        if (op->isDone()) {
            entry->_fProgress = 1;
            entry->_bCheck = true;
            // This entry's flag is already set, so the last additive load to finish sees them all
            // done and removes the loading scene. self is tested because the manager may be gone
            // after a yield.
            if (additive && self && self->IsProgressFinish()) w->scenes().UnloadSceneAsync("LoadingScene");
            co_return;
        }
        t += w->time().deltaTime;
        co_yield nullptr;
    }
}

void SceneLoadingManager::Awake() {
    SetThis();
    world().DontDestroyOnLoad(gameObject());
}

void SceneLoadingManager::Start() {
    switch (GameDataDefine::_eMode) {
        case Mode::GAME_SCENE: _strNextSceneName = kTestLevel; break;
        case Mode::TEST_SCENE:
        case Mode::TEST_MODE: _strNextSceneName = kEnemyTestLevel; break;
        default: break;
    }
}

}  // namespace qm
