/*
 * Turns the room's camera area into limits for the rig and moves the rig within them each frame.
 * Init has to run first, because it records the z offset that EnableOffset and LateUpdate add to
 * the target. EnableOffset then computes the limits and places the rig, and LateUpdate follows
 * until DisableOffset clears the target. Shaking works on the local position of _goCameraParent,
 * while following sets the rig's own position.
 */
#include "battle/CameraMovement.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/CameraOffsetBox.hpp"
#include "battle/Stage.hpp"
#include "battle/StageManager.hpp"
#include "battle/Stage_OffsetBox.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/TimeManager.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/PostProcessVolume.hpp"
#include "progress/ServerDataManager.hpp"

namespace qm {

using platform::Vector3;
namespace math = platform::math;

namespace {

// Spherical interpolation of two positions: the direction turns, the length blends.
Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
    t = math::Clamp01(t);
    const float ma = math::Magnitude(a), mb = math::Magnitude(b);
    // A vector of almost no length has no direction to turn, so the positions are blended in a
    // straight line.
    if (ma < math::kEpsilon || mb < math::kEpsilon) return math::Lerp(a, b, t);
    const Vector3 da = a / ma, db = b / mb;
    // Rounding can push the dot product slightly past 1, and acos would then return NaN.
    const float dot = std::clamp(glm::dot(da, db), -1.0f, 1.0f);
    const Vector3 ortho = db - da * dot;
    Vector3 dir;
    // Parallel directions leave no perpendicular part to normalize, so the turn is replaced by a
    // plain blend.
    if (math::Magnitude(ortho) < math::kEpsilon) {
        dir = math::Normalized(math::Lerp(da, db, t));
    } else {
        const float theta = std::acos(dot) * t;
        dir = da * std::cos(theta) + math::Normalized(ortho) * std::sin(theta);
    }
    // The length blends on its own: from 10 to 20 at t 0.25 it is 12.5.
    return dir * (ma + (mb - ma) * t);
}

bool ShakeSettingOn() {
    // A missing manager or missing settings count as off.
    ServerDataManager* store = ServerDataManager::_this.get();
    return store && store->_saveLocalData_Settings &&
           store->_saveLocalData_Settings->_iOption_CameraShake != 0;
}

}  // namespace

void CameraMovement::Awake() {
    _this = this;
    _mainCamera = platform::Camera::main(world());
}

void CameraMovement::OnDestroy() {
    // Clears the shared reference only if it still points here, so a camera that registered later
    // keeps its place.
    if (_this.get() == this) _this.reset();
}

void CameraMovement::Init(int32_t iOption, int32_t iChapterNo) {
    _fTestZoom = 0;
    // The rig's current z is taken as its offset from the target, so call this before following
    // has moved the rig. With -5.73, a target at z 10 puts the rig at 4.27.
    _fCamPosZ = Rig()->position().z;
    ShowMarkers(false);
    if (AudioManager* audio = AudioManager::_this.get()) _transAudioMng = audio->gameObject();
    SetPostProcessing(iOption, iChapterNo);
}

void CameraMovement::SetPostProcessing(int32_t iGraphicOption, int32_t /*iChapter*/) {
    const bool on = iGraphicOption == 1;
    if (auto* layer = _postLayer.get()) layer->SetEnabled(on);
    if (auto* volume = _postVolume.get()) {
        volume->SetEnabled(on);
        // The profile is assigned only when switching on; switching off leaves the last one in
        // place.
        if (on) volume->profile = _postProfile_H;
    }
}

void CameraMovement::ShowMarkers(bool bShow) {
    for (const auto& box : _listOffBox)
        if (CameraOffsetBox* b = box.get()) b->gameObject()->SetActive(bShow);
}

// [SECTION] room limits and following

void CameraMovement::EnableOffset(platform::Transform* transTarget) {
    StageManager* stages = StageManager::_this.get();
    Stage* room = stages ? stages->GetStage() : nullptr;
    _offsetBox = room ? room->GetOffsetBox() : nullptr;
    ShowMarkers(true);
    // The value (-10, -10, -10) means not yet measured. The marker distances are taken once and
    // reused for later rooms.
    if (_vec3CameraOffsetBoxCenterPos == Vector3{-10, -10, -10} && _listOffBox.size() >= 4 &&
        _listOffBox[0]) {
        platform::Transform* marker0 = _listOffBox[0]->transform();
        const Vector3 local = marker0->localPosition();
        // Moving marker 0 to local x 0 for a moment gives the view's centre in world space. It
        // must go back before the loop, or the distance to the right edge would come out as 0.
        marker0->SetLocalPosition({0, local.y, local.z});
        _vec3CameraOffsetBoxCenterPos = marker0->position();
        marker0->SetLocalPosition(local);
        float* distances[4] = {&_fOffsetDisR, &_fOffsetDisL, &_fOffsetDisT, &_fOffsetDisB};
        for (int i = 0; i < 4; ++i)
            if (CameraOffsetBox* b = _listOffBox[static_cast<std::size_t>(i)].get())
                *distances[i] = math::Distance(_vec3CameraOffsetBoxCenterPos, b->transform()->position());
    }
    if (Stage_OffsetBox* area = _offsetBox.get()) {
        const Vector3 p = area->transform()->position();
        const float rx = area->GetRadiusX(), rz = area->GetRadiusZ();
        // The limit keeps the view's edge inside the area: centre 0, radius 10 and edge distance 4
        // allow x up to 6. If the area is narrower than the view, as with radius 3, the limit
        // becomes the centre itself, so the minimum never passes the maximum.
        _fMaxX = rx - _fOffsetDisR < 0 ? p.x : p.x + (rx - _fOffsetDisR);
        _fMinX = rx - _fOffsetDisL < 0 ? p.x : p.x - (rx - _fOffsetDisL);
        _fMaxZ = rz - _fOffsetDisT < 0 ? p.z : p.z + (rz - _fOffsetDisT);
        _fMinZ = rz - _fOffsetDisB < 0 ? p.z : p.z - (rz - _fOffsetDisB);
    } else {
        // A room without a camera area does not bound the view.
        constexpr float big = std::numeric_limits<float>::max() / 4;
        _fMinX = _fMinZ = -big;
        _fMaxX = _fMaxZ = big;
    }
    SetTarget(transTarget);
    if (transTarget) {
        const Vector3 t = transTarget->position();
        // The rig jumps here at once and without the limits; the next LateUpdate brings it inside
        // them.
        _vec3TargetPos = {t.x, Rig()->position().y, t.z + _fCamPosZ};
        Rig()->SetPosition(_vec3TargetPos);
    }
}

void CameraMovement::DisableOffset() {
    ShowMarkers(false);
    // Without a target LateUpdate returns early, so the rig and the audio object both stay where
    // they are.
    _transTarget.reset();
}

void CameraMovement::SetTarget(platform::Transform* transTarget) {
    _transTarget = transTarget ? transTarget->gameObject() : nullptr;
}

void CameraMovement::LateUpdate() {
    platform::GameObject* target = _transTarget.get();
    if (!target) return;
    const Vector3 t = target->transform()->position();
    const Vector3 here = Rig()->position();
    // std::clamp needs its lower bound not above the upper one, which the max calls ensure. The z
    // limits are meant for the target, so they are shifted by the same offset: target z 12, limit
    // 8 and offset -5.73 give 2.27.
    const Vector3 wanted{
        std::clamp(t.x, _fMinX, std::max(_fMinX, _fMaxX)), here.y,
        std::clamp(t.z + _fCamPosZ, _fMinZ + _fCamPosZ, std::max(_fMinZ, _fMaxZ) + _fCamPosZ)};
    // At a frame time of 0.02 the glide covers a fifth of the way; from 0.1 seconds on, Slerp
    // clamps the factor to 1 and the rig arrives at once.
    Rig()->SetPosition(_bSlerp ? Slerp(here, wanted, platform::Time::deltaTime() * 10) : wanted);
    if (platform::GameObject* audio = _transAudioMng.get()) {
        platform::GameObject* parent = _goCameraParent.get();
        const platform::Transform* from = parent ? parent->transform() : Rig();
        audio->transform()->SetPosition(from->position() +
                                        from->forward() * GetDistanceCameraToScreenCenter());
    }
}

float CameraMovement::GetDistanceCameraToScreenCenter() {
    // Zero stands for not measured. The first result is kept for good, including the fallback
    // distance.
    if (_fDisCameraToScreenCenter != 0) return _fDisCameraToScreenCenter;
    platform::Camera* camera = _mainCamera.get();
    float distance = kNoFloorDistance;
    if (camera) {
        const Vector3 origin = camera->transform()->position();
        platform::RaycastHit hit;
        // Only the hit's x and z are used; the height is set to 0.2, so the distance does not
        // depend on the height of the surface hit.
        if (platform::Physics::Raycast(origin, camera->transform()->forward(), hit, 1000,
                                       platform::LayerMask::GetMask({"Floor"})))
            distance = math::Distance(origin, {hit.point.x, 0.2f, hit.point.z});
    }
    _fDisCameraToScreenCenter = distance;
    return distance;
}

// [SECTION] shake

void CameraMovement::Shake(float fPower) {
    // A request during a running shake is dropped; it neither extends nor strengthens it.
    if (!ShakeSettingOn() || _bShake) return;
    _bShake = true;
    if (CoroutineManager* scheduler = CoroutineManager::_this.get())
        scheduler->StartUpdateCoroutine(IEShake(this, fPower), gameObject());
    else
        StartCoroutine(IEShake(this, fPower));
}

platform::Routine CameraMovement::IEShake(platform::Ref<CameraMovement> self, float fPower) {
    if (!self) co_return;
    platform::GameObject* parentObject = self->_goCameraParent.get();
    platform::Ref<platform::GameObject> parent(parentObject);
    // The resting position is read once, before any displacement. The random steps add up from
    // frame to frame, so the end needs this value to return exactly.
    const Vector3 rest = parentObject ? parentObject->transform()->localPosition() : Vector3{0, 0, 0};
    float t = 0;
    // With frames of 0.05 seconds the body runs three times, ending at t 0.15.
    while (t <= kShakeTime) {
        TimeManager* time = TimeManager::_this.get();
        t += time ? time->GetTimeDelta() : platform::Time::unscaledDeltaTime();
        // At time scale 0 the parent is not displaced, though t can still advance and end the
        // shake.
        if (platform::Time::timeScale() > 0)
            if (platform::GameObject* p = parent.get())
                p->transform()->SetLocalPosition(p->transform()->localPosition() +
                                                 platform::Random::insideUnitSphere() * fPower);
        co_yield nullptr;
    }
    // The parent has its own Ref, so it is put back even if this component is gone by now.
    if (platform::GameObject* p = parent.get()) p->transform()->SetLocalPosition(rest);
    if (self) self->_bShake = false;
}

}  // namespace qm
