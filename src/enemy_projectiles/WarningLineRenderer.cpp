/*
 * Draws a warning line from a start point to the first thing a ray hits within 200 units. Given a
 * transform, it follows: FixedUpdate moves this object to that transform and casts along this
 * object's own forward at each physics step. Given a point and a direction, it casts once. Init
 * has to come first, as it builds the layer mask both casts use.
 */
#include "enemy_projectiles/WarningLineRenderer.hpp"

#include "platform/core/World.hpp"
#include "platform/physics/Layers.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/LineRenderer.hpp"

namespace qm {

using platform::Vector3;

void WarningLineRenderer::Init() {
    // Layers are combined with a bitwise or: a layer named twice must not add a wrong bit.
    _iLayerMask = platform::LayerMask::GetMask(_listLayer);
    if (auto* line = _lineRenderer.get()) {
        line->startColor = line->endColor = platform::Color(1, 0, 0, 1);
        line->startWidth = line->endWidth = 0.2f;
    }
    // Following has to end for the line to stay empty: while this is set, FixedUpdate puts points
    // back.
    _bStart = false;
    WarningMarkerDeactive();
}

void WarningLineRenderer::WarningMarkerShoot(platform::Transform* start) {
    _transStart = start;
    if (auto* line = _lineRenderer.get(); line && start) {
        line->SetPositionCount(1);
        line->SetPosition(0, start->position() + start->forward() * _fAddStartPos);
    }
    _bStart = start != nullptr;
}

void WarningLineRenderer::WarningMarkerShoot(const Vector3& start, const Vector3& dir) {
    auto* line = _lineRenderer.get();
    if (!line) return;
    // Back to one point first, so a miss leaves no end point from an earlier shot.
    line->SetPositionCount(1);
    line->SetPosition(0, start);
    platform::RaycastHit hit;
    if (platform::Physics::Raycast(start, dir, hit, 200, _iLayerMask)) {
        line->SetPositionCount(2);
        line->SetPosition(1, hit.point);
        _fRaycastDis = hit.distance;
    }
}

void WarningLineRenderer::WarningMarkerDeactive() {
    // Emptied, not replaced: the points keep their storage for the next warning.
    if (auto* line = _lineRenderer.get()) line->SetPositionCount(0);
}

void WarningLineRenderer::FixedUpdate() {
    if (!_bStart || !_transStart) return;
    auto* line = _lineRenderer.get();
    if (!line) return;
    transform()->SetPosition(_transStart->position());
    if (line->positionCount() < 1) line->SetPositionCount(1);
    // The offset moves only the drawn start; the ray below begins at the object's position, so
    // _fRaycastDis is measured from there.
    line->SetPosition(0, _transStart->position() + transform()->forward() * _fAddStartPos);
    platform::RaycastHit hit;
    if (platform::Physics::Raycast(transform()->position(), transform()->forward(), hit, 200, _iLayerMask)) {
        line->SetPositionCount(2);
        line->SetPosition(1, hit.point);
        _fRaycastDis = hit.distance;
    }
}

}  // namespace qm
