/*
 * One coroutine, IEFire, carries the emitter after MoveStart: it sends out rings through Fire
 * until _iFireCount is reached, then waits until none of the children recorded in _listChild is
 * active and switches the emitter off. SetInfo must come before MoveStart, since position and
 * facing are read from the transform at each ring.
 */
#include "enemy_projectiles/Bullet_Slime_Cactus_Giant_592.hpp"

#include "battle/BattleSeam.hpp"
#include "battle/BulletManager.hpp"
#include "enemies/Enemy.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

namespace qm {

namespace pm = platform::math;
using platform::Vector3;

void Bullet_Slime_Cactus_Giant_592::SetInfo(const Vector3& pos, const Vector3& dir, const Vector3& /*target*/,
                                            Enemy* owner, int power, float /*rotation*/, int /*fireIndex*/) {
    platform::Transform* t = transform();
    t->SetPosition(pos);
    if (pm::SqrMagnitude(dir) > 0) t->SetRotation(pm::LookRotation(dir));
    _enemy = owner;
    _iPower = power;
}

void Bullet_Slime_Cactus_Giant_592::MoveStart() {
    // Children of an earlier use are forgotten here, or the final wait would also count them.
    _listChild.clear();
    if (CoroutineManager* scheduler = CoroutineManager::_this.get())
        scheduler->StartUpdateCoroutine(IEFire(), gameObject());
}

platform::Routine Bullet_Slime_Cactus_Giant_592::IEFire() {
    platform::Ref<Bullet_Slime_Cactus_Giant_592> self(this);
    if (!self) co_return;
    int count = 0;
    float t = self->_fFireDelay;  // the first ring goes out at the first step
    while (Bullet_Slime_Cactus_Giant_592* e = self.get()) {
        if (count >= e->_iFireCount) break;
        t += platform::Time::deltaTime();
        if (t >= e->_fFireDelay) {
            // The surplus is dropped and at most one ring leaves per frame: with a delay of 0.5
            // and frames of 0.2, a ring follows every third frame, 0.6 s apart.
            t = 0;
            const Vector3 here = e->transform()->position();
            const platform::Quaternion facing = e->transform()->rotation();
            for (int i = 0; i < e->_iBulletCount; ++i) {
                // With 8 children and a rotation angle of 10, the children stand 45 degrees apart
                // and ring 2, counted from 0, starts at 20. The turn about world up is applied
                // after the facing, so a pitched facing keeps its pitch all round. A bullet count
                // of 0 skips the loop and with it the division.
                const float degrees = 360.0f / static_cast<float>(e->_iBulletCount) * static_cast<float>(i) +
                                      e->_fRotationAngle * static_cast<float>(count);
                e->Fire(here, pm::AngleAxis(degrees, pm::kUp) * facing * pm::kForward);
            }
            ++count;
            battle::Trace(e->world(), e->gameObject()->name() + " fires ring " + std::to_string(count));
        }
        co_yield nullptr;
    }
    while (Bullet_Slime_Cactus_Giant_592* e = self.get()) {
        bool any = false;
        for (const auto& ref : e->_listChild)
            if (platform::GameObject* go = ref.get(); go && go->activeSelf()) any = true;
        if (!any) {
            e->gameObject()->SetActive(false);
            co_return;
        }
        co_yield nullptr;
    }
}

void Bullet_Slime_Cactus_Giant_592::Fire(const Vector3& position, const Vector3& direction) {
    BulletManager* bullets = BulletManager::_this.get();
    Bullet_Enemy_Parent* child = bullets ? bullets->CreateProjectile_Enemy(_bulletPref) : nullptr;
    if (!child) return;  // no pool knows the template: the ring goes on without it
    child->Init();
    child->gameObject()->SetActive(true);
    child->SetInfo(position, direction, Vector3{0, 0, 0}, _enemy.get(), _iPower, 0, 0);
    child->MoveStart();
    _listChild.emplace_back(child->gameObject());
}

}  // namespace qm
