/*
 * Picks a random enemy in range, puts the strike where that enemy stands and opens the hit volume
 * for a single frame on a signal from the animation. FireRelic only prepares: it closes the
 * collider, hooks EnableCol to the animation and sets the end timer. The damage comes later
 * through OnTriggerEnter, so it reaches whoever is inside then, which need not be the chosen
 * enemy.
 */
#include "abilities/Relic_Judgement.hpp"

#include <fmt/format.h>

#include "abilities/RelicSupport.hpp"
#include "battle/CollisionManager.hpp"
#include "battle/Player.hpp"
#include "enemies/Enemy.hpp"
#include "enemies/EnemyManager.hpp"
#include "foundation/ui/AnimationFunction.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/Collider.hpp"

namespace qm {

Relic_Judgement::Relic_Judgement() {
    RegisterMethod("EnableCol", &Relic_Judgement::EnableCol);
    RegisterMethod("DisableObj", &Relic_Judgement::DisableObj);
}

void Relic_Judgement::FireRelic(Player* player) {
    if (_col) _col->SetEnabled(false);
    platform::Ref<Relic_Judgement> self(this);
    // The action is stored outside this object, so it holds a reference that it checks before the
    // call.
    if (_animFunc) _animFunc->SetAction({[self] {
        if (self) self->EnableCol();
    }});
    EnemyManager* enemies = EnemyManager::_this.get();
    Enemy* target = enemies && player ? enemies->GetEnemy_RandomTarget(player->transform()->position(), nullptr,
                                                                       relic::V(*this, 2))
                                      : nullptr;
    // A missing enemy manager, a null player and an empty range all end here, and the object turns
    // off at once.
    if (!target) {
        gameObject()->SetActive(false);
        return;
    }
    transform()->SetPosition(target->transform()->position());
    const float scale = relic::R(*this, 1);
    transform()->SetLocalScale({scale, scale, scale});
    relic::Trace(*this, fmt::format("relic: judgement falls on enemy {} for {}", target->_iEnemyNo, GetAt()));
    Invoke("DisableObj", 2);
}

void Relic_Judgement::EnableCol() { relic::Run(IEDisableCol(++life_), gameObject()); }

// The collider opens before the yield and closes on the next resume. A repeated EnableCol raises
// life_, so an older routine leaves the closing to the newer one. The self check comes first
// because the other tests read members.
platform::Routine Relic_Judgement::IEDisableCol(int life) {
    platform::Ref<Relic_Judgement> self(this);
    if (_col) _col->SetEnabled(true);
    co_yield nullptr;
    if (self && life_ == life && _col) _col->SetEnabled(false);
}

void Relic_Judgement::DisableObj() { gameObject()->SetActive(false); }

void Relic_Judgement::OnTriggerEnter(platform::Collider* other) {
    if (!other || !other->CompareTag("Enemy")) return;
    if (CollisionManager* rules = CollisionManager::_this.get()) rules->CollisionRelicToEnemy(this, other, true);
}

}  // namespace qm
