/*
 * Init puts a reused barricade back into its flying look and stops the old movement. SetInfo then
 * places it and hands the target to its Bullet_Move together with a landing callback. That
 * callback leads to BulletActionPlay, which shows the body and plays the end actions.
 */
#include "enemy_projectiles/Bullet_Slime_Barricade.hpp"

#include "battle/BattleSeam.hpp"
#include "enemies/Enemy.hpp"
#include "enemy_projectiles/Bullet_Action.hpp"
#include "enemy_projectiles/Bullet_Move.hpp"
#include "enemy_projectiles/Bullet_Warning.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "platform/core/GameObject.hpp"
#include "progress/SaveLocalData.hpp"
#include "progress/ServerDataManager.hpp"

namespace qm {

namespace pm = platform::math;
using platform::Vector3;

namespace {

void Show(const platform::Ref<platform::GameObject>& go, bool on) {
    if (auto* g = go.get()) g->SetActive(on);
}

// Option value 1 shows the fake shadow; with no save manager or no settings object it stays
// hidden.
bool ShadowOption() {
    ServerDataManager* save = ServerDataManager::_this.get();
    return save && save->_saveLocalData_Settings && save->_saveLocalData_Settings->_iOption_Shadow == 1;
}

}  // namespace

Bullet_Slime_Barricade::Bullet_Slime_Barricade() { RegisterMethod("Arrive", &Bullet_Slime_Barricade::Arrive); }

void Bullet_Slime_Barricade::Init() {
    // A reused barricade must not be switched off by a release still pending from its last use.
    CancelInvoke();
    Show(_goShape, true);
    Show(_goEffect, false);
    Show(_goFakeShadow, ShadowOption());
    if (Bullet_Move* m = _scrBulletMove.get()) m->StopMove();
    if (Bullet_Warning* w = _scrWarning.get()) {
        w->DisableWarning();
        w->Init();
    }
    Show(_goBomb, false);
}

void Bullet_Slime_Barricade::SetInfo(const Vector3& pos, const Vector3& dir, const Vector3& targetIn, Enemy* owner,
                                     int power, float /*rotation*/, int fireIndex) {
    _bArrive = false;
    _enemy = owner;
    _iPower = power;
    _iFirePosIndex = fireIndex;
    platform::Transform* t = transform();
    t->SetPosition(pos);
    // A zero direction has no heading to look along, so the rotation the object already has is
    // kept.
    if (pm::SqrMagnitude(dir) > 0) t->SetRotation(pm::LookRotation(dir));
    Vector3 target = targetIn;
    // With a range set, the target is scattered on the ground plane: its height becomes 0 and the
    // facing is taken again toward the scattered point, replacing the one from dir. Without a
    // range the target keeps its height.
    if (_fTargetRandomRange > 0) {
        Vector3 offset = FunctionManager::RandomRange(0, _fTargetRandomRange, 1);
        offset.y = 0;
        target = Vector3{target.x, 0, target.z} + offset;
        const Vector3 d = target - Vector3{pos.x, 0, pos.z};
        if (pm::SqrMagnitude(d) > 0) t->SetRotation(pm::LookRotation(d));
    }
    if (Bullet_Move* m = _scrBulletMove.get()) {
        // The callback goes through a Ref and not a bare this, so a landing reported after the
        // barricade is gone does nothing.
        platform::Ref<Bullet_Slime_Barricade> self(this);
        m->SetInfo(this, target, nullptr, [self](const Vector3& point) {
            if (auto* b = self.get()) b->BulletActionPlay(point);
        });
    }
    if (Bullet_Action* a = _scrBulletAction.get()) a->SetInfo(this);
    else
        for (const auto& ref : _listBulletAction)
            if (Bullet_Action* each = ref.get()) each->SetInfo(this);
}

void Bullet_Slime_Barricade::BulletActionPlay(const Vector3& point) {
    if (platform::GameObject* body = _goBomb.get()) {
        body->SetActive(true);
        // The rotation is set in world space, so the heading of the flight does not turn the body.
        body->transform()->SetRotation(pm::AngleAxis(_fRotationDegree, pm::kUp));
    }
    battle::Trace(world(), gameObject()->name() + " lands");
    for (const auto& ref : _listBulletAction)
        if (Bullet_Action* a = ref.get()) a->PlayAction(point);
    DisableActionWall();
}

}  // namespace qm
