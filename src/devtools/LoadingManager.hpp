#pragma once
// Two scene loaders that nothing calls. LoadingManager survives scene loads and loads a list
// of scenes additively with the loading scene's eased activation, keeping one progress entry per
// scene (their mean is the progress); when every entry is done it unloads "LoadingScene".
// SceneLoadingManager survives scene loads and holds a next-scene name, which its start sets to
// a developer test level for the battle and test modes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/Manager.hpp"
#include "platform/core/Routine.hpp"

namespace qm {

class LoadingManager : public Manager<LoadingManager> {
public:
    struct Progress {
        float _fProgress = 0;
        bool _bCheck = false;
    };
    std::vector<std::shared_ptr<Progress>> _listProgress;
    std::vector<std::function<void()>> _listEndAction;

    void Awake() override;

    void LoadSceneAdditive(const std::vector<std::string>& names);
    void LoadSceneSingle(const std::string& name);
    float GetProgress() const;
    float GetProgressToPer() const { return GetProgress() * 100; }
    bool IsProgressFinish() const;
    // Kept; nothing runs them.
    void SetLoadSceneEndAction(std::vector<std::function<void()>> actions) { _listEndAction = std::move(actions); }
    void UnloadScene(const std::string& name);

private:
    static platform::Routine IELoad(platform::Ref<LoadingManager> self, std::string name, bool additive,
                                    std::shared_ptr<Progress> entry);
};

class SceneLoadingManager : public Manager<SceneLoadingManager> {
public:
    static constexpr const char* kTestLevel = "LevelBuild_Test";
    static constexpr const char* kEnemyTestLevel = "LevelBuild_EnemyTest";

    void Awake() override;
    void Start() override;
    void SetNextSceneName(std::string name) { _strNextSceneName = std::move(name); }
    const std::string& GetNextSceneName() const { return _strNextSceneName; }

private:
    std::string _strNextSceneName;
};

}  // namespace qm
