/*
 * Damages enemy colliders on a timer while they stay in a zone's list. ShouldStart tells whether a
 * contact needs a new Tick, Tick adds the collider to the list itself, and OnExit takes it out. No
 * routine is cancelled from outside: it looks for its collider at each step and ends when the
 * entry is gone.
 */
#include "abilities/RelicZoneTicks.hpp"

#include <algorithm>

#include "abilities/RelicFieldSupport.hpp"
#include "platform/core/World.hpp"

namespace qm::relic_zone {

bool Contains(const RelicColliderList& list, const platform::Collider* col) {
    return std::any_of(list.begin(), list.end(), [col](const auto& c) { return c.get() == col; });
}

void Remove(RelicColliderList& list, const platform::Collider* col) {
    // Refs whose collider no longer exists are swept out in the same pass.
    std::erase_if(list, [col](const auto& c) { return c.get() == col || !c; });
}

bool ShouldStart(const RelicColliderList& list, const platform::Collider* col) {
    return relic_field::HasTag(col, "Enemy") && !Contains(list, col);
}

void OnExit(RelicColliderList& list, const platform::Collider* col) {
    if (relic_field::HasTag(col, "Enemy")) Remove(list, col);
}

platform::Routine Tick(Relic* zone, RelicColliderList* list, const float* interval, platform::Ref<platform::Collider> col) {
    platform::Ref<Relic> self(zone);
    // A collider that entered twice before its first step is ticked by one routine only.
    if (!col || Contains(*list, col.get())) co_return;
    list->push_back(col);
    float elapsed = *interval;  // the first tick falls in this step
    // The list and interval live in the zone, so self is tested before either is read again after
    // a yield.
    while (self) {
        if (!col || !Contains(*list, col.get())) co_return;
        elapsed += zone->world().time().deltaTime;
        if (elapsed >= *interval) {
            // The overshoot is dropped: with an interval of 0.5 and steps of 0.2, the next tick
            // comes after three steps, at 0.6.
            elapsed = 0;
            if (!col->enabled() || !col->gameObject()->activeInHierarchy()) {
                // With the entry gone, a later contact by this collider can start a new routine.
                Remove(*list, col.get());
                co_return;
            }
            relic_field::RelicHit(zone, col.get());
        }
        co_yield nullptr;
    }
}

}  // namespace qm::relic_zone
