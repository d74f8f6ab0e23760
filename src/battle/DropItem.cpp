/*
 * Moves a drop through its life: set up, arc to the floor, optional wait, flight to the target,
 * credit, return to the pool. The two SetDropItem overloads fill the fields and start IEArc, which
 * ends in AbsorbToPlayer and so in IEFly. Both movements are routines that hold weak references
 * and look the drop up again after each frame. _bOverlabCheck is the shared switch: it is true
 * only during the flight, lets the trigger collect the drop, and ends the flight routine when
 * cleared.
 */
#include "battle/DropItem.hpp"

#include "abilities/SkillManager.hpp"
#include "battle/CollisionManager.hpp"
#include "battle/EquipmentManager.hpp"
#include "battle/PlayerManager.hpp"
#include "battle/StageManager.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/ui/MyAtlasManager.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/World.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/Collider.hpp"

namespace qm {

namespace {
// True while the skill waits in its aiming state; the flight pauses for that time. A missing
// manager counts as not aiming.
bool SkillAimed() {
    const PlayerManager* players = PlayerManager::_this.get();
    const SkillManager* skills = players ? players->GetSkillManager() : nullptr;
    return skills && skills->_eSkillState == SkillState::WAITING;
}
}  // namespace

void DropItem::OnEnable() {
    // The collider stays off until the flight begins, so a player standing in the arc doesn't
    // collect the drop early.
    if (platform::Collider* c = _col.get()) c->SetEnabled(false);
    _bOverlabCheck = false;
}

void DropItem::OnDisable() {
    // Only a drop that was set up goes back to the pool. Clearing the mark first keeps a further
    // disable from returning it twice.
    if (!_bUse) return;
    _bUse = false;
    Poolable::TryPool(gameObject());
}

void DropItem::SetDropItem(int32_t iType, int32_t iAmount, const platform::Vector3& vec3StartPos,
                           platform::Transform* transTarget, std::function<void(DropItem*)> actionRemoveSelf) {
    _bUse = true;
    _iType = iType;
    _iAmount = iAmount;
    // The callback is kept across pooled uses: the first one given stays, and later ones are
    // ignored.
    if (!_actionRemoveSelf) _actionRemoveSelf = std::move(actionRemoveSelf);
    StartArc(vec3StartPos, transTarget);
}

void DropItem::SetDropItem(int32_t iType, const std::string& strNo, int32_t iAmount,
                           const platform::Vector3& vec3StartPos, platform::Transform* transTarget,
                           std::function<void(DropItem*)> actionRemoveSelf) {
    if (const MyAtlasManager* atlas = MyAtlasManager::_this.get())
        _imgIcon = iType == 3 ? atlas->GetEquipSprite(strNo) : atlas->GetMaterialSprite(strNo);
    if (!_goTier.empty()) {
        // A pooled drop may still show the frame of its previous use, so the frames are all
        // switched off first.
        for (const auto& tier : _goTier)
            if (tier) tier->SetActive(false);
        const EquipmentManager* equips = EquipmentManager::_this.get();
        const EquipmentData* row = equips ? equips->FindEquipment(strNo) : nullptr;
        // Classes count from 1 and frames from 0: class 3 lights frame 2. An unknown number gives
        // -1 and lights none, as does a class beyond the list.
        const int index = row ? row->Class - 1 : -1;
        if (index >= 0 && index < static_cast<int>(_goTier.size()) && _goTier[static_cast<std::size_t>(index)])
            _goTier[static_cast<std::size_t>(index)]->SetActive(true);
    }
    _bUse = true;
    _iType = iType;
    _iAmount = iAmount;
    _strNo = strNo;
    if (!_actionRemoveSelf) _actionRemoveSelf = std::move(actionRemoveSelf);
    StartArc(vec3StartPos, transTarget);
}

void DropItem::StartOnScheduler(platform::Routine routine) {
    if (CoroutineManager* scheduler = CoroutineManager::_this.get())
        scheduler->StartUpdateCoroutine(std::move(routine), gameObject());
}

void DropItem::StartArc(const platform::Vector3& start, platform::Transform* transTarget) {
    transform()->SetPosition(start);
    // The target travels as a reference to its object, because a raw transform pointer could
    // dangle by the time the routine resumes.
    StartOnScheduler(IEArc(platform::Ref<DropItem>(this), start, platform::Ref<platform::GameObject>(transTarget ? transTarget->gameObject() : nullptr)));
}

platform::Routine DropItem::IEArc(platform::Ref<DropItem> self, platform::Vector3 start,
                                  platform::Ref<platform::GameObject> target) {
    const platform::Vector3 dir(platform::Random::Range(-1.0f, 1.0f), 0, platform::Random::Range(-1.0f, 1.0f));
    // The landing point keeps the start's height. For dir (0.6, 0, -0.8) and a factor of 1.2 the
    // drop lands 1.2 away, and the curve's control point sits 0.6 along the same direction, raised
    // by 3 to 5.
    const platform::Vector3 land = start + dir * platform::Random::Range(0.7f, 1.5f);
    const platform::Vector3 mid =
        start + dir * (platform::math::Distance(land, start) * 0.5f) + platform::Vector3(0, platform::Random::Range(3.0f, 5.0f), 0);
    float t = 0;
    while (true) {
        DropItem* d = self.get();
        if (!d) co_return;
        // Progress runs from 0 to 1 over kArcTime: a 0.03 s frame adds 0.05. The clamp makes the
        // last step end exactly on the landing point.
        t = std::min(t + platform::Time::deltaTime() / kArcTime, 1.0f);
        d->transform()->SetPosition(FunctionManager::BezierCurve(t, start, mid, land));
        if (t >= 1.0f) {
            d->AbsorbToPlayer(target ? target->transform() : nullptr);
            co_return;
        }
        co_yield nullptr;
    }
}

void DropItem::AbsorbToPlayer(platform::Transform* transTarget) {
    // A drop already in flight ignores the call, which would otherwise start a second flight
    // routine.
    if (_bOverlabCheck) return;
    // Types 3 and 4 wait for the room's clear; the others fly at once.
    const bool delayed = _iType == 3 || _iType == 4;
    StartOnScheduler(IEFly(platform::Ref<DropItem>(this), platform::Ref<platform::GameObject>(transTarget ? transTarget->gameObject() : nullptr), delayed));
}

platform::Routine DropItem::IEFly(platform::Ref<DropItem> self, platform::Ref<platform::GameObject> target,
                                  bool bDelayed) {
    if (bDelayed)
        while (self && !(StageManager::_this && StageManager::_this->IsStageClear())) co_yield nullptr;
    if (DropItem* d = self.get()) {
        // From here on the trigger may collect the drop, so a player already touching it can take
        // it without any flight.
        d->_bOverlabCheck = true;
        if (platform::Collider* c = d->_col.get()) c->SetEnabled(true);
    }
    float flight = 0;
    while (true) {
        DropItem* d = self.get();
        // Collect clears the flag, so a pickup through the trigger also ends this routine.
        if (!d || !d->_bOverlabCheck) co_return;
        // Credits the drop even if the target is gone or the trigger was never touched. Time spent
        // aiming a skill doesn't count towards this limit.
        if (flight >= kFlyFallbackTime) {
            d->Collect();
            co_return;
        }
        if (!SkillAimed()) {
            const float dt = platform::Time::deltaTime();
            if (platform::GameObject* g = target.get()) {
                platform::Transform* t = g->transform();
                const platform::Vector3 to = t->position() - d->transform()->position();
                // At zero distance there is no direction to normalize. A step is kFlySpeed times
                // the frame time, 1 unit for 0.02 s, and isn't shortened near the target: contact
                // or the time limit ends the flight, not arrival.
                if (platform::math::Magnitude(to) > 0)
                    d->transform()->SetPosition(d->transform()->position() +
                                                platform::math::Normalized(to) * (kFlySpeed * dt));
            }
            flight += dt;
        }
        co_yield nullptr;
    }
}

void DropItem::OnTriggerEnter(platform::Collider* other) {
    if (!_bOverlabCheck || !other || !other->gameObject()->CompareTag("Player")) return;
    Collect();
}

void DropItem::Collect() {
    if (CollisionManager* collisions = CollisionManager::_this.get())
        collisions->CollisionItemToPlayer(_iType, _iAmount, _strNo);
    // Cleared right after crediting, so a further trigger contact can't credit the same drop
    // again.
    _bOverlabCheck = false;
    if (platform::Collider* c = _col.get()) c->SetEnabled(false);
    if (_actionRemoveSelf) _actionRemoveSelf(this);
    // Deactivation comes last because it runs OnDisable, which hands the drop to the pool; the
    // credit and the removal from the pending list must be done by then.
    gameObject()->SetActive(false);
}

}  // namespace qm
