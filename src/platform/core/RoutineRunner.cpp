#include "platform/core/RoutineRunner.hpp"

#include <algorithm>

#include "platform/core/Component.hpp"
#include "platform/core/World.hpp"

namespace platform {

// [SECTION] engine routines

RoutineRunner::~RoutineRunner() = default;

Coroutine RoutineRunner::Start(Component* owner, std::string name, Routine routine) {
    if (!routine.valid()) return {};
    auto task = std::make_unique<Task>();
    task->owner = owner;
    task->name = std::move(name);
    task->state = std::make_shared<detail::CoroutineState>();
    task->stack.push_back(std::move(routine));
    Task& t = *task;
    Coroutine handle(t.state);
    tasks_.push_back(std::move(task));
    ++depth_;
    Advance(t);
    --depth_;
    if (depth_ == 0) Compact();
    return handle;
}

void RoutineRunner::Finish(Task& t) {
    t.stopped = true;
    t.state->done = true;
}

void RoutineRunner::Stop(Component* owner, std::string_view name) {
    for (auto& t : tasks_)
        if (!t->stopped && t->owner.get() == owner && !t->name.empty() && t->name == name) Finish(*t);
    if (depth_ == 0) Compact();
}

void RoutineRunner::Stop(const Coroutine& handle) {
    for (auto& t : tasks_)
        if (!t->stopped && t->state == handle.state()) Finish(*t);
    if (depth_ == 0) Compact();
}

void RoutineRunner::StopAll(Component* owner) {
    bool any = false;
    for (auto& t : tasks_)
        if (!t->stopped && t->owner.get() == owner) {
            Finish(*t);
            any = true;
        }
    if (any && depth_ == 0) Compact();
}

void RoutineRunner::Clear() {
    for (auto& t : tasks_) Finish(*t);
    if (depth_ == 0) Compact();
}

std::size_t RoutineRunner::count() const {
    return static_cast<std::size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](auto& t) { return !t->stopped; }));
}

void RoutineRunner::Compact() {
    // Frames are destroyed here, never while one of them runs.
    std::vector<std::unique_ptr<Task>> dead;
    for (auto& t : tasks_)
        if (t->stopped) dead.push_back(std::move(t));
    std::erase_if(tasks_, [](const std::unique_ptr<Task>& t) { return !t; });
    ++depth_;
    dead.clear();  // destructors of routine locals may stop or start routines
    --depth_;
}

void RoutineRunner::Advance(Task& t) {
    const TimeState& time = world_.time();
    t.startedFrame = time.frameCount;
    while (!t.stopped) {
        bool more = t.stack.back().MoveNext();
        if (t.stopped) return;
        if (!more) {
            t.stack.pop_back();
            if (t.stack.empty()) {
                Finish(t);
                return;
            }
            continue;  // the parent goes on at once
        }
        Yield y = std::move(t.stack.back().current());
        t.stack.back().current() = nullptr;
        if (auto* nested = std::get_if<Routine>(&y)) {
            if (nested->valid()) t.stack.push_back(std::move(*nested));
            continue;  // a nested routine runs to its first yield at once
        }
        if (auto* w = std::get_if<WaitForSeconds>(&y)) t.until = time.time + w->seconds;
        if (auto* w = std::get_if<WaitForSecondsRealtime>(&y)) t.until = time.unscaledTime + w->seconds;
        t.wait = std::move(y);
        return;
    }
}

bool RoutineRunner::Ready(Task& t, Pass pass) const {
    const TimeState& time = world_.time();
    return std::visit(
        [&](auto& w) -> bool {
            using W = std::decay_t<decltype(w)>;
            if constexpr (std::is_same_v<W, WaitForEndOfFrame>) {
                return pass == Pass::EndOfFrame;
            } else if constexpr (std::is_same_v<W, WaitForFixedUpdate>) {
                return pass == Pass::FixedStep;
            } else {
                if (pass != Pass::Frame || time.frameCount <= t.startedFrame) return false;
                if constexpr (std::is_same_v<W, std::nullptr_t>) return true;
                if constexpr (std::is_same_v<W, WaitForSeconds>) return time.time >= t.until;
                if constexpr (std::is_same_v<W, WaitForSecondsRealtime>) return time.unscaledTime >= t.until;
                if constexpr (std::is_same_v<W, WaitUntil>) return !w.condition || w.condition();
                if constexpr (std::is_same_v<W, WaitWhile>) return !w.condition || !w.condition();
                if constexpr (std::is_same_v<W, Coroutine>) return w.done();
                return true;
            }
        },
        t.wait);
}

void RoutineRunner::Run(Pass pass) {
    ++depth_;
    size_t n = tasks_.size();
    for (size_t i = 0; i < n; ++i) {
        Task& t = *tasks_[i];
        if (t.stopped) continue;
        if (!t.owner) {
            Finish(t);
            continue;
        }
        if (Ready(t, pass)) Advance(t);
    }
    --depth_;
    if (depth_ == 0) Compact();
}

// [SECTION] delayed calls

void InvokeQueue::Add(Component* target, std::string name, float delay, float repeat) {
    const TimeState& time = world_.time();
    entries_.push_back({Ref<Component>(target), target, std::move(name), time.time + (delay > 0 ? delay : 0), repeat,
                        time.frameCount});
}

void InvokeQueue::Cancel(const Component* target) {
    for (auto& e : entries_)
        if (e.key == target) e.cancelled = true;
}

void InvokeQueue::Cancel(const Component* target, std::string_view name) {
    for (auto& e : entries_)
        if (e.key == target && e.name == name) e.cancelled = true;
}

bool InvokeQueue::IsInvoking(const Component* target) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return !e.cancelled && e.key == target && e.target; });
}

bool InvokeQueue::IsInvoking(const Component* target, std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return !e.cancelled && e.key == target && e.name == name && e.target; });
}

void InvokeQueue::Run() {
    const TimeState& time = world_.time();
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        if (entries_[i].cancelled) continue;
        Component* c = entries_[i].target.get();
        if (!c) {
            entries_[i].cancelled = true;
            continue;
        }
        if (time.frameCount <= entries_[i].createdFrame || time.time < entries_[i].due) continue;
        std::string name = entries_[i].name;
        if (entries_[i].repeat > 0)
            entries_[i].due += entries_[i].repeat;
        else
            entries_[i].cancelled = true;
        c->CallMethod(name);
    }
    std::erase_if(entries_, [](const Entry& e) { return e.cancelled; });
}

}  // namespace platform
