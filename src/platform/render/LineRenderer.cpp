/*
 * Stores a line's points in a resizable array with range-checked access.
 */
#include "platform/render/LineRenderer.hpp"

#include "platform/core/Log.hpp"

namespace platform {

// Growing keeps the existing points and adds zeros; a negative count empties the line.
void LineRenderer::SetPositionCount(int count) { points_.resize(static_cast<size_t>(std::max(0, count)), Vector3{0, 0, 0}); }

void LineRenderer::SetPosition(int index, const Vector3& p) {
    if (index < 0 || index >= positionCount()) {
        LogError("LineRenderer \"{}\": SetPosition index {} is outside its {} points", name(), index, positionCount());
        return;
    }
    points_[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    // Unlike SetPosition, a bad index is answered with zero and no log.
    if (index < 0 || index >= positionCount()) return Vector3{0, 0, 0};
    return points_[static_cast<size_t>(index)];
}

}  // namespace platform
