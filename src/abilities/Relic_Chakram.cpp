/*
 * Aims a set of blades, releases them together and waits for them to finish. FireRelic moves to
 * the player and turns, then starts each blade; from there the blades fly on their own, and
 * IEEndCheck polls whether one is still active. Attack value and data are handed down to the
 * blades, so both belong before FireRelic.
 */
#include "abilities/Relic_Chakram.hpp"

#include <fmt/format.h>

#include "abilities/RelicSupport.hpp"
#include "enemies/Enemy.hpp"
#include "enemies/EnemyManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"

namespace qm {

void Relic_Chakram::SetAttackDmg(int32_t iAt) {
    Relic::SetAttackDmg(iAt);
    for (auto& blade : _listChild)
        if (blade) blade->SetAttackDmg(iAt);
}

void Relic_Chakram::ChangeData(RelicDataScriptableObject* data) {
    Relic::ChangeData(data);
    for (auto& blade : _listChild)
        if (blade) blade->ChangeData(data);
}

void Relic_Chakram::FireRelic(Player* player) {
    platform::Transform* aim = relic::Aim(player);
    if (!aim) return;
    transform()->SetPosition(aim->position());
    // With no enemy at all the chakram keeps its last facing.
    if (EnemyManager* enemies = EnemyManager::_this.get())
        if (Enemy* nearest = enemies->GetEnemy_NearestToTarget(aim, 0)) {
            platform::Transform* t = nearest->GetTargetingTrans() ? nearest->GetTargetingTrans() : nearest->transform();
            // The turn comes before the blades start: they are children and take their flight
            // direction from their own forward.
            transform()->SetForward(relic::Flat(t->position() - transform()->position()));
        }
    for (auto& blade : _listChild) {
        if (!blade) continue;
        blade->gameObject()->SetActive(true);
        blade->transform()->SetPosition(transform()->position());
        blade->FireRelic(player);
    }
    relic::Trace(*this, fmt::format("relic: chakram throws {} blades for {}", _listChild.size(), GetAt()));
    // Started last, since a check made before the blades are on would find none active and end the
    // throw.
    StartCoroutine(IEEndCheck());
}

platform::Routine Relic_Chakram::IEEndCheck() {
    while (true) {
        bool out = false;
        // A missing blade counts as finished.
        for (auto& blade : _listChild) out = out || (blade && blade->gameObject()->activeInHierarchy());
        if (!out) {
            gameObject()->SetActive(false);
            co_return;
        }
        co_yield _wait;
    }
}

void Relic_Chakram::Stop() { gameObject()->SetActive(false); }

}  // namespace qm
