#include "foundation/core/MicroCoroutine.hpp"

#include "platform/core/Log.hpp"

namespace qm {

void MicroCoroutine::AddCoroutine(platform::Routine routine, platform::GameObject* owner) {
    if (owner && owner->name() == "null") platform::LogDebug("어이없네2");
    _coroutines.push_back(std::move(routine));
    _objs.emplace_back(owner);
}

void MicroCoroutine::Run() {
    // Kept entries slide down over dropped ones in one pass, so ending many at once costs
    // what stepping them does.
    const std::size_t clears = _clears;
    _running = true;
    std::size_t read = 0, write = 0;
    while (!_bExit && read < _coroutines.size()) {
        // A step may append entries (the vector may move); the routine keeps its own frame.
        const bool more = _coroutines[read].MoveNext();
        // A clear from inside a step is not a supported use; stop rather than read past it.
        if (_bExit || clears != _clears || read >= _coroutines.size()) break;
        platform::GameObject* owner = _objs[read].get();
        if (more && (!owner || owner->activeInHierarchy())) {
            if (write != read) {
                _coroutines[write] = std::move(_coroutines[read]);
                _objs[write] = std::move(_objs[read]);
            }
            ++write;
        } else {
            _coroutines[read].Reset();  // its frame goes now, as it always did
            _objs[read].reset();
        }
        ++read;
    }
    _running = false;
    if (clears != _clears) return;
    _coroutines.erase(_coroutines.begin() + static_cast<std::ptrdiff_t>(write),
                      _coroutines.begin() + static_cast<std::ptrdiff_t>(read));
    _objs.erase(_objs.begin() + static_cast<std::ptrdiff_t>(write), _objs.begin() + static_cast<std::ptrdiff_t>(read));
}

void MicroCoroutine::RemoveCoroutine(const platform::GameObject* owner) {
    if (!owner) return;
    if (_running) {
        // Inside a pass: end them; the pass drops them when it reaches them or at the next.
        for (std::size_t i = 0; i < _coroutines.size(); ++i)
            if (_objs[i] == owner) {
                _coroutines[i].Reset();
                _objs[i].reset();
            }
        return;
    }
    std::size_t write = 0;
    for (std::size_t i = 0; i < _coroutines.size(); ++i) {
        if (_objs[i] == owner) continue;
        if (write != i) {
            _coroutines[write] = std::move(_coroutines[i]);
            _objs[write] = std::move(_objs[i]);
        }
        ++write;
    }
    _coroutines.erase(_coroutines.begin() + static_cast<std::ptrdiff_t>(write), _coroutines.end());
    _objs.erase(_objs.begin() + static_cast<std::ptrdiff_t>(write), _objs.end());
}

void MicroCoroutine::AllRemoveCoroutine(const std::vector<platform::GameObject*>& /*objects*/) {
    _bExit = true;
    ++_clears;
    // Move the routines out first: destroying one may run code that touches this runner.
    std::vector<platform::Routine> gone = std::move(_coroutines);
    _coroutines.clear();
    _objs.clear();
    gone.clear();
    _bExit = false;
}

}  // namespace qm
