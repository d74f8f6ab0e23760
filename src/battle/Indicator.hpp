#pragma once
// Indicator: an arrow at the edge of the screen pointing at a target out of view; it sits
// where the line from the screen centre to the target crosses the inner frame.
#include <cstdint>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Ref.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Image.hpp"

namespace qm {

class Indicator : public platform::Component {
public:
    platform::Ref<platform::Image> _imgIcon;
    platform::Ref<platform::GameObject> _transArrow;  // the part that turns
    int32_t _iType = 0;
    platform::Ref<platform::GameObject> _transTarget;
    platform::Ref<platform::Camera> _camera;
    platform::Vector3 _vec3ScreenCenter{0, 0, 0};
    float _fX_R = 0.92f, _fX_L = 0.08f, _fY_U = 0.92f, _fY_D = 0.08f;
    platform::Vector3 _vec3RU{0, 0, 0}, _vec3RD{0, 0, 0}, _vec3LU{0, 0, 0}, _vec3LD{0, 0, 0};
    platform::Vector3 _vec3TargetPos{0, 0, 0};
    platform::Vector3 _vec3Dir{0, 0, 0};
    platform::Vector3 _vec3Cross{0, 0, 0};
    platform::Transform* _myTransform = nullptr;

    void SetIndicator(platform::Transform* target);
    int32_t GetIndicatorType() const { return _iType; }
    platform::Transform* GetTargetTrans() const { return _transTarget ? _transTarget->transform() : nullptr; }
    void CancleTarget() { gameObject()->SetActive(false); }
    void Update() override { Place(); }

    // The arrow's angle (0 up, counter-clockwise) and edge point for a target's screen point.
    void Place();
};

}  // namespace qm
