/*
 * Measures how far the player has moved and lays patches from its own pool. FireRelic starts
 * IEDistance, which asks FindFire for a patch at each drop; FindFire reuses a switched-off one or
 * has CreateClone add another. Patches switch themselves off, and that alone makes them free
 * again.
 */
#include "abilities/Relic_Fire_Walk.hpp"

#include <fmt/format.h>

#include "abilities/RelicSupport.hpp"
#include "abilities/Relic_Fire_Walk_Child.hpp"
#include "battle/Player.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"

namespace qm {

void Relic_Fire_Walk::FireRelic(Player* player) {
    // A further copy restarts the one trail rather than adding a second one beside it.
    relic::Run(IEDistance(platform::Ref<Player>(player), ++life_), gameObject());
}

platform::Routine Relic_Fire_Walk::IEDistance(platform::Ref<Player> player, int life) {
    platform::Ref<Relic_Fire_Walk> self(this);
    if (!player) co_return;
    platform::Vector3 last = player->transform()->position();
    const float step = relic::R(*this, 2);
    co_yield nullptr;
    while (self && life_ == life && player) {
        const platform::Vector3 here = player->transform()->position();
        if (_bStop) {
            // The mark moves along while stopped, so ground covered between rooms causes no drop
            // on resuming.
            last = here;
        } else if (platform::math::Distance(last, here) > step) {
            // The distance is a straight line from the last drop. With a step of 1 and moves of
            // 0.4 the third move reaches 1.2 and drops; counting restarts there, and the extra 0.2
            // is not carried over.
            last = here;
            if (Relic* patch = FindFire()) {
                patch->gameObject()->SetActive(true);
                // Attack and data go in before FireRelic, which reads the patch's values as it
                // starts. The cast cuts the fraction off: 0.5 times 25 gives 12.
                patch->SetAttackDmg(static_cast<int32_t>(relic::R(*this, 0) * static_cast<float>(relic::RelicAttack())));
                patch->ChangeData(GetData());
                patch->FireRelic(last);
                relic::Trace(*this, fmt::format("relic: flame boots leave a patch ({})", patch->GetAt()));
            }
        }
        co_yield nullptr;
    }
}

Relic* Relic_Fire_Walk::FindFire() {
    for (auto& r : _listFireClone)
        if (r && !r->gameObject()->activeInHierarchy()) return r.get();
    return CreateClone();
}

Relic* Relic_Fire_Walk::CreateClone() {
    platform::GameObject* go = world().HasTemplate(_relicFire) ? world().Instantiate(_relicFire, transform()) : nullptr;
    Relic* patch = go ? go->GetComponent<Relic>() : nullptr;
    if (!patch) {
        if (!go) go = world().CreateObject("FirePatch", transform());
        patch = go->AddComponent<Relic_Fire_Walk_Child>();
    }
    patch->_eTemper = _eTemper;
    go->SetActive(false);
    _listFireClone.emplace_back(patch);
    return patch;
}

}  // namespace qm
