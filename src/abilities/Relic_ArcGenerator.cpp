/*
 * Moves a damage aura with the player and deals timed hits to the enemies in its trigger.
 * FireRelic sizes and places it and starts the follow routine, while a trigger entry lists the
 * collider and starts a tick routine for it. Membership in _listColEnemy decides how long a tick
 * routine lives; the follow routine goes by life_ instead.
 */
#include "abilities/Relic_ArcGenerator.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "abilities/RelicSupport.hpp"
#include "battle/CollisionManager.hpp"
#include "battle/Player.hpp"
#include "enemies/Enemy_TargetColision.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/Collider.hpp"

namespace qm {

void Relic_ArcGenerator::FireRelic(Player* player) {
    _player = player;
    if (_goModel) _goModel->SetActive(true);
    _fInterval = relic::R(*this, 2);
    const float size = relic::R(*this, 1);
    transform()->SetLocalScale({size, size, size});
    if (player) transform()->SetPosition(player->transform()->position());
    // The raised life_ ends the follow routine of an earlier firing, so repeated firings do not
    // stack up.
    relic::Run(IEFollow(++life_), gameObject());
}

platform::Routine Relic_ArcGenerator::IEFollow(int life) {
    platform::Ref<Relic_ArcGenerator> self(this);
    while (self && life_ == life) {
        if (Player* p = _player.get()) transform()->SetPosition(p->transform()->position());
        co_yield nullptr;
    }
}

bool Relic_ArcGenerator::Inside(const platform::Collider* col) const {
    return std::any_of(_listColEnemy.begin(), _listColEnemy.end(), [&](const auto& c) { return c.get() == col; });
}

void Relic_ArcGenerator::Forget(const platform::Collider* col) {
    // Refs to colliders that no longer exist go out along with the one asked for.
    std::erase_if(_listColEnemy, [&](const auto& c) { return !c || c.get() == col; });
}

void Relic_ArcGenerator::OnTriggerEnter(platform::Collider* other) {
    // Only an enemy's hit collider can take a zap: its body colliders get no schedule.
    if (!other || !other->CompareTag("Enemy") || !other->GetComponent<Enemy_TargetColision>() || Inside(other)) return;
    // The entry has to be in place before the routine's first step, which would otherwise not find
    // the collider and end.
    _listColEnemy.emplace_back(other);
    relic::Run(IETick(platform::Ref<platform::Collider>(other)), gameObject());
}

// No tag test is needed, since forgetting a collider that is not listed changes nothing.
void Relic_ArcGenerator::OnTriggerExit(platform::Collider* other) { Forget(other); }

platform::Routine Relic_ArcGenerator::IETick(platform::Ref<platform::Collider> col) {
    platform::Ref<Relic_ArcGenerator> self(this);
    float elapsed = _fInterval;  // the first zap comes at once
    while (self) {
        if (!col || !Inside(col.get())) co_return;
        // With an interval of 1 the count starts at 1, so the first step already passes the test;
        // later zaps count up from 0.
        elapsed += relic::Dt(*this);
        if (elapsed >= _fInterval) {
            elapsed = 0;
            // More copies raise the very next zap.
            _iAt = static_cast<int32_t>(relic::R(*this, 0) * static_cast<float>(relic::RelicAttack()));
            if (!col->enabled() || !col->gameObject()->activeInHierarchy()) {
                // Dropping the entry lets the same collider be scheduled again when it next
                // enters.
                Forget(col.get());
                co_return;
            }
            relic::Trace(*this, fmt::format("relic: arc zaps for {}", _iAt));
            if (CollisionManager* rules = CollisionManager::_this.get())
                rules->CollisionRelicToEnemy(this, col.get(), true);
        }
        co_yield nullptr;
    }
}

void Relic_ArcGenerator::Stop() {
    // Emptying the list is what ends the tick routines: each finds its collider missing at its
    // next step.
    _listColEnemy.clear();
    if (_goModel) _goModel->SetActive(false);
}

void Relic_ArcGenerator::Play() {
    if (_goModel) _goModel->SetActive(true);
}

}  // namespace qm
