#pragma once
// A camera: its object's pose, a vertical field of view (or an orthographic half height)
// and a viewport rectangle on the World's screen. Screen points are pixels from the
// lower-left corner with z the distance in front of the camera along its forward axis;
// viewport points are the same in fractions of the viewport.
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace platform {

class Camera : public Component {
public:
    // The first active, enabled camera on an object tagged "MainCamera"; null when none.
    static Camera* main(World& world);
    static Camera* main();

    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;
    Rect rect{0, 0, 1, 1};  // viewport on the screen, in fractions
    float depth = 0;
    int cullingMask = -1;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0};

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    // From the near plane through the point, away from the camera.
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

private:
    // What the projection derives from its inputs, kept while the inputs' bits stay the same
    // (the HUD projects many points a frame through one camera).
    struct Derived {
        float rectWidth = 0, rectHeight = 0;
        int screenWidth = 0, screenHeight = 0;
        float aspect = 1;
        bool aspectValid = false;
        float fieldOfView = 0;
        float tanHalfFov = 0;
        bool tanValid = false;
        Quaternion rotation{1, 0, 0, 0};
        Quaternion inverseRotation{1, 0, 0, 0};
        bool inverseValid = false;
    };
    float TanHalfFov() const;
    mutable Derived derived_;
};

}  // namespace platform
