#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Scene.hpp"

namespace platform {

class World;

class SceneManager {
public:
    explicit SceneManager(World& world);
    ~SceneManager();

    void Register(std::string name, SceneBuilder builder);
    bool IsRegistered(std::string_view name) const;
    std::vector<std::string> RegisteredNames() const;
    // Frames an asynchronous load takes to reach 0.9.
    void SetLoadFrames(int frames) { loadFrames_ = frames < 1 ? 1 : frames; }

    // Loads at the start of the next frame. False when the name is not registered.
    bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Builds the scene now (for hosts and tests before the first frame).
    Scene* LoadSceneImmediate(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Null when the name is not registered.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

    Scene* GetActiveScene() const { return active_; }
    bool SetActiveScene(Scene* scene);
    Scene* GetSceneByName(std::string_view name) const;
    int sceneCount() const { return static_cast<int>(loaded_.size()); }
    Scene* GetSceneAt(int index) const;
    Scene* dontDestroyOnLoadScene() const { return persistent_.get(); }
    // Loaded scenes in load order, then the kept-across-loads scene.
    std::vector<Scene*> AllScenes() const;

    // Called after a scene was built and its creation calls ran.
    std::function<void(Scene&, LoadSceneMode)> sceneLoaded;
    std::function<void(Scene&)> sceneUnloaded;

    // Internal: run by the World at the start of each frame.
    void Process();
    // Internal: unloads everything (World teardown).
    void UnloadAll();

private:
    struct Pending {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op;
        bool unload = false;
        int frames = 0;
        bool immediate = false;  // LoadScene: no progress phase
    };
    Scene* Build(const std::string& name, LoadSceneMode mode);
    void Unload(Scene* scene);
    void DestroyRoots(Scene* scene);
    void Finish(Pending& p);

    World& world_;
    std::map<std::string, SceneBuilder, std::less<>> builders_;
    std::vector<std::unique_ptr<Scene>> loaded_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    std::vector<Pending> pending_;
    int nextHandle_ = 1;
    int loadFrames_ = 3;
};

}  // namespace platform
