/*
 * Steps a coroutine and decides who frees its frame: Reset destroys a suspended one at once, but
 * only marks a running one orphaned, and MoveNext then destroys it when resume returns.
 */
#include "platform/core/Routine.hpp"

#include "platform/core/Log.hpp"

namespace platform {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        Reset();
        h_ = std::exchange(o.h_, {});
    }
    return *this;
}

bool Routine::done() const { return !h_ || h_.done(); }

void Routine::Reset() {
    if (!h_) return;
    auto h = std::exchange(h_, {});
    if (h.promise().running)
        h.promise().orphaned = true;
    else
        h.destroy();
}

bool Routine::MoveNext() {
    if (!h_ || h_.done()) return false;
    // `this` may be destroyed by the body itself; only the local handle is used after resume.
    Handle h = h_;
    auto& p = h.promise();
    p.running = true;
    h.resume();
    p.running = false;
    if (p.orphaned) {
        h.destroy();
        return false;
    }
    return !h.done();
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrows the exception in flight to learn its type. Nothing escapes to the caller; the
        // coroutine goes on to its final suspend.
        throw;
    } catch (const std::exception& e) {
        LogError("routine ended by an exception: {}", e.what());
    } catch (...) {
        LogError("routine ended by an exception");
    }
}

}  // namespace platform
