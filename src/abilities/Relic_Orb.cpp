/*
 * Places two orbs opposite each other once, then moves and turns only its own transform to follow
 * the player. The orbs report contacts through a callback to TriggerAction, which filters for
 * enemies. FireRelic and Play both start a rotation, and rotation_ makes sure that just the newest
 * keeps running.
 */
#include "abilities/Relic_Orb.hpp"

#include "abilities/RelicFieldSupport.hpp"
#include "battle/Player.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"

namespace qm {

using namespace relic_field;

void Relic_Orb::FireRelic(Player* player) {
    // The first player given is kept; later launches don't replace it while it exists.
    if (!_player) _player = player;
    platform::Ref<Relic_Orb> self(this);
    for (auto& orb : _orbChlid)
        if (orb) orb->SetAction([self](platform::Collider* col) {
            if (self) self->TriggerAction(col);
        });
    // Taken from the current right axis, so the orbs stay opposite at any rotation. A value of 2
    // puts them 4 units apart.
    const platform::Vector3 side = transform()->right() * V(*this, 3);
    if (_orbChlid[0]) _orbChlid[0]->transform()->SetPosition(transform()->position() + side);
    if (_orbChlid[1]) _orbChlid[1]->transform()->SetPosition(transform()->position() - side);
    StartRotation();
    battle::Trace(world(), "relic: orbs circle the player");
}

void Relic_Orb::StartRotation() {
    Player* p = _player.get();
    if (!p) return;
    platform::Transform* target = p->GetTargetingTrans() ? p->GetTargetingTrans() : p->transform();
    StartRoutine(*this, IERotaion(target));
}

platform::Routine Relic_Orb::IERotaion(platform::Transform* target) {
    platform::Ref<Relic_Orb> self(this);
    platform::Ref<platform::GameObject> follow(target ? target->gameObject() : nullptr);
    // Retires a rotation still running; two at once would turn the orbs at double speed.
    const uint32_t id = ++rotation_;
    while (self && rotation_ == id && follow) {
        transform()->SetPosition(follow->transform()->position());
        // A zero or negative turn time counts as 1 s, which avoids a division by zero. At 2 s per
        // turn, a frame of 0.02 s turns the pair by 3.6 degrees.
        const float seconds = _fOneRotationSeconds > 0 ? _fOneRotationSeconds : 1.0f;
        transform()->Rotate(platform::math::kUp, 360.0f / seconds * world().time().deltaTime);
        co_yield nullptr;
    }
}

void Relic_Orb::Stop() { gameObject()->SetActive(false); }

void Relic_Orb::Play() {
    gameObject()->SetActive(true);
    StartRotation();
}

int32_t Relic_Orb::GetAt() {
    Player* p = _player.get();
    // The fraction is cut off: a factor of 0.5 on an attack of 25 gives 12. Without a player the
    // damage is 0.
    return p ? Trunc(V(*this, 2) * static_cast<float>(p->GetRelicAttack())) : 0;
}

void Relic_Orb::TriggerAction(platform::Collider* col) {
    if (HasTag(col, "Enemy")) RelicHit(this, col);
}

}  // namespace qm
