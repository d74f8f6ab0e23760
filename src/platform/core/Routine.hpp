#pragma once
// Resumable routines: one C++20 coroutine type for the engine's routines and the game's own
// scheduler. A routine yields a wait:
//   co_yield nullptr;                       next frame
//   co_yield WaitForSeconds{0.5f};          scaled seconds
//   co_yield WaitForSecondsRealtime{1.0f};  unscaled seconds
//   co_yield WaitUntil{[&] { return ok; }}; until a condition (WaitWhile: while it holds)
//   co_yield WaitForEndOfFrame{};  co_yield WaitForFixedUpdate{};
//   co_yield OtherRoutine();                runs a nested routine to its end
//   co_yield handle;                        waits for a started Coroutine to finish
// A routine waiting on a handle (StartCoroutine by value or by name) resumes right after
// that routine ends, in the same frame and pass; a handle that is done already, or whose
// routine was stopped, is seen at the next frame.
// The engine's runner interprets these; the game's scheduler steps MoveNext once per frame
// and ignores them. A routine cannot be copied; destroying it destroys its frame, so the
// locals' destructors run, even when it is destroyed from inside its own body.
//
// g++ 12 destroys twice a closure that owns resources (a capture by value of a string, a
// vector, a shared pointer) when it is created inside the co_yield expression itself. Build
// such a condition into a named local first, then yield it:
//   WaitUntil ready{[name] { return Loaded(name); }};
//   co_yield std::move(ready);
// Closures capturing only pointers, references or numbers are safe inline.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/BlockPool.hpp"

namespace platform {

struct WaitForSeconds {
    float seconds = 0;
};
struct WaitForSecondsRealtime {
    float seconds = 0;
};
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};

namespace detail {
struct CoroutineState;
}

// Handle of an engine routine started on a component: done once it ended or was stopped.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::shared_ptr<detail::CoroutineState> s) : state_(std::move(s)) {}
    bool valid() const { return state_ != nullptr; }
    bool done() const;
    explicit operator bool() const { return valid(); }
    const std::shared_ptr<detail::CoroutineState>& state() const { return state_; }
    friend bool operator==(const Coroutine& a, const Coroutine& b) { return a.state_ == b.state_; }

private:
    std::shared_ptr<detail::CoroutineState> state_;
};

class Routine;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const;
    // Runs the body to its next yield. False once the body has ended (or never existed);
    // an exception thrown by the body ends it and is logged.
    bool MoveNext();
    // What the last step yielded.
    auto& current();
    void Reset();

private:
    Handle h_{};
};

using Yield = std::variant<std::nullptr_t, WaitForSeconds, WaitForSecondsRealtime, WaitUntil, WaitWhile,
                           WaitForEndOfFrame, WaitForFixedUpdate, Routine, Coroutine>;

struct Routine::promise_type {
    Yield current{nullptr};
    bool running = false;
    bool orphaned = false;  // destroyed while running: the resumer frees the frame

    // Frames come from the engine's block pool: routines start every frame.
    static void* operator new(std::size_t size) { return detail::AllocateBlock(size); }
    static void operator delete(void* p, std::size_t size) noexcept { detail::FreeBlock(p, size); }

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    template <typename W>
        requires std::is_constructible_v<Yield, W&&>
    std::suspend_always yield_value(W&& w) {
        current = Yield(std::forward<W>(w));
        return {};
    }
};

inline auto& Routine::current() { return h_.promise().current; }

namespace detail {
struct CoroutineState {
    bool done = false;
    // The runner's bookkeeping: routines waiting for this one to end, woken when it does.
    std::vector<std::weak_ptr<CoroutineState>> waiters;
    void* task = nullptr;
};
}  // namespace detail

inline bool Coroutine::done() const { return !state_ || state_->done; }

}  // namespace platform
