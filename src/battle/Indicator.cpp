/*
 * Puts a marker on the edge of a screen frame, in the direction of a target, and turns its arrow
 * that way. SetIndicator stores the camera, the target and the frame's corners, and Place projects
 * the target and works out the edge point from them. IndicatorManager finds markers by type and
 * shows or cancels them.
 */
#include "battle/Indicator.hpp"

#include "battle/CameraMovement.hpp"
#include "battle/IndicatorManager.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "platform/core/Transform.hpp"

namespace qm {

void Indicator::SetIndicator(platform::Transform* target) {
    _myTransform = transform();
    _transTarget = target ? target->gameObject() : nullptr;
    if (!_camera) {
        const CameraMovement* rig = CameraMovement::_this.get();
        platform::Camera* cam = rig ? rig->GetMainCamera() : nullptr;
        _camera = cam ? cam : platform::Camera::main();
    }
    if (platform::Camera* cam = _camera.get()) {
        // Viewport fractions become pixels here, so 0.5, 0.5 is the middle of the screen. Place
        // reads the stored points without recomputing them.
        auto at = [cam](float x, float y) { return cam->ViewportToScreenPoint({x, y, 0}); };
        _vec3ScreenCenter = at(0.5f, 0.5f);
        _vec3RU = at(_fX_R, _fY_U);
        _vec3RD = at(_fX_R, _fY_D);
        _vec3LU = at(_fX_L, _fY_U);
        _vec3LD = at(_fX_L, _fY_D);
    }
    _vec3TargetPos = _vec3Dir = _vec3Cross = {0, 0, 0};
    // Parks the marker far off the screen, since Place returns without moving it when there is no
    // camera or target.
    _myTransform->SetPosition({-999999, -999999, -999999});
    Place();
}

void Indicator::Place() {
    platform::Camera* cam = _camera.get();
    platform::GameObject* target = _transTarget.get();
    if (!cam || !target || !_myTransform) return;
    const platform::Vector3 p = cam->WorldToScreenPoint(target->transform()->position());
    _vec3TargetPos = {p.x, p.y, 0};
    _vec3Dir = platform::math::Normalized(_vec3TargetPos - _vec3ScreenCenter);
    const float a = FunctionManager::CalculateAngle(_vec3ScreenCenter, _vec3TargetPos);
    platform::Vector3 e1, e2;
    // The limits rise in the order LU, LD, RD, RU, and the top sector spans the wrap of the angle,
    // hence the "or". With limits of 45, 135, 225 and 315, an angle of 350 or 20 is top and 100 is
    // left. An angle equal to a limit belongs to the sector below it.
    if (a <= GameDataDefine::_gAngleLU || a > GameDataDefine::_gAngleRU) {
        e1 = _vec3RU, e2 = _vec3LU;  // top
    } else if (a > GameDataDefine::_gAngleLD && a <= GameDataDefine::_gAngleRD) {
        e1 = _vec3RD, e2 = _vec3LD;  // bottom
    } else if (a > GameDataDefine::_gAngleLU && a <= GameDataDefine::_gAngleLD) {
        e1 = _vec3LU, e2 = _vec3LD;  // left
    } else {
        e1 = _vec3RU, e2 = _vec3RD;  // right
    }
    // The marker goes where the line from the screen centre to the target meets the chosen edge.
    const platform::Vector2 c = FunctionManager::CrossPoint_Vec2(
        {_vec3TargetPos.x, _vec3TargetPos.y}, {_vec3ScreenCenter.x, _vec3ScreenCenter.y}, {e1.x, e1.y}, {e2.x, e2.y});
    _vec3Cross = {c.x, c.y, 0};
    _myTransform->SetPosition(_vec3Cross);
    if (platform::GameObject* arrow = _transArrow.get())
        arrow->transform()->SetRotation(platform::math::AngleAxis(a, {0, 0, 1}));
}

// ---- IndicatorManager

Indicator* IndicatorManager::FindIndicator(int32_t iType) const {
    for (const auto& ref : _listIndicator)
        if (Indicator* i = ref.get(); i && i->_iType == iType) return i;
    return nullptr;
}

platform::GameObject* IndicatorManager::GetShownTarget(int32_t iType) const {
    const Indicator* i = FindIndicator(iType);
    // A hidden marker can still hold its last target, so the active state is checked first.
    return i && i->gameObject()->activeSelf() ? i->_transTarget.get() : nullptr;
}

void IndicatorManager::SetIndicator(int32_t iType, platform::Transform* target) {
    Indicator* i = FindIndicator(iType);
    if (!i) return;
    // Placed before it is activated, so it does not appear at its previous position.
    i->SetIndicator(target);
    i->gameObject()->SetActive(true);
}

void IndicatorManager::CancelIndicator(int32_t iType) {
    if (Indicator* i = FindIndicator(iType)) i->CancleTarget();
}

void IndicatorManager::CancelIndicator_All() {
    for (const auto& ref : _listIndicator)
        if (Indicator* i = ref.get()) i->CancleTarget();
}

}  // namespace qm
