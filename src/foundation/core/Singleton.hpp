#pragma once
// Singleton<T>: a component of which one instance counts; a second one destroys its own
// scene object when created.
#include "platform/core/Component.hpp"
#include "platform/core/World.hpp"

namespace qm {

template <typename T>
class Singleton : public platform::Component {
public:
    static inline platform::Ref<T> _this;
    static bool instanceExists() { return static_cast<bool>(_this); }

    void Awake() override {
        if (instanceExists() && _this.get() != static_cast<T*>(this)) {
            world().Destroy(gameObject());
            return;
        }
        _this = static_cast<T*>(this);
    }
    void OnDestroy() override {
        if (_this.get() == static_cast<T*>(this)) _this.reset();
    }
};

}  // namespace qm
