/*
 * Load and unload requests wait in pending_ until Process carries them out, while
 * LoadSceneImmediate and UnloadAll act at once. All paths end in Build, which appends a scene to
 * loaded_ and runs its builder, or in Unload, which destroys the scene's roots and frees it.
 * loaded_ owns the scenes in load order and active_ points into it. persistent_ is kept outside
 * that list, so a single load never clears it.
 */
#include "platform/core/SceneManager.hpp"

#include "platform/core/ContentFaults.hpp"

#include "platform/core/Component.hpp"
#include "platform/core/World.hpp"

namespace platform {

// Filters the world's whole object list on each call, so the cost grows with the world and not
// with the scene. The result is a snapshot of raw pointers; DestroyRoots wraps them in handles
// before it destroys anything.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    if (!world_) return out;
    for (const auto& o : world_->objects_)
        if (o->scene() == this && !o->transform()->parent() && o->alive()) out.push_back(o.get());
    return out;
}

SceneManager::SceneManager(World& world) : world_(world) {
    // Handle 0 is free for this scene because nextHandle_ starts at 1. As it never enters loaded_,
    // GetSceneByName does not find it and SetActiveScene refuses it.
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", 0);
    persistent_->world_ = &world;
    persistent_->loaded_ = true;
}

SceneManager::~SceneManager() = default;

// Registering a name again replaces its builder; a queued load uses whichever builder is
// registered when it activates.
void SceneManager::Register(std::string name, SceneBuilder builder) { builders_[std::move(name)] = std::move(builder); }

bool SceneManager::IsRegistered(std::string_view name) const { return builders_.find(name) != builders_.end(); }

std::vector<std::string> SceneManager::RegisteredNames() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : builders_) out.push_back(k);
    return out;
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    if (!IsRegistered(name)) {
        LogError("scene \"{}\" is not registered", name);
        return false;
    }
    // Nobody receives this operation, but Finish writes through the pointer, so one must exist.
    pending_.push_back({std::string(name), mode, std::make_shared<AsyncOperation>(), false, 0, true});
    return true;
}

Scene* SceneManager::LoadSceneImmediate(std::string_view name, LoadSceneMode mode) {
    // An empty name is let through: Build then adds a bare scene and runs no builder.
    if (!name.empty() && !IsRegistered(name)) {
        LogError("scene \"{}\" is not registered", name);
        return nullptr;
    }
    return Build(std::string(name), mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    if (!IsRegistered(name)) {
        LogError("scene \"{}\" is not registered", name);
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    pending_.push_back({std::string(name), mode, op, false, 0, false});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    // Checked again in Process, since the scene may have gone by the time the request is reached.
    // The operation completes in either case.
    if (!GetSceneByName(name)) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    pending_.push_back({std::string(name), LoadSceneMode::Additive, op, true, 0, false});
    return op;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    for (auto& s : loaded_)
        if (s.get() == scene) {
            active_ = scene;
            return true;
        }
    return false;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (auto& s : loaded_)
        if (s->name() == name) return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneAt(int index) const {
    if (index < 0 || index >= sceneCount()) return nullptr;
    return loaded_[static_cast<size_t>(index)].get();
}

std::vector<Scene*> SceneManager::AllScenes() const {
    std::vector<Scene*> out;
    for (auto& s : loaded_) out.push_back(s.get());
    out.push_back(persistent_.get());
    return out;
}

// The name must be empty or registered, as the lookup below does not test for end(). The public
// calls check this before queueing or building, and builders are never removed.
Scene* SceneManager::Build(const std::string& name, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        while (!loaded_.empty()) Unload(loaded_.front().get());
    }
    auto owned = std::make_unique<Scene>(name, nextHandle_++);
    Scene* scene = owned.get();
    scene->world_ = &world_;
    // Listed, and possibly made active, before the builder runs, so the builder can already find
    // its scene through the manager. isLoaded stays false until the builder is done.
    loaded_.push_back(std::move(owned));
    if (!active_ || mode == LoadSceneMode::Single) active_ = scene;
    if (!name.empty()) {
        auto builder = builders_.find(name)->second;  // a copy: the builder may register scenes
        world_.buildTargets_.push_back(scene);
        {
            // The scope closes before the target is popped, so work done by its destructor still
            // sees this scene on top of buildTargets_.
            World::BuildScope scope(world_);
            try {
                builder(world_, *scene);
            } catch (const std::exception& e) {
                // A scene its builder could not finish cannot be played.
                world_.Get<ContentFaults>().Report(fmt::format("building scene \"{}\" failed: {}", name, e.what()));
            }
            world_.buildTargets_.pop_back();
        }
        world_.trace().Add(world_.time().frameCount, "scene loaded: " + name);
    }
    scene->loaded_ = true;
    if (sceneLoaded) sceneLoaded(*scene, mode);
    return scene;
}

void SceneManager::DestroyRoots(Scene* scene) {
    // Handles: an OnDestroy may destroy another root of the list.
    auto roots = scene->GetRootGameObjects();
    std::vector<Ref<GameObject>> refs;
    refs.reserve(roots.size());
    for (GameObject* go : roots) refs.push_back(Ref<GameObject>::EveryLife(go));
    for (auto& r : refs)
        if (GameObject* go = r.get()) world_.DestroyNow(go);
    world_.CompactObjects();
}

void SceneManager::Unload(Scene* scene) {
    // Copied because the erase below frees the scene, and the trace line still needs its name.
    std::string name = scene->name();
    DestroyRoots(scene);
    scene->loaded_ = false;
    // The listener gets a scene that still exists but has lost its roots and reads as not loaded.
    if (sceneUnloaded) sceneUnloaded(*scene);
    for (auto it = loaded_.begin(); it != loaded_.end(); ++it)
        if (it->get() == scene) {
            loaded_.erase(it);
            break;
        }
    // The oldest scene still loaded takes over, or null when none is left.
    if (active_ == scene) active_ = loaded_.empty() ? nullptr : loaded_.front().get();
    if (!name.empty()) world_.trace().Add(world_.time().frameCount, "scene unloaded: " + name);
}

void SceneManager::Finish(Pending& p) {
    // This copy keeps the operation alive while its callback runs. The flags are set first, so the
    // callback sees it as done.
    auto op = p.op;
    op->progress_ = 1;
    op->done_ = true;
    if (op->completed) op->completed();
}

void SceneManager::Process() {
    // Loads activate in the order they were asked for; unloads happen at once.
    size_t i = 0;
    bool blocked = false;
    // The size is read again on each turn, so requests queued by builders or callbacks during the
    // pass are handled in the same pass.
    while (i < pending_.size()) {
        Pending& p = pending_[i];
        if (p.unload) {
            // Moved out and erased before any work, because Unload and Finish can run code that
            // queues requests and reallocates pending_, leaving p dangling. The index stays put,
            // as the next entry has slid into this place.
            Pending done = std::move(p);
            pending_.erase(pending_.begin() + static_cast<long>(i));
            if (Scene* s = GetSceneByName(done.name)) Unload(s);
            Finish(done);
            continue;
        }
        // Frames count even behind a blocked load, so waiting loads advance side by side. With
        // loadFrames_ at 3 the passes give 0.3, 0.6 and 0.9, and the third may already activate
        // the scene, after which Finish sets 1.
        if (!p.immediate && p.frames < loadFrames_) {
            ++p.frames;
            // Held at exactly 0.9 once loaded, so "progress >= 0.9" tests see it.
            p.op->progress_ = p.frames >= loadFrames_ ? 0.9f : 0.9f * static_cast<float>(p.frames) / static_cast<float>(loadFrames_);
        }
        bool ready = p.immediate || (p.frames >= loadFrames_ && p.op->allowSceneActivation);
        // One load that is not ready holds back every load behind it, including those from
        // LoadScene; unloads were handled above and still go through.
        if (blocked || !ready) {
            blocked = true;
            ++i;
            continue;
        }
        Pending done = std::move(p);
        pending_.erase(pending_.begin() + static_cast<long>(i));
        Build(done.name, done.mode);
        Finish(done);
    }
}

void SceneManager::UnloadAll() {
    // Dropped requests never finish: their operations stay not done and their callbacks are not
    // called.
    pending_.clear();
    while (!loaded_.empty()) Unload(loaded_.front().get());
    DestroyRoots(persistent_.get());
}

}  // namespace platform
