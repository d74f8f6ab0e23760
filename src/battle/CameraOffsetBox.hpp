#pragma once
// A marker at one edge of the battle camera's view (right, left, top or bottom). When a
// collider tagged "OffsetBox" enters or leaves its trigger it calls the first callback it was
// given with its box type; in battle nothing hands it one, so it serves as a marker only.
#include <functional>

#include "platform/core/Component.hpp"
#include "platform/physics/Collider.hpp"

namespace qm {

class CameraOffsetBox : public platform::Component {
  public:
    int32_t _iBoxType = 0;
    std::function<void(int32_t, bool)> _action;

    void SetAction(std::function<void(int32_t, bool)> action) {
        if (!_action) _action = std::move(action);
    }
    void OnTriggerEnter(platform::Collider* other) override { Notify(other, true); }
    void OnTriggerExit(platform::Collider* other) override { Notify(other, false); }

  private:
    void Notify(platform::Collider* other, bool bEnter) {
        if (other && other->CompareTag("OffsetBox") && _action) _action(_iBoxType, bEnter);
    }
};

}  // namespace qm
