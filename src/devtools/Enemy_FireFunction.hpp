#pragma once
// An enemy component that does nothing when it starts or on any frame.
#include "platform/core/Component.hpp"

namespace qm {

class Enemy_FireFunction : public platform::Component {
public:
    void Start() override {}
    void Update() override {}
};

}  // namespace qm
