#pragma once
// Scenes: builders registered by name, loaded singly or additively, at once or
// asynchronously. An asynchronous load reports progress up to 0.9 and holds there until
// activation is allowed; activation builds the scene and runs its objects' creation calls.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class GameObject;
class World;
class Scene;

using SceneBuilder = std::function<void(World&, Scene&)>;

enum class LoadSceneMode { Single, Additive };

class Scene {
public:
    Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}
    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    // Root objects of this scene, in creation order.
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class World;
    friend class SceneManager;
    std::string name_;
    int handle_;
    bool loaded_ = false;
    World* world_ = nullptr;
};

class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    // Called once when the operation completes.
    std::function<void()> completed;

private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
};

}  // namespace platform
