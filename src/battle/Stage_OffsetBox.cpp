/*
 * Turns a box collider's size into half extents and four edges, worked out once per Init, so a
 * moved box needs another Init.
 */
#include "battle/Stage_OffsetBox.hpp"

#include "platform/core/Transform.hpp"

namespace qm {

void Stage_OffsetBox::Init() {
    _col = GetComponent<platform::BoxCollider>();
    const platform::Vector3 size = _col ? _col->size() : platform::Vector3(0, 0, 0);
    const platform::Vector3 pos = transform()->position();
    // A size of 20 at x 5 gives a half extent of 10 and edges at 15 and -5; without a collider the
    // box shrinks to a point.
    _fRadiusX = size.x * 0.5f;
    _fRadiusZ = size.z * 0.5f;
    _fRX = pos.x + _fRadiusX;
    _fLX = pos.x - _fRadiusX;
    _fTZ = pos.z + _fRadiusZ;
    _fBZ = pos.z - _fRadiusZ;
}

}  // namespace qm
