#pragma once
// CameraMovement: the battle camera rig. It follows a target on the ground plane inside the
// current room's camera area (measured against four markers at the view's edges), glides or
// jumps there, shakes on request, switches the post-processing by the effect setting, and
// carries the audio manager's object to the floor point at the screen centre.
#include <memory>
#include <vector>

#include "platform/core/Component.hpp"

namespace platform {
class Camera;
class PostProcessLayer;
class PostProcessVolume;
struct PostProcessProfile;
}  // namespace platform

namespace qm {

class CameraOffsetBox;
class Stage_OffsetBox;

class CameraMovement : public platform::Component {
  public:
    static inline platform::Ref<CameraMovement> _this;
    static constexpr float kNoFloorDistance = 52.2f;
    static constexpr float kShakeTime = 0.13f;

    // ---- set in the scene
    std::vector<platform::Ref<CameraOffsetBox>> _listOffBox;  // right, left, top, bottom
    platform::Ref<platform::GameObject> _goCameraParent;
    platform::Ref<platform::PostProcessLayer> _postLayer;
    platform::Ref<platform::PostProcessVolume> _postVolume;
    std::shared_ptr<const platform::PostProcessProfile> _postProfile_H;
    std::shared_ptr<const platform::PostProcessProfile> _postProfile_M;  // not used
    float _fTestZoom = 0;                                                // not used
    bool _bUseOffset = false;                                            // not used

    // ---- runtime
    platform::Ref<platform::Camera> _mainCamera;
    platform::Ref<platform::GameObject> _transTarget;
    platform::Vector3 _vec3TargetPos{0, 0, 0};
    platform::Ref<Stage_OffsetBox> _offsetBox;
    platform::Ref<platform::GameObject> _transAudioMng;
    float _fMinX = 0, _fMaxX = 0, _fMinZ = 0, _fMaxZ = 0;
    float _fCamPosZ = -5.73f;
    float _fDisCameraToScreenCenter = 0;
    bool _bShake = false;
    bool _bSlerp = true;
    platform::Vector3 _vec3CameraOffsetBoxCenterPos{-10, -10, -10};
    float _fOffsetDisR = 0, _fOffsetDisL = 0, _fOffsetDisT = 0, _fOffsetDisB = 0;

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void Init(int32_t iOption, int32_t iChapterNo);
    void SetPostProcessing(int32_t iGraphicOption, int32_t iChapter);
    void EnableOffset(platform::Transform* transTarget);
    void DisableOffset();
    void SetTarget(platform::Transform* transTarget);
    void UseSlerp(bool bSlerp) { _bSlerp = bSlerp; }
    platform::Camera* GetMainCamera() const { return _mainCamera.get(); }
    float GetDistanceCameraToScreenCenter();
    void Shake(float fPower);

  private:
    platform::Transform* Rig() { return transform(); }
    void ShowMarkers(bool bShow);
    static platform::Routine IEShake(platform::Ref<CameraMovement> self, float fPower);
};

}  // namespace qm
