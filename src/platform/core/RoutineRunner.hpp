#pragma once
// The engine's routines and delayed calls (internal to the World). Both keep an index by
// owner, so stopping or cancelling a component's work costs what that component has, not
// what the whole world has; dead entries are swept once per pass.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Methods.hpp"
#include "platform/core/Ref.hpp"
#include "platform/core/Routine.hpp"

namespace platform {

class Component;
class World;

class RoutineRunner {
public:
    explicit RoutineRunner(World& world) : world_(world) {}
    ~RoutineRunner();

    Coroutine Start(Component* owner, std::string_view name, Routine routine);
    void Stop(Component* owner, std::string_view name);
    void Stop(const Coroutine& handle);
    void StopAll(Component* owner);
    void Clear();
    std::size_t count() const { return live_; }

    enum class Pass { Frame, EndOfFrame, FixedStep };
    void Run(Pass pass);

private:
    struct Task {
        Ref<Component> owner;
        const Component* key = nullptr;
        std::string name;
        std::vector<Routine> stack;  // nested routines run on top
        std::shared_ptr<detail::CoroutineState> state;
        Yield wait{nullptr};
        double until = 0;
        std::int64_t startedFrame = 0;
        std::size_t slot = 0;  // its index in tasks_
        bool stopped = false;
    };
    // Steps the task until it yields a wait that is not yet satisfied or ends.
    void Advance(Task& t);
    bool Ready(Task& t, Pass pass) const;
    void Finish(Task& t);
    // Outside a pass a stopped routine's frames go at once (their locals' destructors run);
    // inside one they go when the pass ends.
    void Release(Task& t);
    void ReleaseStopped(const Component* owner);
    void WakeWaiters(Task& t);
    void Compact();

    World& world_;
    std::vector<std::unique_ptr<Task>> tasks_;
    std::unordered_map<const Component*, std::vector<Task*>> byOwner_;
    std::vector<std::unique_ptr<Task>> dead_;  // reused by Compact
    // Tasks whose routines ended, kept with their lists' room for the next start.
    std::vector<std::unique_ptr<Task>> spare_;
    // Emptied waiter lists, lent to the states of new routines.
    std::vector<std::vector<std::weak_ptr<detail::CoroutineState>>> spareWaiters_;
    std::size_t live_ = 0;
    std::size_t stoppedSinceCompact_ = 0;
    std::size_t firstStopped_ = 0;  // no stopped task lies before this index
    int depth_ = 0;
};

class InvokeQueue {
public:
    explicit InvokeQueue(World& world) : world_(world) {}
    void Add(Component* target, std::string name, float delay, float repeat);
    void Cancel(const Component* target);
    void Cancel(const Component* target, std::string_view name);
    // The target is being destroyed: its calls end and its bookkeeping goes once unused.
    void Forget(const Component* target);
    bool IsInvoking(const Component* target) const;
    bool IsInvoking(const Component* target, std::string_view name) const;
    void Run();
    void Clear() {
        entries_.clear();
        keys_.clear();
    }

private:
    // Per target: a cancel-all bumps the epoch, so entries made before it read as cancelled
    // without a scan.
    struct Key {
        std::uint32_t epoch = 0;
        int live = 0;  // entries neither cancelled nor done
        int refs = 0;  // entries in the list that point here
        bool gone = false;  // the target was destroyed; kept while entries point here
    };
    struct Entry {
        Ref<Component> target;
        const Component* key;
        Key* keyState;
        std::uint32_t epoch;
        std::string name;
        double due;
        float repeat;
        std::int64_t createdFrame;
        bool cancelled = false;
    };
    bool Live(const Entry& e) const { return !e.cancelled && e.epoch == e.keyState->epoch; }
    void Drop(Entry& e);

    World& world_;
    std::vector<Entry> entries_;
    std::unordered_map<const Component*, Key> keys_;
    std::string calling_;  // the name being called; reused so a call allocates nothing
};

}  // namespace platform
