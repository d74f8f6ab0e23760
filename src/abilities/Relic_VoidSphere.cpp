/*
 * Two timed steps follow a cast: DisableModel ends the live phase and shows the collapse, then
 * DisableObj switches the object off. In between, colliders entering may start a tick routine,
 * with the shared list deciding whether one should start and exits reported to that same list.
 */
#include "abilities/Relic_VoidSphere.hpp"

#include "abilities/RelicFieldSupport.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"

namespace qm {

using namespace relic_field;

namespace {
constexpr float kCollapseTime = 1.5f;
}

Relic_VoidSphere::Relic_VoidSphere() {
    RegisterMethod("DisableModel", &Relic_VoidSphere::DisableModel);
    RegisterMethod("DisableObj", &Relic_VoidSphere::DisableObj);
}

void Relic_VoidSphere::FireRelic(const platform::Vector3& position) {
    _listColEnemy.clear();
    if (_col) _col->SetEnabled(true);
    Show(_goModel, true);
    Show(_goDisableEffect, false);
    // Set before any tick routine is started for this cast, because the routines read the interval
    // through a pointer to this member.
    _fInterval = V(*this, 5);
    transform()->SetPosition(position);
    const float scale = R(*this, 1);
    transform()->SetLocalScale({scale, scale, scale});
    Invoke("DisableModel", V(*this, 3));
    battle::Trace(world(), "relic: void sphere opens");
}

void Relic_VoidSphere::DisableModel() {
    if (_col) _col->SetEnabled(false);
    Show(_goModel, false);
    Show(_goDisableEffect, true);
    _listColEnemy.clear();
    Invoke("DisableObj", kCollapseTime);
}

void Relic_VoidSphere::DisableObj() { gameObject()->SetActive(false); }

void Relic_VoidSphere::OnTriggerEnter(platform::Collider* other) {
    if (relic_zone::ShouldStart(_listColEnemy, other)) StartRoutine(*this, IEFire(other));
}

void Relic_VoidSphere::OnTriggerExit(platform::Collider* other) { relic_zone::OnExit(_listColEnemy, other); }

// The routine receives the addresses of the list and the interval, not copies, so both members
// must outlive it. The collider travels as a Ref because it may be destroyed between ticks.
platform::Routine Relic_VoidSphere::IEFire(platform::Collider* col) {
    return relic_zone::Tick(this, &_listColEnemy, &_fInterval, platform::Ref<platform::Collider>(col));
}

}  // namespace qm
