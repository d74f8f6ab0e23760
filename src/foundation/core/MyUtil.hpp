#pragma once
// MyUtil: the one component through which the game reads the monotonic clock; it survives
// scene loads.
#include <cstdint>

#include "platform/core/Component.hpp"

namespace qm {

class MyUtil : public platform::Component {
public:
    static inline platform::Ref<MyUtil> m_instance;

    // The instance, else the first one in the loaded scenes, else a new object "MyUtil".
    static MyUtil* Instance();
    // The platform's monotonic timestamp (100 ns ticks) in nanoseconds; 0 without a World.
    static int64_t GetSystemNanoTime();

    void Awake() override;
};

}  // namespace qm
