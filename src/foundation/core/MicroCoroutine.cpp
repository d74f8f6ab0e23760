#include "foundation/core/MicroCoroutine.hpp"

#include "platform/core/Log.hpp"

namespace qm {

void MicroCoroutine::AddCoroutine(platform::Routine routine, platform::GameObject* owner) {
    if (owner && owner->name() == "null") platform::LogDebug("어이없네2");
    _coroutines.push_back(std::move(routine));
    _objs.emplace_back(owner);
}

void MicroCoroutine::Run() {
    std::size_t i = 0;
    while (!_bExit && i < _coroutines.size()) {
        // A step may append entries (the vector may move); the routine keeps its own frame.
        const bool more = _coroutines[i].MoveNext();
        // A clear from inside a step is not a supported use; stop rather than read past it.
        if (_bExit || i >= _coroutines.size()) break;
        platform::GameObject* owner = _objs[i].get();
        if (more && (!owner || owner->activeInHierarchy())) {
            ++i;
            continue;
        }
        _coroutines.erase(_coroutines.begin() + static_cast<std::ptrdiff_t>(i));
        _objs.erase(_objs.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void MicroCoroutine::RemoveCoroutine(const platform::GameObject* owner) {
    for (std::size_t i = 0; i < _coroutines.size();) {
        if (_objs[i] == owner && owner) {
            _coroutines.erase(_coroutines.begin() + static_cast<std::ptrdiff_t>(i));
            _objs.erase(_objs.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void MicroCoroutine::AllRemoveCoroutine(const std::vector<platform::GameObject*>& /*objects*/) {
    _bExit = true;
    // Move the routines out first: destroying one may run code that touches this runner.
    std::vector<platform::Routine> gone = std::move(_coroutines);
    _coroutines.clear();
    _objs.clear();
    gone.clear();
    _bExit = false;
}

}  // namespace qm
