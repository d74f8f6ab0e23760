#pragma once
// Seam until the room kinds land: the room's camera box, half sizes from its box collider.
#include "platform/core/Component.hpp"
#include "platform/physics/BoxCollider.hpp"

namespace qm {

class Stage_OffsetBox : public platform::Component {
  public:
    platform::Ref<platform::BoxCollider> _col;
    float _fRadiusX = 0, _fRadiusZ = 0;
    float _fRX = 0, _fLX = 0, _fTZ = 0, _fBZ = 0;

    void Init() {
        _col = GetComponent<platform::BoxCollider>();
        const platform::Vector3 size = _col ? _col->size() : platform::Vector3{0, 0, 0};
        const platform::Vector3 p = transform()->position();
        _fRadiusX = size.x * 0.5f;
        _fRadiusZ = size.z * 0.5f;
        _fRX = p.x + _fRadiusX;
        _fLX = p.x - _fRadiusX;
        _fTZ = p.z + _fRadiusZ;
        _fBZ = p.z - _fRadiusZ;
    }
    float GetRadiusX() const { return _fRadiusX; }
    float GetRadiusZ() const { return _fRadiusZ; }
};

}  // namespace qm
