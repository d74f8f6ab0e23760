/*
 * Lays a sector flat on the ground, aims it at a target, grows its inner fill from nothing to full
 * size and then runs the callbacks. SetSector must come before StartSector: it stores the fill
 * time and the callbacks and zeroes the fill, which IEFill then grows frame by frame.
 * CollisionCheck uses the distance and opening of the last SetSector. Disable takes the centring
 * turn back and hides the marker.
 */
#include "enemy_projectiles/SectorCol.hpp"

#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Image.hpp"

namespace qm {

namespace pm = platform::math;
using platform::Vector3;

void SectorCol::SetSector(const Vector3& position, const Vector3& target, float distance, float angle, float fillTime,
                          std::vector<std::function<void()>> callbacks) {
    // Each sector shown gets its own centring turn: a pooled marker shows sectors of any opening.
    _fOriAngle = (180 - angle) * 0.5f;
    _fRangeAngle = angle;
    _fDistance = distance;
    platform::Transform* t = transform();
    t->SetPosition({position.x, 0.01f, position.z});
    // The target is taken at the marker's own height, so the look direction stays level. A target
    // straight above or below gives a zero vector, and the old facing is kept.
    const Vector3 to = Vector3(target.x, t->position().y, target.z) - t->position();
    if (pm::SqrMagnitude(to) > 0) t->SetRotation(pm::LookRotation(to));
    const Vector3 e = t->eulerAngles();
    t->SetEulerAngles({90, e.y, e.z});
    t->Rotate(pm::kForward, _fOriAngle, true);
    for (const auto& ref : {_imgMask, _imgWarning})
        if (platform::Image* img = ref.get()) {
            // The fill is a share of a half circle: an opening of 60 gives 60 / 180 = 0.33 and a
            // centring turn of (180 - 60) / 2 = 60 degrees.
            img->SetFillAmount(angle / 180);
            img->transform()->SetLocalScale({distance * 0.5f, distance * 0.5f, 1});
        }
    if (platform::Image* child = _imgChild.get()) {
        // Set, not added: a marker laid out again before it was disabled keeps the fill centred.
        child->transform()->SetLocalRotation(pm::AngleAxis(-_fOriAngle, pm::kForward));
        child->transform()->SetLocalScale(Vector3(0));
    }
    _fTotalTime = fillTime;
    _actions = std::move(callbacks);
    gameObject()->SetActive(true);
}

void SectorCol::StartSector() {
    gameObject()->SetActive(true);
    if (CoroutineManager* scheduler = CoroutineManager::_this.get())
        scheduler->StartUpdateCoroutine(IEFill(), gameObject());
}

platform::Routine SectorCol::IEFill() {
    platform::Ref<SectorCol> self(this);
    float s = 0;
    while (true) {
        SectorCol* m = self.get();
        platform::Image* child = m ? m->_imgChild.get() : nullptr;
        if (!m) co_return;
        if (!child || child->transform()->localScale().x >= 1) break;
        // A fill time of 2 s with 0.1 s frames adds 0.05 a frame; a time of 0 or less fills in one
        // step.
        s += m->_fTotalTime > 0 ? platform::Time::deltaTime() / m->_fTotalTime : 1;
        child->transform()->SetLocalScale(Vector3(std::min(s, 1.0f)));
        co_yield nullptr;
    }
    SectorCol* m = self.get();
    if (!m) co_return;
    if (platform::Image* child = m->_imgChild.get()) child->transform()->SetLocalScale(Vector3(1));
    // Run from a copy, since a callback may call SetSector here and replace _actions during the
    // loop.
    const auto actions = m->_actions;
    for (const auto& a : actions)
        if (a) a();
}

bool SectorCol::CollisionCheck(const Vector3& targetPoint, float targetRadius) const {
    const platform::Transform* t = transform();
    const Vector3 p{targetPoint.x, t->position().y, targetPoint.z};
    const platform::Image* child = _imgChild.get();
    const Vector3 dir = child ? child->transform()->up() : t->up();
    return FunctionManager::SectorColCheck(p, targetRadius, t, dir, _fDistance, _fRangeAngle);
}

void SectorCol::Disable() {
    transform()->Rotate(pm::kForward, -_fOriAngle, true);
    if (platform::Image* child = _imgChild.get()) child->transform()->Rotate(pm::kForward, _fOriAngle, true);
    gameObject()->SetActive(false);
}

}  // namespace qm
