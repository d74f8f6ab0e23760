/*
 * Drives started coroutines and delayed calls for components. Start runs a routine to its first
 * wait at once; Run later tests each task's wait for the given pass and advances the ready ones,
 * and a routine that ends wakes those waiting on its handle. Stopping only marks a task: its
 * remaining frames are freed while depth_ is zero, so none dies under running routine code, and
 * Compact then recycles the task. InvokeQueue keeps delayed calls in one list with a shared key
 * per target, calls the due ones by name and sweeps out the finished ones at the end of its pass.
 */
#include "platform/core/RoutineRunner.hpp"

#include <algorithm>

#include "platform/core/Component.hpp"
#include "platform/core/World.hpp"

namespace platform {

// [SECTION] engine routines

RoutineRunner::~RoutineRunner() = default;

Coroutine RoutineRunner::Start(Component* owner, std::string_view name, Routine routine) {
    if (!routine.valid()) return {};
    std::unique_ptr<Task> task;
    if (!spare_.empty()) {
        task = std::move(spare_.back());
        spare_.pop_back();
    } else {
        task = std::make_unique<Task>();
    }
    task->owner = owner;
    task->key = owner;
    task->name.assign(name);
    // A fresh state each time (an old handle may still read the old one), from the pool.
    task->state = std::allocate_shared<detail::CoroutineState>(detail::BlockAllocator<detail::CoroutineState>{});
    task->state->task = task.get();
    task->stack.push_back(std::move(routine));
    // The Task keeps its address when tasks_ grows or is compacted, so t stays valid while the
    // body starts further routines.
    Task& t = *task;
    Coroutine handle(t.state);
    t.slot = tasks_.size();
    tasks_.push_back(std::move(task));
    byOwner_[owner].push_back(&t);
    ++live_;
    // With depth_ raised, a Stop made by the body cannot free the frame it is running in; the
    // Release below does that afterwards.
    ++depth_;
    Advance(t);
    --depth_;
    if (t.stopped) Release(t);
    return handle;
}

// Marks a task as over without freeing anything, so a running routine may be finished too. A
// second call does nothing, which keeps live_ right. firstStopped_ ends as the lowest slot stopped
// since the last compaction: stopping slots 7, 3 and 5 leaves 3.
void RoutineRunner::Finish(Task& t) {
    if (t.stopped) return;
    t.stopped = true;
    t.state->done = true;
    --live_;
    if (stoppedSinceCompact_++ == 0 || t.slot < firstStopped_) firstStopped_ = t.slot;
}

// Frees a stopped task's frames ahead of Compact, which still has to recycle the task. The frames
// die in a local list, so a destructor that gets back to this task finds an empty stack and
// returns.
void RoutineRunner::Release(Task& t) {
    if (depth_ > 0 || t.stack.empty()) return;
    // Destructors of routine locals may stop or start routines.
    std::vector<Routine> frames = std::move(t.stack);
    t.stack.clear();
    ++depth_;
    frames.clear();
    --depth_;
}

void RoutineRunner::Stop(Component* owner, std::string_view name) {
    auto it = byOwner_.find(owner);
    if (it == byOwner_.end()) return;
    bool any = false;
    // Stops all running routines of that name. One started without a name never matches, not even
    // when the name asked for is empty.
    for (Task* t : it->second)
        if (!t->stopped && !t->name.empty() && t->name == name) {
            Finish(*t);
            any = true;
        }
    if (any) ReleaseStopped(owner);
}

void RoutineRunner::Stop(const Coroutine& handle) {
    if (!handle.state()) return;
    // Compact nulls this pointer before it recycles a Task, so an old handle cannot stop the
    // routine that uses the Task next.
    auto* t = static_cast<Task*>(handle.state()->task);
    if (!t || t->stopped) return;
    Finish(*t);
    Release(*t);
}

void RoutineRunner::StopAll(Component* owner) {
    auto it = byOwner_.find(owner);
    if (it == byOwner_.end()) return;
    std::vector<Task*>& list = it->second;
    bool any = false;
    for (Task* t : list)
        if (!t->stopped) {
            Finish(*t);
            any = true;
        }
    if (any) ReleaseStopped(owner);
}

void RoutineRunner::ReleaseStopped(const Component* owner) {
    if (depth_ > 0) return;
    // A destructor may start routines on this owner and grow its list: walk it by index.
    for (size_t i = 0;; ++i) {
        auto it = byOwner_.find(owner);
        if (it == byOwner_.end() || i >= it->second.size()) return;
        if (Task* t = it->second[i]; t->stopped) Release(*t);
    }
}

// Inside a pass this only marks the tasks; their frames then wait for a later compaction.
void RoutineRunner::Clear() {
    for (auto& t : tasks_) Finish(*t);
    if (depth_ == 0) Compact();
}

void RoutineRunner::Compact() {
    if (stoppedSinceCompact_ == 0) return;
    stoppedSinceCompact_ = 0;
    // Frames are destroyed here, never while one of them runs. The tasks before the first
    // stopped one stay where they are.
    size_t out = std::min(firstStopped_, tasks_.size());
    // With A, B stopped, C and D stopped in slots 0 to 3, out starts at 1: B goes to dead_, C
    // moves to slot 1, D goes to dead_, and two tasks remain.
    for (size_t i = out; i < tasks_.size(); ++i) {
        if (tasks_[i]->stopped) {
            Task* t = tasks_[i].get();
            t->state->task = nullptr;
            // key is the plain address the list was filed under, still usable for the lookup when
            // owner already reads empty.
            auto it = byOwner_.find(t->key);
            if (it != byOwner_.end()) {
                auto& list = it->second;
                auto pos = std::find(list.begin(), list.end(), t);
                if (pos != list.end()) {
                    *pos = list.back();
                    list.pop_back();
                }
                // A live owner keeps its (empty) list for its next routine.
                if (list.empty() && !t->owner) byOwner_.erase(it);
            }
            dead_.push_back(std::move(tasks_[i]));
        } else {
            if (out != i) {
                tasks_[out] = std::move(tasks_[i]);
                tasks_[out]->slot = out;
            }
            ++out;
        }
    }
    tasks_.resize(out);
    // The raised depth_ keeps a destructor from starting another Compact that would grow dead_
    // during this loop. The dead tasks reach spare_ only afterwards, so a routine started by a
    // destructor is never given one of them.
    ++depth_;
    // Destructors of routine locals may stop or start routines.
    for (auto& t : dead_) {
        t->wait = nullptr;
        t->stack.clear();
    }
    --depth_;
    for (auto& t : dead_) {
        t->owner.reset();
        t->key = nullptr;
        // The waiter list is salvaged only when no handle or other holder shares the state.
        if (t->state.use_count() == 1 && t->state->waiters.capacity() > 0 && spareWaiters_.size() < 256) {
            t->state->waiters.clear();
            spareWaiters_.push_back(std::move(t->state->waiters));
        }
        t->state.reset();
        t->until = 0;
        t->startedFrame = 0;
        t->stopped = false;
        spare_.push_back(std::move(t));
    }
    dead_.clear();
}

void RoutineRunner::Advance(Task& t) {
    const TimeState& time = world_.time();
    // Set at each step, not just the first. Ready wants a later frame, so a routine stepped in
    // frame 10 passes a Frame wait in frame 11 at the earliest.
    t.startedFrame = time.frameCount;
    while (!t.stopped) {
        bool more = t.stack.back().MoveNext();
        if (t.stopped) return;
        if (!more) {
            t.stack.pop_back();
            if (t.stack.empty()) {
                Finish(t);
                WakeWaiters(t);
                return;
            }
            continue;  // the parent goes on at once
        }
        // The yielded value moves straight into the wait (the routine's frame holds it, so it
        // stays put while the stack grows).
        Yield& y = t.stack.back().current();
        if (auto* nested = std::get_if<Routine>(&y)) {
            // An empty nested Routine is skipped, and the parent is resumed at once.
            Routine routine = std::move(*nested);
            y = nullptr;
            if (routine.valid()) t.stack.push_back(std::move(routine));
            continue;  // a nested routine runs to its first yield at once
        }
        // The deadline uses the clock that Ready compares: at scaled time 12.0, a wait of 0.5
        // gives 12.5.
        if (auto* w = std::get_if<WaitForSeconds>(&y)) t.until = time.time + w->seconds;
        if (auto* w = std::get_if<WaitForSecondsRealtime>(&y)) t.until = time.unscaledTime + w->seconds;
        if (auto* c = std::get_if<Coroutine>(&y); c && !c->done()) {
            auto& waiters = c->state()->waiters;
            // Routines that waited on a long one and were stopped leave expired entries.
            if (waiters.size() >= 8) std::erase_if(waiters, [](const auto& weak) { return weak.expired(); });
            // A new routine's list takes the room of one whose routine is over.
            if (waiters.capacity() == 0 && !spareWaiters_.empty()) {
                waiters.swap(spareWaiters_.back());
                spareWaiters_.pop_back();
            }
            // This entry brings the wake in the same pass. A stopped routine wakes nobody, so the
            // handle kept in t.wait lets Ready notice that case.
            waiters.emplace_back(t.state);
        }
        t.wait = std::move(y);
        y = nullptr;
        return;
    }
}

// Resumes the routines that waited on t. This can recurse: if A waits on B and B on t, B may end
// here and wake A within the same call.
void RoutineRunner::WakeWaiters(Task& t) {
    if (t.state->waiters.empty()) return;
    // Woken from a list of the runner's own, which goes back to the spares afterwards.
    std::vector<std::weak_ptr<detail::CoroutineState>> waiters;
    if (!spareWaiters_.empty()) {
        waiters.swap(spareWaiters_.back());
        spareWaiters_.pop_back();
    }
    waiters.swap(t.state->waiters);
    struct Spare {
        std::vector<std::vector<std::weak_ptr<detail::CoroutineState>>>& spares;
        std::vector<std::weak_ptr<detail::CoroutineState>>& list;
        ~Spare() {
            list.clear();
            if (list.capacity() > 0 && spares.size() < 256) spares.push_back(std::move(list));
        }
    } spare{spareWaiters_, waiters};
    // Each waiter is checked again on its turn, since one resumed earlier may have stopped it or
    // moved it on to another wait.
    for (auto& weak : waiters) {
        auto ws = weak.lock();
        if (!ws) continue;
        auto* w = static_cast<Task*>(ws->task);
        if (!w || w->stopped) continue;
        auto* c = std::get_if<Coroutine>(&w->wait);
        if (!c || c->state() != t.state) continue;
        if (!w->owner) {
            Finish(*w);
            continue;
        }
        w->wait = nullptr;
        ++depth_;
        Advance(*w);
        --depth_;
    }
}

bool RoutineRunner::Ready(Task& t, Pass pass) const {
    const TimeState& time = world_.time();
    return std::visit(
        [&](auto& w) -> bool {
            using W = std::decay_t<decltype(w)>;
            // End-of-frame and fixed-step waits skip the frame test below, so they can resume in
            // the frame that yielded them.
            if constexpr (std::is_same_v<W, WaitForEndOfFrame>) {
                return pass == Pass::EndOfFrame;
            } else if constexpr (std::is_same_v<W, WaitForFixedUpdate>) {
                return pass == Pass::FixedStep;
            } else {
                if (pass != Pass::Frame || time.frameCount <= t.startedFrame) return false;
                if constexpr (std::is_same_v<W, std::nullptr_t>) return true;
                if constexpr (std::is_same_v<W, WaitForSeconds>) return time.time >= t.until;
                if constexpr (std::is_same_v<W, WaitForSecondsRealtime>) return time.unscaledTime >= t.until;
                // A wait without a condition counts as met, here and in WaitWhile, so it cannot
                // hold a routine forever.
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
    // Routines started during the pass lie beyond n; Start has already run their first step.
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
    // Only the outermost level compacts, because a nested one would shift slots under the outer
    // loop.
    if (depth_ == 0) Compact();
}

// [SECTION] delayed calls

void InvokeQueue::Add(Component* target, std::string name, float delay, float repeat) {
    const TimeState& time = world_.time();
    // Entries point at this Key, so its address must stay stable. live counts the calls still
    // pending, while refs counts the entries in the list, cancelled ones included.
    Key& k = keys_[target];  // kept while the target lives, so calls made each frame allocate nothing
    k.gone = false;
    ++k.live;
    ++k.refs;
    entries_.push_back({Ref<Component>(target), target, &k, k.epoch, std::move(name),
                        time.time + (delay > 0 ? delay : 0), repeat, time.frameCount});
}

void InvokeQueue::Drop(Entry& e) {
    if (!Live(e)) return;
    e.cancelled = true;
    --e.keyState->live;
}

// Cancels all calls without walking the list: entries added under epoch 4 are stale once the key
// reads 5, and Run sweeps them later. Calls added afterwards carry 5 and count as usual.
void InvokeQueue::Cancel(const Component* target) {
    auto it = keys_.find(target);
    if (it == keys_.end()) return;
    ++it->second.epoch;
    it->second.live = 0;
}

// Unlike Cancel, this lets go of the key as well. While entries still point at it, it is only
// marked gone, and Run erases it with the last of them.
void InvokeQueue::Forget(const Component* target) {
    auto it = keys_.find(target);
    if (it == keys_.end()) return;
    ++it->second.epoch;
    it->second.live = 0;
    it->second.gone = true;
    if (it->second.refs == 0) keys_.erase(it);
}

void InvokeQueue::Cancel(const Component* target, std::string_view name) {
    if (keys_.find(target) == keys_.end()) return;
    // Dropped one by one, as a new epoch would cancel the target's other calls too.
    for (auto& e : entries_)
        if (e.key == target && e.name == name) Drop(e);
}

bool InvokeQueue::IsInvoking(const Component* target) const {
    auto it = keys_.find(target);
    if (it == keys_.end() || it->second.live == 0) return false;
    // A call of an earlier pooled life reads as gone before the next pass drops it.
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == target && Live(e) && e.target; });
}

bool InvokeQueue::IsInvoking(const Component* target, std::string_view name) const {
    auto it = keys_.find(target);
    if (it == keys_.end() || it->second.live == 0) return false;
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.key == target && e.name == name && Live(e) && e.target; });
}

void InvokeQueue::Run() {
    const TimeState& time = world_.time();
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        if (!Live(entries_[i])) continue;
        Component* c = entries_[i].target.get();
        if (!c) {
            Drop(entries_[i]);
            continue;
        }
        if (time.frameCount <= entries_[i].createdFrame || time.time < entries_[i].due) continue;
        // The call may add entries and move the list: call by a copy of the name.
        calling_.assign(entries_[i].name);
        // The entry is settled before the call, so the method can cancel or add calls freely. A
        // repeat counts from the previous due time: due at 10 with a repeat of 2 and run at 10.3,
        // it is next due at 12.
        if (entries_[i].repeat > 0)
            entries_[i].due += entries_[i].repeat;
        else
            Drop(entries_[i]);
        c->CallMethod(calling_);
    }
    size_t out = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!Live(e)) {
            Key* k = e.keyState;
            // The last entry to leave frees a forgotten key; the key of a target not forgotten
            // stays for its next call.
            if (--k->refs == 0 && k->gone) keys_.erase(e.key);
            continue;
        }
        if (out != i) entries_[out] = std::move(e);
        ++out;
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(out), entries_.end());
}

}  // namespace platform
