#pragma once
// Singleton<T>: a manager of which one instance counts; a second one destroys its own scene
// object when created.
#include "foundation/core/Manager.hpp"
#include "platform/core/World.hpp"

namespace qm {

template <typename T>
class Singleton : public Manager<T> {
public:
    using Manager<T>::_this;
    static bool instanceExists() { return static_cast<bool>(_this); }

    void Awake() override {
        if (instanceExists() && _this.get() != static_cast<T*>(this)) {
            this->world().Destroy(this->gameObject());
            return;
        }
        this->SetThis();
    }
    void OnDestroy() override { this->ClearThis(); }
};

}  // namespace qm
