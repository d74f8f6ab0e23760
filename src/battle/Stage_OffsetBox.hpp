#pragma once
// A room's camera box: the bounds of the battle camera, from the box collider on its object
// around the object's own position.
#include "platform/core/Component.hpp"
#include "platform/physics/BoxCollider.hpp"

namespace qm {

class Stage_OffsetBox : public platform::Component {
  public:
    platform::Ref<platform::BoxCollider> _col;
    float _fRadiusX = 0, _fRadiusZ = 0;
    float _fRX = 0, _fLX = 0, _fTZ = 0, _fBZ = 0;

    void Init();
    float GetRadiusX() const { return _fRadiusX; }
    float GetRadiusZ() const { return _fRadiusZ; }
    float GetRXPos() const { return _fRX; }
    float GetLXPos() const { return _fLX; }
    float GetTZPos() const { return _fTZ; }
    float GetBZPos() const { return _fBZ; }
};

}  // namespace qm
