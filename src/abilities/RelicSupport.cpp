/*
 * Small helpers that relic effects call for time, scheduling, sound, aiming and damage. Where a
 * manager or player is absent they do nothing or give back null or 0, so callers have just the
 * returned pointers to test.
 */
#include "abilities/RelicSupport.hpp"

#include <cmath>

#include "abilities/RelicManager.hpp"
#include "battle/Player.hpp"
#include "battle/PlayerManager.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"

namespace qm::relic {

float Dt(const platform::Component& c) { return c.world().time().deltaTime; }

void Run(platform::Routine routine, platform::GameObject* owner) {
    // With no scheduler the routine is dropped here.
    if (CoroutineManager* m = CoroutineManager::_this.get()) m->StartUpdateCoroutine(std::move(routine), owner);
}

void Sound(const char* name) {
    if (AudioManager* a = AudioManager::_this.get()) a->PlaySFX(name);
}

Player* CurrentPlayer() {
    // The relic manager's player comes first; the player manager is asked when that one is
    // missing.
    if (RelicManager* m = RelicManager::_this.get())
        if (Player* p = m->_player.get()) return p;
    return PlayerManager::_this ? PlayerManager::_this->GetPlayer() : nullptr;
}

int32_t RelicAttack() {
    Player* p = CurrentPlayer();
    // Damage computed as a share of this value becomes 0 when there is no player.
    return p ? p->GetRelicAttack() : 0;
}

platform::Transform* Aim(Player* player) {
    if (!player) return nullptr;
    platform::Transform* t = player->GetTargetingTrans();
    return t ? t : player->transform();
}

platform::GameObject* AimObject(Player* player) {
    platform::Transform* t = Aim(player);
    return t ? t->gameObject() : nullptr;
}

void Trace(const platform::Component& c, std::string line) { battle::Trace(c.world(), std::move(line)); }

platform::Vector3 Flat(const platform::Vector3& v) {
    const float len = std::hypot(v.x, v.z);
    // (3, 5, 4) has ground length 5 and gives (0.6, 0, 0.8). A vertical (0, 2, 0) would divide by
    // 0, so it gives the forward direction.
    return len > 0 ? platform::Vector3{v.x / len, 0, v.z / len} : platform::Vector3{0, 0, 1};
}

}  // namespace qm::relic
