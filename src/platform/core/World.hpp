#pragma once
// The engine's world: scene objects, scenes, time, routines, delayed calls, the random
// generator and clocks, stepped one frame at a time by its host.
//
// Order of one Step(dt):
//   scene loads and unloads due; FrameStart systems; Start of new components; fixed steps
//   as the accumulated scaled time allows (FixedUpdate, FixedStep systems with physics
//   callbacks, WaitForFixedUpdate routines); Start of components made meanwhile; Update;
//   AfterUpdate systems; engine routines; delayed calls due; Animate systems; LateUpdate;
//   AfterLateUpdate systems; end-of-frame routines; FrameEnd systems; deferred destroys.
// Within a phase, systems run in SystemOrder (below).
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/Clock.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Routine.hpp"
#include "platform/core/Scene.hpp"

namespace platform {

class Component;
class SceneManager;
class RoutineRunner;
class InvokeQueue;

struct TimeState {
    float deltaTime = 0;           // scaled; the fixed step inside a fixed step
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;  // scaled seconds per fixed step
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    double time = 0;  // scaled seconds since start
    double unscaledTime = 0;
    double fixedTime = 0;
    double realtimeSinceStartup = 0;  // from the monotonic clock
    std::int64_t frameCount = 0;
    bool inFixedTimeStep = false;
    int targetFrameRate = -1;
    int maxFixedStepsPerFrame = 8;
};

// Phases at which systems (physics, animation, audio, ...) take part in a frame.
// NoFixedStep runs where the fixed steps would, in a frame that has none.
enum class Phase { FrameStart, FixedStep, NoFixedStep, AfterUpdate, Animate, AfterLateUpdate, FrameEnd };

// The order of systems within every phase, whatever order they were created in. Each system
// names its slot; systems of one slot run in creation order. Today's users of each phase:
//   FrameStart       Input, Network, Services, AudioLoading, Audio
//   FixedStep        Physics (after FixedUpdate; its callbacks run inside it)
//   AfterUpdate      Navigation (after Update, before engine routines)
//   Animate          Animation (after delayed calls, before LateUpdate)
//   AfterLateUpdate  Particles
enum class SystemOrder {
    Input,         // touches and keys of this frame, before anything reads them
    Network,       // replies to requests: their callbacks see this frame's input
    Services,      // device services (web views, push messages, ads)
    AudioLoading,  // clips downloaded from a URL
    Audio,         // playing sources
    Physics,       // simulation and trigger callbacks
    Navigation,    // agents follow the targets Update set
    Animation,     // animators and their events
    Particles,     // particle systems
    Game,          // systems of the game's own
};

constexpr std::uint32_t PhaseBit(Phase p) { return std::uint32_t{1} << static_cast<int>(p); }
inline constexpr std::uint32_t kEveryPhase = ~std::uint32_t{0};

class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void OnPhase(Phase) {}
    virtual SystemOrder order() const { return SystemOrder::Game; }
    // The phases (PhaseBit) whose OnPhase does anything; it is called in no other. Read once,
    // when the system joins.
    virtual std::uint32_t phases() const { return kEveryPhase; }
};

struct ApplicationInfo {
    std::string dataPath;        // packaged resources
    std::string persistentDataPath;
    std::string appDataPath;         // the app's own data folder, apart from the persistent one
    std::string streamingAssetsPath; // files packaged as they are (read-only), beside dataPath
    // Files the engine may make again from the content (baked navigation meshes); empty: none kept.
    std::string temporaryCachePath;
    std::string version = "1.0.0";
    std::string platform = "Headless";
    std::string systemLanguage = "English";
};

// A line of what happened, for the player's trace and determinism checks.
class Trace {
public:
    void Add(std::int64_t frame, std::string line);
    const std::vector<std::string>& lines() const { return lines_; }
    std::uint64_t Hash() const { return hash_; }
    void SetEcho(std::function<void(const std::string&)> echo) { echo_ = std::move(echo); }

private:
    std::vector<std::string> lines_;
    std::uint64_t hash_ = 1469598103934665603ull;
    std::function<void(const std::string&)> echo_;
};

struct WorldOptions {
    std::uint32_t seed = 0;
    // Clocks default to a manual clock that each Step advances by its unscaled time, so a
    // run is the same on every machine.
    std::shared_ptr<MonotonicClock> monotonic;
    std::shared_ptr<WallClock> wall;
    ApplicationInfo app;
};

using TemplateBuilder = std::function<GameObject*(World&, Transform* parent)>;

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The World game code runs in (the most recently created one still alive).
    static World* current();

    // ---- objects
    // In the active scene (or the scene or template being built), under `parent` if given.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    void Destroy(GameObject* go);
    void Destroy(Component* c);
    void DestroyImmediate(GameObject* go);
    void DontDestroyOnLoad(GameObject* go);
    // The first active (or any) object of that name, or by a path of names "a/b/c".
    GameObject* Find(std::string_view nameOrPath) const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachObject([&](GameObject* go) {
            if (found || (!includeInactive && !go->activeInHierarchy())) return;
            found = go->GetComponent<T>();
        });
        return found;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachObject([&](GameObject* go) {
            if (!includeInactive && !go->activeInHierarchy()) return;
            for (T* c : go->GetComponents<T>()) out.push_back(c);
        });
        return out;
    }
    // The live parentless objects of every scene, in creation order (each scene's
    // GetRootGameObjects is its share of this list).
    const std::vector<GameObject*>& rootObjects() const;
    // Every object of the loaded scenes, scene by scene, depth first in hierarchy order.
    void ForEachObject(const std::function<void(GameObject*)>& fn) const;

    // Objects created inside a build scope get their creation calls when the outermost
    // scope ends, ordered by ExecutionOrder, so builders can wire fields first.
    class BuildScope {
    public:
        explicit BuildScope(World& w) : w_(&w) { w_->BeginBuild(); }
        ~BuildScope() {
            if (w_) w_->EndBuild();
        }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        World* w_;
    };

    // ---- object templates
    void RegisterTemplate(std::string name, TemplateBuilder builder);
    bool HasTemplate(std::string_view name) const;
    std::vector<std::string> TemplateNames() const;  // in name order
    // A fresh hierarchy from the named template; null (with an error) when there is none.
    GameObject* Instantiate(std::string_view templateName, Transform* parent = nullptr);
    GameObject* Instantiate(std::string_view templateName, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);

    // ---- scenes
    SceneManager& scenes() { return *scenes_; }
    const SceneManager& scenes() const { return *scenes_; }

    // ---- frames and time
    // One frame of dt unscaled seconds. A non-finite dt or one above kMaxStepSeconds is
    // refused: an error is logged and the frame is not stepped. A negative dt steps 0.
    static constexpr float kMaxStepSeconds = 3600;
    void Step(float dt);
    const TimeState& time() const { return time_; }
    // Negative scales stop time; a non-finite one is refused with an error.
    void SetTimeScale(float scale);
    void SetFixedDeltaTime(float dt) { time_.fixedDeltaTime = dt; }
    void SetMaximumDeltaTime(float dt) { time_.maximumDeltaTime = dt; }
    void SetTargetFrameRate(int fps) { time_.targetFrameRate = fps; }

    // ---- application
    ApplicationInfo& app() { return app_; }
    void Quit();
    bool quitRequested() const { return quit_; }
    // True while the World is being destroyed: systems skip the calls a teardown would cause.
    bool tearingDown() const { return tearingDown_; }
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return paused_; }

    RandomGenerator& random() { return random_; }
    const MonotonicClock& monotonic() const { return *monotonic_; }
    const WallClock& wall() const { return *wall_; }

    // ---- modules: one instance of T per World, created on first use with T(World&).
    // Modules derived from WorldSystem take part in the frame phases in SystemOrder; one made
    // during a phase joins from the next phase on.
    // A module is found by its type's slot, one array read (the game asks for modules many
    // times a frame).
    template <typename T>
    T& Get() {
        const std::size_t slot = ModuleSlot<T>();
        if (slot < moduleSlots_.size() && moduleSlots_[slot]) return *static_cast<T*>(moduleSlots_[slot]);
        auto owned = std::make_shared<T>(*this);
        T* raw = owned.get();
        WorldSystem* sys = nullptr;
        if constexpr (std::is_base_of_v<WorldSystem, T>) sys = raw;
        AddModule(typeid(T), slot, std::shared_ptr<void>(owned, raw), raw, sys);
        return *raw;
    }
    template <typename T>
    T* FindModule() const {
        const std::size_t slot = ModuleSlot<T>();
        return slot < moduleSlots_.size() ? static_cast<T*>(moduleSlots_[slot]) : nullptr;
    }

    Trace& trace() { return trace_; }
    void SetLogSink(LogSink sink) { logSink_ = std::move(sink); }
    void SetVerboseLog(bool v) { verboseLog_ = v; }
    void Log(LogLevel level, std::string_view text) const;

    // Runs an engine call on a component; an exception is logged and goes no further.
    template <typename F>
    void SafeCall(const Component* c, std::string_view what, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            ReportException(c, what, e.what());
        } catch (...) {
            ReportException(c, what, "unknown exception");
        }
    }

    // Internal: the engine routines and delayed calls.
    RoutineRunner& routines() { return *routines_; }
    InvokeQueue& invokes() { return *invokes_; }

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;
    friend class Scene;

    struct ModuleEntry {
        std::shared_ptr<void> owner;
        void* ptr;
        std::size_t slot;
    };
    void ReportException(const Component* c, std::string_view what, std::string_view message);
    void AddModule(std::type_index type, std::size_t slot, std::shared_ptr<void> owner, void* ptr, WorldSystem* sys);
    // Module types are numbered in the order the program first asks for them, the same in
    // every World.
    static std::size_t NextModuleSlot();
    template <typename T>
    static std::size_t ModuleSlot() {
        static const std::size_t slot = NextModuleSlot();
        return slot;
    }
    void RunPhase(Phase p);
    void InsertSystem(WorldSystem* sys);

    void BeginBuild();
    void EndBuild();
    bool building() const { return buildDepth_ > 0; }
    void OnComponentAdded(Component* c);
    void Activate(Component* c);             // Awake / OnEnable as the object's state allows
    void Deactivate(Component* c);           // OnDisable and routine stop
    void OnHierarchyActiveChanged(GameObject* go, bool nowActive);
    void FlushDestroys();
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void CompactObjects();
    void RunStarts();
    template <typename F>
    void ForEachBehaviour(F&& f);
    // The frame passes, each over the behaviours whose type has that pass's method.
    enum Pass { kFixedUpdate, kUpdate, kLateUpdate, kPassCount };
    template <typename F>
    void ForEachInPass(Pass pass, F&& f);
    void CompactBehaviours();
    // A behaviour whose started, enabled, active or alive state may have changed: the pass
    // lists take its state now.
    void WakeBehaviour(const Component* c);
    void RemoveBehaviour(Component* c);  // its slots emptied; it is dead from now on

    TimeState time_;
    ApplicationInfo app_;
    RandomGenerator random_;
    std::shared_ptr<MonotonicClock> monotonic_;
    std::shared_ptr<WallClock> wall_;
    ManualClock* steppedClock_ = nullptr;  // the default clock, advanced by Step
    std::int64_t startTicks_ = 0;
    double fixedAccumulator_ = 0;

    std::vector<std::unique_ptr<GameObject>> objects_;  // dead ones until CompactObjects
    bool objectsDirty_ = false;
    // The live parentless objects in objects_' order, for Find by path; made again after an
    // object is created, destroyed or moved under another parent.
    mutable std::vector<GameObject*> roots_;
    mutable bool rootsStale_ = true;
    std::vector<Component*> behaviours_;  // creation order; null where one was removed
    // One bit per slot of behaviours_, set for every behaviour that is started, active and
    // enabled (and perhaps some that no longer are, cleared when a loop meets them): the
    // loops skip inactive and pooled behaviours without touching them.
    std::vector<std::uint64_t> awake_;
    // Per pass, the behaviours with that method in creation order (null where one was
    // removed), and one bit per slot set exactly while it is started, enabled, active and
    // alive, so a pass reads neither the component nor its object to skip one.
    struct PassList {
        std::vector<Component*> items;
        std::vector<std::uint64_t> on;
    };
    PassList passLists_[kPassCount];
    bool behavioursDirty_ = false;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Component>> pendingAwake_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    // Lists a SetActive works in, one per nesting level (a callback may set others active),
    // kept so a steady frame allocates none.
    struct ActiveChange {
        std::vector<GameObject*> changed;
        std::vector<Ref<GameObject>> refs;
    };
    std::vector<std::unique_ptr<ActiveChange>> activeChanges_;
    size_t activeDepth_ = 0;
    std::vector<Scene*> buildTargets_;
    int buildDepth_ = 0;
    int destroyDepth_ = 0;
    bool tearingDown_ = false;

    std::map<std::string, TemplateBuilder, std::less<>> templates_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<RoutineRunner> routines_;
    std::unique_ptr<InvokeQueue> invokes_;
    std::map<std::type_index, ModuleEntry> modules_;
    std::vector<void*> moduleSlots_;  // by ModuleSlot; null for a type not made here
    std::vector<std::type_index> moduleOrder_;
    std::vector<WorldSystem*> systems_;  // in SystemOrder, then creation order
    std::vector<std::uint32_t> systemPhases_;  // each system's phases(), beside it
    std::vector<WorldSystem*> joiningSystems_;  // made during a phase
    int phaseDepth_ = 0;

    Trace trace_;
    LogSink logSink_;
    bool verboseLog_ = false;
    bool quit_ = false;
    bool paused_ = false;
    World* previous_ = nullptr;
};

// The current World's time, as game code reads it.
namespace Time {
float deltaTime();
float unscaledDeltaTime();
float fixedDeltaTime();
float timeScale();
float time();
float unscaledTime();
float realtimeSinceStartup();
std::int64_t frameCount();
}  // namespace Time

}  // namespace platform
