#pragma once
// The engine's routines and delayed calls (internal to the World).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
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

    Coroutine Start(Component* owner, std::string name, Routine routine);
    void Stop(Component* owner, std::string_view name);
    void Stop(const Coroutine& handle);
    void StopAll(Component* owner);
    void Clear();
    std::size_t count() const;

    enum class Pass { Frame, EndOfFrame, FixedStep };
    void Run(Pass pass);

private:
    struct Task {
        Ref<Component> owner;
        std::string name;
        std::vector<Routine> stack;  // nested routines run on top
        std::shared_ptr<detail::CoroutineState> state;
        Yield wait{nullptr};
        double until = 0;
        std::int64_t startedFrame = 0;
        bool stopped = false;
    };
    // Steps the task until it yields a wait that is not yet satisfied or ends.
    void Advance(Task& t);
    bool Ready(Task& t, Pass pass) const;
    void Finish(Task& t);
    void Compact();

    World& world_;
    std::vector<std::unique_ptr<Task>> tasks_;
    int depth_ = 0;
};

class InvokeQueue {
public:
    explicit InvokeQueue(World& world) : world_(world) {}
    void Add(Component* target, std::string name, float delay, float repeat);
    void Cancel(const Component* target);
    void Cancel(const Component* target, std::string_view name);
    bool IsInvoking(const Component* target) const;
    bool IsInvoking(const Component* target, std::string_view name) const;
    void Run();
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        Ref<Component> target;
        const Component* key;
        std::string name;
        double due;
        float repeat;
        std::int64_t createdFrame;
        bool cancelled = false;
    };
    World& world_;
    std::vector<Entry> entries_;
};

}  // namespace platform
