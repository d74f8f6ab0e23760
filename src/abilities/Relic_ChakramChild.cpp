/*
 * Moves one blade through three phases in a single routine: out until the distance is used up, a
 * pause, then back to the player. Alongside it the trigger passes on only colliders not yet in
 * `_listCollider`, which is emptied at the turn and at each throw. FireRelic also raises `life_`,
 * which ends a throw still under way.
 */
#include "abilities/Relic_ChakramChild.hpp"

#include <algorithm>

#include "abilities/RelicSupport.hpp"
#include "battle/CollisionManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"

namespace qm {

void Relic_ChakramChild::FireRelic(Player* player) {
    if (!_myTransform) _myTransform = gameObject();
    _listCollider.clear();
    _transPlayer = relic::AimObject(player);
    if (_goFireEffect) {
        _goFireEffect->SetActive(false);
        _goFireEffect->SetActive(true);
    }
    relic::Run(IEThrow(++life_), gameObject());
}

platform::Routine Relic_ChakramChild::IEThrow(int life) {
    platform::Ref<Relic_ChakramChild> self(this);
    const float speed = relic::V(*this, 4);
    float pause = relic::V(*this, 5);
    float distance = relic::V(*this, 3);
    const float returnTime = relic::V(*this, 6);
    const platform::Vector3 direction = transform()->forward();
    bool returning = false;
    float blend = 0;
    float elapsed = 0;
    while (self && life_ == life) {
        const float dt = relic::Dt(*this);
        if (distance > 0) {
            distance -= speed * dt;
            transform()->SetPosition(transform()->position() + direction * (speed * dt));
        } else if (!returning) {
            pause -= dt;
            if (pause <= 0) {
                returning = true;
                // Enemies inside are met anew on the way back.
                if (_col) {
                    // Switching the collider off and on makes present overlaps count as new
                    // entries, which the cleared list then lets through.
                    _col->SetEnabled(false);
                    _col->SetEnabled(true);
                }
                _listCollider.clear();
            }
        } else {
            elapsed += dt;
            // The lerp starts from the current place, so each step closes a growing share of what
            // is left: with a return time of 0.5 s and steps of 0.1 s, the gap to a standing
            // player falls to 80%, 48%, then 19%.
            blend += returnTime > 0 ? dt / returnTime : 1.0f;
            if (world().time().timeScale > 0 && _transPlayer)
                transform()->SetPosition(
                    platform::math::Lerp(transform()->position(), _transPlayer->transform()->position(), std::min(blend, 1.0f)));
            // The return ends by time, not by arrival; once blend reaches 1 the blade stays on the
            // player until then.
            if (elapsed > 1.0f) {
                gameObject()->SetActive(false);
                co_return;
            }
        }
        co_yield nullptr;
    }
}

void Relic_ChakramChild::OnTriggerEnter(platform::Collider* other) {
    if (!other || !other->CompareTag("Enemy")) return;
    for (const auto& c : _listCollider)
        if (c.get() == other) return;
    _listCollider.emplace_back(other);
    if (CollisionManager* rules = CollisionManager::_this.get()) rules->CollisionRelicToEnemy(this, other, true);
}

}  // namespace qm
