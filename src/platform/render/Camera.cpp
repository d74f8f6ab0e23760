#include "platform/render/Camera.hpp"

#include <cassert>
#include <cmath>

#include "platform/core/World.hpp"
#include "platform/render/Screen.hpp"

namespace platform {

Camera* Camera::main(World& world) {
    Camera* found = nullptr;
    world.ForEachObject([&](GameObject* go) {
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
    return std::max(1, static_cast<int>(std::lround(rect.width * world().Get<Screen>().width())));
}
int Camera::pixelHeight() const {
    return std::max(1, static_cast<int>(std::lround(rect.height * world().Get<Screen>().height())));
}
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

namespace {
float HalfHeightAt(const Camera& c, float depth) {
    return c.orthographic ? c.orthographicSize : depth * std::tan(c.fieldOfView * 0.5f * math::kDeg2Rad);
}
}  // namespace

Vector3 Camera::WorldToViewportPoint(const Vector3& p) const {
    const Transform* t = transform();
    Vector3 local = glm::inverse(t->rotation()) * (p - t->position());
    float z = local.z;
    // A point in the camera's plane has no projection; nudge it so the result stays finite.
    float d = orthographic ? 1.0f : (std::fabs(z) < 1e-6f ? (z < 0 ? -1e-6f : 1e-6f) : z);
    float halfH = HalfHeightAt(*this, d);
    float halfW = halfH * aspect();
    return {local.x / halfW * 0.5f + 0.5f, local.y / halfH * 0.5f + 0.5f, z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    const Screen& s = world().Get<Screen>();
    return {(rect.x + v.x * rect.width) * s.width(), (rect.y + v.y * rect.height) * s.height(), v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& p) const {
    const Screen& s = world().Get<Screen>();
    return {(p.x / s.width() - rect.x) / rect.width, (p.y / s.height() - rect.y) / rect.height, p.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& p) const { return ViewportToScreenPoint(WorldToViewportPoint(p)); }

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    float halfH = HalfHeightAt(*this, orthographic ? 1.0f : v.z);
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
    Vector3 nearPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    return Ray(nearPoint, nearPoint - transform()->position());
}

Ray Camera::ScreenPointToRay(const Vector3& p) const { return ViewportPointToRay(ScreenToViewportPoint(p)); }

}  // namespace platform
