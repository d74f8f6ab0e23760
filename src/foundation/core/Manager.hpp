#pragma once
// Manager<T>: a component the game reaches as `T::_this`, the instance of T made last, until it is
// destroyed. Its World holds the game's state (GameState), which releases the handle when the
// World goes.
//
// A manager sets `_this` in Awake and clears it in OnDestroy; one that overrides them calls
// SetThis / ClearThis there.
#include "foundation/core/GameState.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace qm {

template <typename T>
class Manager : public platform::Component {
public:
    static inline platform::Ref<T> _this;

    void Awake() override { SetThis(); }
    void OnDestroy() override { ClearThis(); }

protected:
    void SetThis() {
        static const bool registered = GameState::AddRelease(&ReleaseGone);
        (void)registered;
        GameState::Attach(world());
        _this = static_cast<T*>(this);
    }
    void ClearThis() {
        if (_this.get() == static_cast<T*>(this)) _this.reset();
    }

private:
    static void ReleaseGone() {
        if (!_this.get()) _this.reset();
    }
};

}  // namespace qm
