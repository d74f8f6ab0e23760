/*
 * MoveStart runs one IESpread coroutine per child, and these meet in _iCount: the coroutine that
 * brings it to the number of children launches the whole row and starts IEEmptyCheck, which
 * switches the carrier off once no child is active. Before MoveStart, Init must have activated the
 * children and SetInfo must have given them the launch point.
 */
#include "enemy_projectiles/Bullet_Slime_Brick.hpp"

#include <cmath>

#include "battle/BattleSeam.hpp"
#include "enemies/Enemy.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "platform/core/World.hpp"

namespace qm {

namespace pm = platform::math;
using platform::Vector3;

void Bullet_Slime_Brick::Init() {
    Bullet_Enemy_Parent::Init();
    _iCount = 0;
    for (const auto& ref : _listChild)
        if (Bullet_Enemy_Parent* c = ref.get()) {
            c->Init();
            c->gameObject()->SetActive(true);
        }
}

void Bullet_Slime_Brick::SetInfo(const Vector3& pos, const Vector3& dir, const Vector3& target, Enemy* owner,
                                 int power, float rotation, int fireIndex) {
    platform::Transform* t = transform();
    t->SetPosition(pos);
    if (pm::SqrMagnitude(dir) > 0) t->SetRotation(pm::LookRotation(dir));
    _enemy = owner;
    _iPower = power;
    _iFirePosIndex = fireIndex;
    for (const auto& ref : _listChild)
        if (Bullet_Enemy_Parent* c = ref.get()) c->SetInfo(pos, dir, target, owner, power, rotation, 0);
}

void Bullet_Slime_Brick::MoveStart() {
    CoroutineManager* scheduler = CoroutineManager::_this.get();
    if (!scheduler) return;
    const int n = static_cast<int>(_listChild.size());
    const float d = _bulletData._fDisableDis;
    const Vector3 start = transform()->position();
    const Vector3 right = transform()->right();
    for (int i = 0; i < n; ++i) {
        // Offsets are centred on the carrier: 4 children spaced 2 apart get -3, -1, 1 and 3. With
        // an odd number the middle one gets 0, and its coroutine still runs because it has to be
        // counted.
        const float offset = d * static_cast<float>(i) - d * static_cast<float>(n - 1) * 0.5f;
        scheduler->StartUpdateCoroutine(IESpread(_listChild[i], start, start + right * offset, offset), gameObject());
    }
}

platform::Routine Bullet_Slime_Brick::IESpread(platform::Ref<Bullet_Enemy_Parent> child, Vector3 start, Vector3 goal,
                                              float offset) {
    // The coroutine outlives this call, so it takes its arguments by value and reaches the carrier
    // through a Ref that is asked again after the waits.
    platform::Ref<Bullet_Slime_Brick> self(this);
    float remaining = std::fabs(offset);
    const Vector3 dir = remaining > 0 ? pm::Normalized(goal - start) : Vector3{0, 0, 0};
    // The speed makes every child arrive after the spreading time, whatever its distance.
    const float time = self ? self->GetBulletSpeed() : 0;
    // With a spreading time of 0.5, an offset of 3 moves at 6 per second and an offset of 1 at 2,
    // so both take 0.5 s. A time of 0 or less gives speed 0, which the loop treats as arrival at
    // its first step.
    const float speed = time > 0 ? remaining / time : 0;
    while (remaining > 0) {
        Bullet_Enemy_Parent* c = child.get();
        if (!c) co_return;
        const float dt = platform::Time::deltaTime();
        if (speed <= 0) {
            remaining = 0;
        } else {
            remaining -= dt * speed;
        }
        // The last step sets the goal itself, so the overshoot of a long frame does not remain in
        // the row.
        if (remaining <= 0) c->transform()->SetPosition(goal);
        else c->transform()->SetPosition(c->transform()->position() + dir * dt * speed);
        co_yield nullptr;
    }
    Bullet_Slime_Brick* b = self.get();
    if (!b) co_return;
    if (++b->_iCount != static_cast<int>(b->_listChild.size())) co_return;
    b->_iCount = 0;
    battle::Trace(b->world(), b->gameObject()->name() + " row of " + std::to_string(b->_listChild.size()) + " starts");
    for (const auto& ref : b->_listChild)
        if (Bullet_Enemy_Parent* c = ref.get()) c->MoveStart();
    if (CoroutineManager* scheduler = CoroutineManager::_this.get())
        scheduler->StartUpdateCoroutine(b->IEEmptyCheck(), b->gameObject());
}

platform::Routine Bullet_Slime_Brick::IEEmptyCheck() {
    platform::Ref<Bullet_Slime_Brick> self(this);
    while (true) {
        Bullet_Slime_Brick* b = self.get();
        if (!b) co_return;
        bool any = false;
        for (const auto& ref : b->_listChild)
            if (Bullet_Enemy_Parent* c = ref.get(); c && c->gameObject()->activeSelf()) any = true;
        if (!any) {
            b->gameObject()->SetActive(false);
            co_return;
        }
        co_yield nullptr;
    }
}

}  // namespace qm
