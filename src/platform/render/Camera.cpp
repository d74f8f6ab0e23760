/*
 * Finds the main camera and converts points between world, viewport and screen space. World to
 * screen passes through viewport space, the reverse runs the same two steps backwards, and the
 * rays are built on that reverse path. Aspect, half-angle tangent and inverse rotation are kept in
 * the mutable `derived_` and checked against their inputs on each read, so the public fields can
 * be changed without telling the camera.
 */
#include "platform/render/Camera.hpp"

#include <bit>
#include <cassert>
#include <cstdint>
#include <cmath>

#include "platform/core/World.hpp"
#include "platform/render/Screen.hpp"

namespace platform {

Camera* Camera::main(World& world) {
    Camera* found = nullptr;
    world.ForEachObject([&](GameObject* go) {
        // The walk isn't cut short, so `found` makes later objects return at once and the first
        // match in visiting order wins.
        if (found || !go->activeInHierarchy() || !go->CompareTag("MainCamera")) return;
        for (Camera* c : go->GetComponents<Camera>())
            if (c->enabled()) {
                found = c;
                break;
            }
    });
    return found;
}

Camera* Camera::main() {
    World* w = World::current();
    assert(w && "Camera::main needs a World");
    return w ? main(*w) : nullptr;
}

int Camera::pixelWidth() const {
    // Rounds to the nearest pixel: half of a 1281 pixel screen is 640.5, giving 641. The floor of
    // 1 keeps aspect() from dividing by zero.
    return std::max(1, static_cast<int>(std::lround(rect.width * world().Get<Screen>().width())));
}
int Camera::pixelHeight() const {
    return std::max(1, static_cast<int>(std::lround(rect.height * world().Get<Screen>().height())));
}
namespace {
// Comparing bits lets a NaN input match itself instead of forcing a recompute on every call; 0 and
// -0 differ, which costs one extra recompute.
bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool SameBits(const Quaternion& a, const Quaternion& b) {
    return SameBits(a.w, b.w) && SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}
}  // namespace

float Camera::aspect() const {
    const Screen& s = world().Get<Screen>();
    Derived& d = derived_;
    if (!d.aspectValid || !SameBits(d.rectWidth, rect.width) || !SameBits(d.rectHeight, rect.height) ||
        d.screenWidth != s.width() || d.screenHeight != s.height()) {
        d.rectWidth = rect.width;
        d.rectHeight = rect.height;
        d.screenWidth = s.width();
        d.screenHeight = s.height();
        d.aspect = static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
        d.aspectValid = true;
    }
    return d.aspect;
}

float Camera::TanHalfFov() const {
    Derived& d = derived_;
    if (!d.tanValid || !SameBits(d.fieldOfView, fieldOfView)) {
        d.fieldOfView = fieldOfView;
        // 60 degrees gives tan(30°), about 0.577: half the view's height at distance 1.
        d.tanHalfFov = std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
        d.tanValid = true;
    }
    return d.tanHalfFov;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& p) const {
    const Transform* t = transform();
    const Quaternion rot = t->rotation();
    Derived& dv = derived_;
    if (!dv.inverseValid || !SameBits(dv.rotation, rot)) {
        dv.rotation = rot;
        dv.inverseRotation = glm::inverse(rot);
        dv.inverseValid = true;
    }
    Vector3 local = dv.inverseRotation * (p - t->position());
    float z = local.z;
    // A point in the camera's plane has no projection; nudge it so the result stays finite.
    float d = orthographic ? 1.0f : (std::fabs(z) < 1e-6f ? (z < 0 ? -1e-6f : 1e-6f) : z);
    // Half the view's height at the point's depth: at 60 degrees and z = 10 it is about 5.77, so
    // local.y = 5.77 maps to 1, the top edge. Behind the camera d is negative, which mirrors x and
    // y; the returned z keeps its sign so callers can tell.
    float halfH = orthographic ? orthographicSize : d * TanHalfFov();
    float halfW = halfH * aspect();
    return {local.x / halfW * 0.5f + 0.5f, local.y / halfH * 0.5f + 0.5f, z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    const Screen& s = world().Get<Screen>();
    return {(rect.x + v.x * rect.width) * s.width(), (rect.y + v.y * rect.height) * s.height(), v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& p) const {
    const Screen& s = world().Get<Screen>();
    // With rect.x and rect.width both 0.5 on a 1000 pixel screen, x = 750 gives (0.75 - 0.5) / 0.5
    // = 0.5.
    return {(p.x / s.width() - rect.x) / rect.width, (p.y / s.height() - rect.y) / rect.height, p.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& p) const { return ViewportToScreenPoint(WorldToViewportPoint(p)); }

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    // In perspective v.z scales the offsets, so z = 0 gives the camera's own position for any x
    // and y.
    float halfH = orthographic ? orthographicSize : v.z * TanHalfFov();
    float halfW = halfH * aspect();
    Vector3 local{(v.x - 0.5f) * 2 * halfW, (v.y - 0.5f) * 2 * halfH, v.z};
    return transform()->position() + transform()->rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& p) const { return ViewportToWorldPoint(ScreenToViewportPoint(p)); }

Ray Camera::ViewportPointToRay(const Vector3& v) const {
    if (orthographic) {
        Vector3 origin = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
        return Ray(origin, transform()->forward());
    }
    // The incoming z is ignored; the near plane sets the depth.
    Vector3 nearPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    return Ray(nearPoint, nearPoint - transform()->position());
}

Ray Camera::ScreenPointToRay(const Vector3& p) const { return ViewportPointToRay(ScreenToViewportPoint(p)); }

}  // namespace platform
