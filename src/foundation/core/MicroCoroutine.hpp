#pragma once
// MicroCoroutine: one runner of the game's scheduler: routines in registration order, each
// with an optional owner object, stepped once per pass whatever they yield.
#include <cstddef>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/Ref.hpp"
#include "platform/core/Routine.hpp"

namespace qm {

class MicroCoroutine {
public:
    // Appends the routine; the owner may be null.
    void AddCoroutine(platform::Routine routine, platform::GameObject* owner = nullptr);
    // One pass: steps every entry once, routines added during the pass included. An entry is
    // dropped when its routine ends or when its owner exists and is inactive after the step;
    // an owner that was destroyed reads as no owner.
    void Run();
    void RemoveCoroutine(const platform::GameObject* owner);
    // Removes every entry; the objects are not consulted.
    void AllRemoveCoroutine(const std::vector<platform::GameObject*>& objects = {});
    std::size_t CoroutineCount() const { return _coroutines.size(); }
    bool IsExit() const { return _bExit; }

private:
    std::vector<platform::Routine> _coroutines;
    std::vector<platform::Ref<platform::GameObject>> _objs;  // parallel to _coroutines
    bool _bExit = false;
    bool _running = false;
    std::size_t _clears = 0;  // counts clears, so a pass sees one made inside a step
};

}  // namespace qm
