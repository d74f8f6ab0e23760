#pragma once
// Level authoring: builds wall colliders along the line drawn on the same object, a capsule at
// each point and a box between each pair of consecutive points.
#include "platform/core/Component.hpp"
#include "platform/render/LineRenderer.hpp"

namespace qm {

class WallColliderGenerator : public platform::Component {
  public:
    float height = 3;
    float radius = 0.5f;
    platform::Ref<platform::LineRenderer> lineRenderer;

    float Diameter() const { return radius * 2; }
    void OnEnableCallback();
    void CreateCollider();
    // The capsules stop colliding at once and go at the end of the frame; the boxes go at once.
    void ClearCollider();
    void UpdateHeightRadius();
};

}  // namespace qm
