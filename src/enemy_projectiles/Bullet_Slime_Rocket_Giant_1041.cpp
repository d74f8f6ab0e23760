/*
 * Runs a salvo through two coroutines started by SetInfo. IEFire sends the child rockets off one
 * at a time, giving them the owner, the power and a goal of their own, while IEDisalbeAll watches
 * the same children and switches the carrier off some time after none is active. The remaining
 * overrides mainly pass their call on to the children that still exist.
 */
#include "enemy_projectiles/Bullet_Slime_Rocket_Giant_1041.hpp"

#include "battle/BattleSeam.hpp"
#include "enemies/Enemy.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/World.hpp"

namespace qm {

namespace pm = platform::math;
using platform::Vector3;

void Bullet_Slime_Rocket_Giant_1041::Init() {
    Bullet_Enemy_Parent::Init();
    ForChildren([](Bullet_Enemy_Parent& c) { c.Init(); });
}

void Bullet_Slime_Rocket_Giant_1041::SetWarning() {
    ForChildren([](Bullet_Enemy_Parent& c) { c.SetWarning(); });
}

void Bullet_Slime_Rocket_Giant_1041::BulletActionPlay(const Vector3& point) {
    ForChildren([&](Bullet_Enemy_Parent& c) { c.BulletActionPlay(point); });
}

void Bullet_Slime_Rocket_Giant_1041::PauseAction() {
    ForChildren([](Bullet_Enemy_Parent& c) { c.PauseAction(); });
}

void Bullet_Slime_Rocket_Giant_1041::ReplayAction() {
    ForChildren([](Bullet_Enemy_Parent& c) { c.ReplayAction(); });
}

void Bullet_Slime_Rocket_Giant_1041::SetInfo(const Vector3& pos, const Vector3& dir, const Vector3& target,
                                             Enemy* owner, int power, float rotation, int fireIndex) {
    _iFirePosIndex = fireIndex;
    gameObject()->SetActive(true);
    // Children are hidden before the coroutines start, since an active child is what IEDisalbeAll
    // takes for a rocket still under way.
    ForChildren([](Bullet_Enemy_Parent& c) { c.gameObject()->SetActive(false); });
    // The owner travels as a Ref because it can be destroyed between two launches.
    StartCoroutine(IEFire(pos, dir, target, platform::Ref<Enemy>(owner), power, rotation));
    if (CoroutineManager* scheduler = CoroutineManager::_this.get())
        scheduler->StartUpdateCoroutine(IEDisalbeAll(), gameObject());
}

platform::Routine Bullet_Slime_Rocket_Giant_1041::IEFire(Vector3 pos, Vector3 /*dir*/, Vector3 target,
                                                         platform::Ref<Enemy> owner, int power, float rotation) {
    const int n = static_cast<int>(_listChild.size());
    if (n == 0) co_return;
    // 3 seconds for 6 rockets give one every 0.5; the return above keeps n from being 0 here.
    const float interval = _fFireDis / static_cast<float>(n);
    const std::vector<int32_t> order = FunctionManager::Mix(0, n, 1);
    const float sector = 360.0f / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        Vector3 goal = target;
        const float distance = i == 0 ? static_cast<float>(platform::Random::Range(0, 3))
                                      : platform::Random::Range(_vec2TargetRandomDis.x, _vec2TargetRandomDis.y);
        const float o = static_cast<float>(order[static_cast<size_t>(i)]);
        // With 4 rockets a sector is 90 degrees wide, so an order value of 2 gives an angle
        // between 180 and 270.
        const float angle = platform::Random::Range(sector * o, sector * (o + 1));
        // The goal is first lifted to launch height so that the direction comes out level, and is
        // put at height 0 afterwards for the warning and the rocket's target.
        goal.y = pos.y;
        goal += pm::AngleAxis(angle, pm::kUp) * pm::kForward * distance;
        const Vector3 d = goal - pos;
        const Vector3 direction = pm::SqrMagnitude(d) > 0 ? pm::Normalized(d) : pm::kForward;
        goal.y = 0;
        if (Bullet_Enemy_Parent* rocket = _listChild[static_cast<size_t>(i)].get()) {
            rocket->gameObject()->SetActive(true);
            rocket->SetInfoForParentBullet(pos, direction, goal, owner.get(), power, rotation, 0);
            rocket->SetWarning(goal);
            rocket->MoveStart();
            battle::Trace(world(), gameObject()->name() + " launches rocket " + std::to_string(i + 1) + " of " + std::to_string(n));
        }
        co_yield platform::WaitForSeconds{interval};
    }
}

platform::Routine Bullet_Slime_Rocket_Giant_1041::IEDisalbeAll() {
    platform::Ref<Bullet_Slime_Rocket_Giant_1041> self(this);
    // The wait ends on the first pass that finds no child active, so consecutive rockets have to
    // overlap in time for it to last the whole salvo.
    while (Bullet_Slime_Rocket_Giant_1041* c = self.get()) {
        bool any = false;
        for (const auto& ref : c->_listChild)
            if (Bullet_Enemy_Parent* r = ref.get(); r && r->gameObject()->activeInHierarchy()) any = true;
        if (!any) break;
        co_yield nullptr;
    }
    float t = self ? self->_fObjDisableTime : 0;
    while (self && t > 0) {
        t -= platform::Time::deltaTime();
        co_yield nullptr;
    }
    if (Bullet_Slime_Rocket_Giant_1041* c = self.get()) c->gameObject()->SetActive(false);
}

}  // namespace qm
