/*
 * Moves the bullet a step per frame until its first contact, then replaces it with pooled
 * fragments and waits for them to finish. The visibility of _goModel is the state they share:
 * FireRelic shows it, IEFire and OnTriggerEnter work only while it shows, and Divide hides it.
 * After the split IECountCheck keeps this object active for as long as a fragment is, since the
 * fragments hang under it.
 */
#include "abilities/Relic_Fragment_Bullet.hpp"

#include <fmt/format.h>

#include "abilities/RelicFieldSupport.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"

namespace qm {

using namespace relic_field;

void Relic_Fragment_Bullet::FireRelic(const platform::Vector3& position, const platform::Vector3& direction) {
    Show(_goModel, true);
    // Keeps the attack from before the bonus, because Divide hands that value to the fragments.
    // With _iAt at 100 and a bonus of 0.5 the bullet goes to 150 while the fragments are given
    // 100.
    _iOriAt = _iAt;
    _iAt += Trunc(R(*this, 0) * static_cast<float>(_iOriAt));
    transform()->SetPosition(position);
    transform()->SetForward(direction);
    StartRoutine(*this, IEFire(direction, R(*this, 2)));
}

platform::Routine Relic_Fragment_Bullet::IEFire(platform::Vector3 direction, float speed) {
    platform::Ref<Relic_Fragment_Bullet> self(this);
    while (self && Shown(_goModel)) {
        transform()->SetPosition(transform()->position() + direction * speed * world().time().deltaTime);
        co_yield nullptr;
    }
}

void Relic_Fragment_Bullet::OnTriggerEnter(platform::Collider* other) {
    // The bullet's volume goes with its model: a split bullet no longer reacts.
    if (!Shown(_goModel) || !other) return;
    if (HasTag(other, "Enemy")) {
        RelicHit(this, other);
        Divide(other);
    } else if (HasTag(other, "wall")) {
        Divide(other);
    }
}

Relic_Fragment_Bullet_Child* Relic_Fragment_Bullet::CreateClone() {
    platform::GameObject* go = nullptr;
    if (world().HasTemplate(_bulletChildPref)) go = world().Instantiate(_bulletChildPref, transform());
    if (!go) return nullptr;
    auto* child = go->GetComponent<Relic_Fragment_Bullet_Child>();
    if (!child) return nullptr;
    child->_eTemper = _eTemper;
    // FindChild takes an inactive object as free, so a new fragment joins the pool inactive and
    // Divide activates it just like a reused one.
    go->SetActive(false);
    _listBulletChildClone.emplace_back(child);
    return child;
}

Relic_Fragment_Bullet_Child* Relic_Fragment_Bullet::FindChild() {
    for (auto& c : _listBulletChildClone)
        if (c && !c->gameObject()->activeSelf()) return c.get();
    return CreateClone();
}

void Relic_Fragment_Bullet::Divide(platform::Collider* col) {
    const int32_t count = Trunc(R(*this, 4));
    const platform::Vector3 here = transform()->position();
    for (int32_t i = 0; i < count; ++i) {
        Relic_Fragment_Bullet_Child* child = FindChild();
        if (!child) break;
        child->gameObject()->SetActive(true);
        // Attack, data and the touched collider go in before the position overload, which works
        // out the fragment's own bonus and starts its flight.
        child->SetAttackDmg(_iOriAt);
        child->ChangeData(_data);
        child->FireRelic(col);
        child->FireRelic(here);
    }
    Show(_goModel, false);
    // Started after the fragments are active, or the check could find none and end too early. With
    // a count of 0 it finds none and turns the bullet off.
    StartRoutine(*this, IECountCheck());
    battle::Trace(world(), fmt::format("relic: fragment bullet splits into {}", count > 0 ? count : 0));
}

platform::Routine Relic_Fragment_Bullet::IECountCheck() {
    platform::Ref<Relic_Fragment_Bullet> self(this);
    while (self) {
        bool anyShown = false;
        for (auto& c : _listBulletChildClone) anyShown = anyShown || (c && c->gameObject()->activeSelf());
        if (!anyShown) {
            gameObject()->SetActive(false);
            co_return;
        }
        co_yield nullptr;
    }
}

}  // namespace qm
