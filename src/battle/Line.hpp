#pragma once
// Two points for the scene's tools; no behaviour.
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace qm {

class Line : public platform::Component {
  public:
    platform::Vector3 p0{0, 0, 0};
    platform::Vector3 p1{0, 0, 0};
};

}  // namespace qm
