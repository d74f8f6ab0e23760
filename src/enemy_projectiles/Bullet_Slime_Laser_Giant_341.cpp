#include "enemy_projectiles/Bullet_Slime_Laser_Giant_341.hpp"

#include "enemies/Enemy.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "platform/core/GameObject.hpp"

namespace qm {

using platform::Vector3;

void Bullet_Slime_Laser_Giant_341::Init() {
    Bullet_Enemy_Parent::Init();
    ForChildren([](Bullet_Enemy_Parent& c) { c.Init(); });
}

void Bullet_Slime_Laser_Giant_341::SetInfo(const Vector3& pos, const Vector3& /*dir*/, const Vector3& /*target*/,
                                           Enemy* owner, int power, float /*rotation*/, int fireIndex) {
    transform()->SetPosition(pos);
    _iPower = power;
    _enemy = owner;
    _iFirePosIndex = fireIndex;
    // The layout of the template is the fan on the muzzle: it faces the way the fire point does,
    // not the way a pooled copy happened to face in its last use.
    if (owner)
        if (platform::Transform* fire = owner->GetTransFire(fireIndex)) {
            SetParent(fire);
            transform()->SetRotation(fire->rotation());
        }
    // The children keep the layout of the template; each is launched in place so that its
    // hits, and its end actions' hits, name the carrier's owner and power.
    ForChildren([&](Bullet_Enemy_Parent& c) {
        platform::Transform* t = c.transform();
        c.SetInfo(t->position(), t->forward(), t->position(), owner, power, 0, fireIndex);
    });
    if (CoroutineManager* scheduler = CoroutineManager::_this.get())
        scheduler->StartUpdateCoroutine(IEEnemyDeadCheck(), gameObject());
}

void Bullet_Slime_Laser_Giant_341::SetWarning() {
    ForChildren([](Bullet_Enemy_Parent& c) { c.SetWarning(); });
}

void Bullet_Slime_Laser_Giant_341::MoveStart() {
    ForChildren([](Bullet_Enemy_Parent& c) { c.MoveStart(); });
}

void Bullet_Slime_Laser_Giant_341::BulletActionPlay(const Vector3& point) {
    ForChildren([&](Bullet_Enemy_Parent& c) { c.BulletActionPlay(point); });
}

void Bullet_Slime_Laser_Giant_341::PauseAction() {
    ForChildren([](Bullet_Enemy_Parent& c) { c.PauseAction(); });
}

void Bullet_Slime_Laser_Giant_341::ReplayAction() {
    ForChildren([](Bullet_Enemy_Parent& c) { c.ReplayAction(); });
}

}  // namespace qm
