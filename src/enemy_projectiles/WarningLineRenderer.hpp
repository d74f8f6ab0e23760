#pragma once
// WarningLineRenderer: a red aim line from a start transform to where a ray hits the room.
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace platform {
class LineRenderer;
}

namespace qm {

class WarningLineRenderer : public platform::Component {
public:
    platform::Ref<platform::LineRenderer> _lineRenderer;
    std::vector<std::string> _listLayer;  // each entry names one layer
    float _fAddStartPos = 0;
    platform::Transform* _transStart = nullptr;
    float _fRaycastDis = 0;
    int _iLayerMask = 0;
    bool _bStart = false;

    void Init();
    void WarningMarkerShoot(platform::Transform* start);
    void WarningMarkerShoot(const platform::Vector3& start, const platform::Vector3& dir);
    void WarningMarkerDeactive();
    float GetDis() const { return _fRaycastDis; }
    void FixedUpdate() override;
};

}  // namespace qm
