/*
 * Landings drive this code: BulletActionPlay lets the base act first, then relaunches the bomb
 * from where it lies unless this was the last landing, and calls Grow in both cases.
 * _iJumpCountTmp, the number of bounces already made, selects the branch and keeps
 * DisableActionWall from ending the body early. Init resets it and the grown scale for the next
 * use.
 */
#include "enemy_projectiles/Bullet_Slime_Bomb_Giant_851.hpp"

#include "battle/BattleSeam.hpp"
#include "enemy_projectiles/Bullet_Action.hpp"
#include "enemy_projectiles/Bullet_Move.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

namespace qm {

using platform::Vector3;

namespace {
const Vector3 kUntaken{-1, -1, -1};
}  // namespace

// Where the bomb lies: its moving body when the movement sits on an object of its own.
Vector3 Bullet_Slime_Bomb_Giant_851::BodyPosition() const {
    const Bullet_Move* m = _scrBulletMove.get();
    return m ? m->transform()->position() : transform()->position();
}

void Bullet_Slime_Bomb_Giant_851::Init() {
    Bullet_Enemy_Parent::Init();
    Bullet_Action* action = _scrBulletAction.get();
    platform::GameObject* first = _goEffects.empty() ? nullptr : _goEffects[0].get();
    // The action object's scale is captured before Grow has changed it; read again at a later use,
    // it would already be enlarged.
    if (_vec3OriScale == kUntaken) {
        if (action) _vec3OriScale = action->transform()->localScale();
        if (first) _vec3OriScaleEffects = first->transform()->localScale();
    }
    for (const auto& fx : _goEffects)
        if (platform::GameObject* go = fx.get()) go->SetActive(false);
    if (action && _vec3OriScale != kUntaken) action->transform()->SetLocalScale(_vec3OriScale);
    _iJumpCountTmp = 0;
}

void Bullet_Slime_Bomb_Giant_851::BulletActionPlay(const Vector3& point) {
    const int c = _iJumpCountTmp;
    battle::Trace(world(), gameObject()->name() + " lands (" + std::to_string(c + 1) + " of " + std::to_string(_iJumpCount + 1) + ")");
    Bullet_Enemy_Parent::BulletActionPlay(point);
    if (c >= _iJumpCount) {
        Grow(c);
        return;
    }
    const Vector3 here = BodyPosition();
    Vector3 facing = transform()->forward();
    facing.y = 0;
    // Length 1 makes a bounce cover the full distance: a flat part of 0.6 with a jump distance of
    // 5 would otherwise cover 3. A facing straight up or down falls back to world forward.
    facing = platform::math::SqrMagnitude(facing) > 0 ? platform::math::Normalized(facing) : platform::math::kForward;
    Bullet_Enemy_Parent::SetInfo(here, facing, here + facing * _fJumpDistance, _enemy.get(), GetProjectileDmg(), 0,
                                 0);
    MoveStart();
    Grow(c);
    // The count goes up last, so a DisableActionWall call made while this landing plays still sees
    // the old value; with 2 bounces the landings see 0, 1 and 2, and the body may end at 2.
    _iJumpCountTmp = c + 1;
}

// The action object's current scale is multiplied, while the effect starts from its template scale
// each time: with a coefficient of 0.5, landings 0, 1 and 2 leave the action at 1, 1.5 and 3 times
// its size and show effects of 1, 1.5 and 2 times.
void Bullet_Slime_Bomb_Giant_851::Grow(int landing) {
    const float k = 1 + _fBombRangeCoe * static_cast<float>(landing);
    if (Bullet_Action* action = _scrBulletAction.get())
        action->transform()->SetLocalScale(action->transform()->localScale() * k);
    if (platform::GameObject* fx = CreateEffect(_vec3OriScaleEffects * k, BodyPosition())) fx->SetActive(true);
}

void Bullet_Slime_Bomb_Giant_851::DisableActionWall() {
    if (_iJumpCountTmp >= _iJumpCount && _fObjDisableTime != -1) DisableObj2();
}

platform::GameObject* Bullet_Slime_Bomb_Giant_851::CreateEffect(const Vector3& scale, const Vector3& position) {
    platform::GameObject* copy = nullptr;
    for (const auto& ref : _listBombEffect)
        if (platform::GameObject* go = ref.get(); go && !go->activeSelf()) {
            copy = go;
            break;
        }
    if (!copy) {
        platform::GameObject* first = _goEffects.empty() ? nullptr : _goEffects[0].get();
        if (!first || !world().HasTemplate(first->name())) return nullptr;
        copy = world().Instantiate(first->name());
        if (!copy) return nullptr;
        _listBombEffect.emplace_back(copy);
    }
    copy->transform()->SetLocalScale(scale);
    copy->transform()->SetPosition(position);
    copy->SetActive(true);
    return copy;
}

}  // namespace qm
