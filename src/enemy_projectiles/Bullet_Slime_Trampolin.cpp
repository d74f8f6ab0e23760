/*
 * Lays a trail of segment objects behind the attacking owner and keeps one box collider fitted to
 * it. MoveStart starts IEFire, which drives the whole life: it adds segments through CreateChild
 * while the attack lasts, refits the box with ColliderSizeControl, waits for the segments to go
 * out, then resets the box and switches the object off. _listChild is the store of copies kept
 * between uses, and _listChildUsed is the current trail, emptied by SetInfo.
 */
#include "enemy_projectiles/Bullet_Slime_Trampolin.hpp"

#include <algorithm>

#include "battle/BattleSeam.hpp"
#include "enemies/Enemy.hpp"
#include "enemy_projectiles/Bullet_Move.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/BoxCollider.hpp"

namespace qm {

namespace pm = platform::math;
using platform::Vector3;

void Bullet_Slime_Trampolin::Init() {
    Bullet_Enemy_Parent::Init();
    if (platform::GameObject* pref = _bulletChildPref.get()) pref->SetActive(false);
}

void Bullet_Slime_Trampolin::SetInfo(const Vector3& pos, const Vector3& dir, const Vector3& target, Enemy* owner,
                                     int power, float rotation, int fireIndex) {
    const Vector3 facing = owner ? owner->transform()->forward() : dir;
    Bullet_Enemy_Parent::SetInfo(pos, facing, target, owner, power, rotation, fireIndex);
    // With an owner the trail starts at its position, whatever pos was passed.
    if (owner) transform()->SetPosition(owner->transform()->position());
    // A zero _fStartSizeZ means the box has not been measured yet. One reading has to last,
    // because ColliderSizeControl later overwrites the size and a new reading would take a
    // stretched box for a single segment.
    if (_fStartSizeZ == 0)
        if (platform::BoxCollider* box = _boxCol.get()) {
            const Vector3 size = box->size();
            _vec3StartSize = {size.x, size.y, 0};
            _fStartSizeZ = size.z;
            _fCenterZDis = _fStartSizeZ / 2;
        }
    _listChildUsed.clear();
}

void Bullet_Slime_Trampolin::MoveStart() {
    Bullet_Enemy_Parent::MoveStart();
    if (CoroutineManager* scheduler = CoroutineManager::_this.get())
        scheduler->StartUpdateCoroutine(IEFire(), gameObject());
}

// The object itself stays active here: its shape and movement stop, but IEFire goes on until the
// segments are out.
void Bullet_Slime_Trampolin::DisableActionWall() {
    if (platform::GameObject* shape = _goShape.get()) shape->SetActive(false);
    if (platform::GameObject* fx = _goEffect.get()) fx->SetActive(true);
    if (Bullet_Move* m = _scrBulletMove.get()) m->StopMove();
}

bool Bullet_Slime_Trampolin::OwnerAttacks() const {
    const Enemy* owner = _enemy.get();
    return owner && (owner->IsState(EnemyState::ATK01) || owner->IsState(EnemyState::ATK02) ||
                     owner->IsState(EnemyState::ATK03));
}

platform::Routine Bullet_Slime_Trampolin::IEFire() {
    platform::Ref<Bullet_Slime_Trampolin> self(this);
    if (!self) co_return;
    Enemy* first = self->_enemy.get();
    Vector3 s = first ? first->transform()->position() : self->transform()->position();
    self->CreateChild(s);
    while (Bullet_Slime_Trampolin* b = self.get()) {
        if (!b->OwnerAttacks()) break;
        // OwnerAttacks is false for a missing owner, so _enemy is not null here.
        const Vector3 here = b->_enemy->transform()->position();
        if (pm::Distance(s, here) >= b->_fFireDis) {
            s = here;
            b->CreateChild(s);
            b->ColliderSizeControl();
        }
        co_yield nullptr;
    }
    // Segments go out by themselves, so the box is refitted on each pass to shrink with them.
    while (Bullet_Slime_Trampolin* b = self.get()) {
        bool any = false;
        for (const auto& ref : b->_listChildUsed)
            if (platform::GameObject* go = ref.get(); go && go->activeSelf()) any = true;
        if (!any) break;
        b->ColliderSizeControl();
        co_yield nullptr;
    }
    float t = self ? self->_fObjDisableTime : 0;
    while (self && t > 0) {
        t -= platform::Time::deltaTime();
        co_yield nullptr;
    }
    Bullet_Slime_Trampolin* b = self.get();
    if (!b) co_return;
    battle::Trace(b->world(), b->gameObject()->name() + " trail of " + std::to_string(b->_listChildUsed.size()) + " segments ends");
    if (platform::BoxCollider* box = b->_boxCol.get()) {
        // _vec3StartSize has a z of 0, so the next use begins with a box of no length.
        box->SetSize(b->_vec3StartSize);
        box->SetCenter({0, 0, 0});
    }
    b->gameObject()->SetActive(false);
}

void Bullet_Slime_Trampolin::CreateChild(const Vector3& point, Enemy* /*owner*/, int /*damage*/) {
    // A segment of this trail that has gone out still holds its place in the trail's order (the
    // box counts it as gone); taking it again would list it twice, so only copies outside the
    // current trail are free.
    auto inTrail = [this](const platform::GameObject* go) {
        return std::any_of(_listChildUsed.begin(), _listChildUsed.end(),
                           [go](const platform::Ref<platform::GameObject>& r) { return r.get() == go; });
    };
    platform::GameObject* copy = nullptr;
    for (const auto& ref : _listChild)
        if (platform::GameObject* go = ref.get(); go && !go->activeSelf() && !inTrail(go)) {
            copy = go;
            break;
        }
    if (!copy) {
        platform::GameObject* pref = _bulletChildPref.get();
        if (!pref || !world().HasTemplate(pref->name())) return;
        copy = world().Instantiate(pref->name());
        if (!copy) return;
        // New copies join the store, where later trails can take them again once they are
        // inactive.
        _listChild.emplace_back(copy);
    }
    copy->transform()->SetPosition(point);
    copy->SetActive(true);
    _listChildUsed.emplace_back(copy);
}

void Bullet_Slime_Trampolin::ColliderSizeControl() {
    platform::BoxCollider* box = _boxCol.get();
    if (!box) return;
    const int n = static_cast<int>(_listChildUsed.size());
    if (n == 0) {
        box->SetCenter({0, 0, 0});
        return;
    }
    // k counts the segments that have gone out or been destroyed; they still count in n.
    int k = 0;
    for (const auto& ref : _listChildUsed)
        if (platform::GameObject* go = ref.get(); !go || !go->activeSelf()) ++k;
    const Vector3 size = box->size();
    box->SetSize({size.x, size.y, _fStartSizeZ * static_cast<float>(n - k)});
    // This fits segments that go out oldest first. With a segment length of 2, 5 laid and 2 gone,
    // the size is 2 * 3 = 6 and the centre 1 * (5 - 1 + 2) = 6, so the box spans 3 to 9: the last
    // three segments, centred at 4, 6 and 8.
    box->SetCenter({0, 0, _fCenterZDis * static_cast<float>(n - 1 + k)});
}

}  // namespace qm
