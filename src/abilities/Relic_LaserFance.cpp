/*
 * Runs the fence in a loop. EnableObj places it and starts the rise clip with the collider off,
 * and EnableCol makes it live and starts two timers. DisableModel then breaks it, and IERegenTime
 * returns to EnableObj. Enemy contacts go to the shared zone helpers, which work on _listColEnemy.
 */
#include "abilities/Relic_LaserFance.hpp"

#include "abilities/RelicFieldSupport.hpp"
#include "battle/StageManager.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"

namespace qm {

using namespace relic_field;

namespace {
constexpr float kAhead = 4.0f;
constexpr const char* kRiseState = "LaserFence_Rise";
}  // namespace

Relic_LaserFance::Relic_LaserFance() {
    RegisterMethod("EnableCol", &Relic_LaserFance::EnableCol);
    RegisterMethod("DisableModel", &Relic_LaserFance::DisableModel);
}

bool Relic_LaserFance::IsRoomFought() {
    const StageManager* stages = StageManager::_this.get();
    return stages && stages->_bStageStart && !stages->IsStageClear();
}

bool Relic_LaserFance::IsLive() const { return _col && _col->enabled(); }

void Relic_LaserFance::FireRelic(platform::Transform* player) {
    // A fence fired again after its relic was lost and won back starts clean.
    CancelInvoke();
    _listColEnemy.clear();
    _fDmgInterval = V(*this, 4);
    // Holds the player's object as a reference that can be tested later, since the fence outlasts
    // this call.
    _transPlayer = player ? player->gameObject() : nullptr;
    if (_col) _col->SetEnabled(false);
    Show(_goBoomEffect, false);
    Show(_goModel, false);
    if (IsRoomFought()) EnableObj();
    else StartRoutine(*this, IEWaitStart());
}

platform::Routine Relic_LaserFance::IEWaitStart() {
    platform::Ref<Relic_LaserFance> self(this);
    while (self && !IsRoomFought()) co_yield nullptr;
    if (self) EnableObj();
}

void Relic_LaserFance::EnableObj() {
    // Position and heading are read anew at each rise. If the player's object is gone, the fence
    // rises where it last stood.
    if (platform::GameObject* go = _transPlayer.get()) {
        platform::Transform* p = go->transform();
        transform()->SetPosition(p->position() + p->forward() * kAhead);
        transform()->SetForward(p->forward());
    }
    Show(_goBoomEffect, false);
    Show(_goModel, true);
    if (_col) _col->SetEnabled(false);
    // Plays from time 0, so a repeated rise runs the whole clip again and reaches the event that
    // makes the fence live.
    if (_anim) _anim->Play(kRiseState, 0, 0);
    Sound("fx_relic_laserfence");
    battle::Trace(world(), "relic: laser fence rises");
}

void Relic_LaserFance::EnableCol() {
    if (_col) _col->SetEnabled(true);
    // Both timers start now, so the regrowth time includes the live time. With 5 s live and 8 s
    // regrowth in a room fought throughout, the fence is gone for about 3 s.
    Invoke("DisableModel", V(*this, 3));
    StartRoutine(*this, IERegenTime());
}

platform::Routine Relic_LaserFance::IERegenTime() {
    platform::Ref<Relic_LaserFance> self(this);
    float remaining = V(*this, 2);
    while (self) {
        if (remaining <= 0) {
            EnableObj();
            co_return;
        }
        // The regrowth counts fought room time only.
        if (IsRoomFought()) remaining -= world().time().deltaTime;
        co_yield nullptr;
    }
}

void Relic_LaserFance::DisableModel() {
    if (_col) _col->SetEnabled(false);
    Show(_goBoomEffect, true);
    Show(_goModel, false);
    // Emptied together with closing the collider, so the next rise doesn't begin with enemies
    // noted during this one.
    _listColEnemy.clear();
}

void Relic_LaserFance::OnTriggerEnter(platform::Collider* other) {
    if (relic_zone::ShouldStart(_listColEnemy, other)) StartRoutine(*this, IEFire(other));
}

void Relic_LaserFance::OnTriggerExit(platform::Collider* other) { relic_zone::OnExit(_listColEnemy, other); }

platform::Routine Relic_LaserFance::IEFire(platform::Collider* col) {
    // The helper gets the addresses of members, so the list and the interval must outlive the
    // routine.
    return relic_zone::Tick(this, &_listColEnemy, &_fDmgInterval, platform::Ref<platform::Collider>(col));
}

}  // namespace qm
