#pragma once
// Puts its object onto the walkable area each time it is enabled, always from the local position
// it had when first enabled, so repeated snapping does not drift. Outside the battle it stays put.
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace qm {

class FindPositionUseNavAgent : public platform::Component {
  public:
    platform::Vector3 _vec3OriLocalPos{-1, -1, -1};  // not recorded yet
    void OnEnable() override;
};

}  // namespace qm
