#pragma once
// Helpers shared by the battle's single-instance components and by the stand-ins of managers
// whose subsystems are not built yet.
#include <string>

#include "platform/core/World.hpp"

namespace qm::battle {

// One line of the run's trace (the player prints it; tests read it).
inline void Trace(platform::World& world, std::string line) {
    world.trace().Add(world.time().frameCount, std::move(line));
}

}  // namespace qm::battle

// Stores the component in its static _this on Awake and clears it on destroy.
#define QM_SINGLE_INSTANCE(T)                   \
    static inline platform::Ref<T> _this;       \
    void Awake() override {                     \
        _this = this;                           \
    }                                           \
    void OnDestroy() override {                 \
        if (_this.get() == this) _this.reset(); \
    }
