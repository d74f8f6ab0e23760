#pragma once
// Forwards a trigger contact to the event set in the scene.
#include <functional>

#include "platform/core/Component.hpp"

namespace qm {

class CheckWall : public platform::Component {
  public:
    std::function<void()> _action;
    void OnTriggerEnter(platform::Collider* /*other*/) override {
        if (_action) _action();
    }
};

}  // namespace qm
