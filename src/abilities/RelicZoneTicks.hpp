#pragma once
// The damage tick of the relic zones: an enemy collider that enters the zone is ticked at once
// and then once per interval while it stays in the zone's list; leaving, a disabled collider or
// a cleared list ends its routine at its next step.
#include <vector>

#include "abilities/Relic.hpp"
#include "platform/core/Routine.hpp"

namespace qm {

using RelicColliderList = std::vector<platform::Ref<platform::Collider>>;

namespace relic_zone {

bool Contains(const RelicColliderList& list, const platform::Collider* col);
void Remove(RelicColliderList& list, const platform::Collider* col);

// Contact start: true when the collider is an enemy's that the zone does not tick yet.
bool ShouldStart(const RelicColliderList& list, const platform::Collider* col);
// Contact end: an enemy collider leaves the list.
void OnExit(RelicColliderList& list, const platform::Collider* col);

// The tick routine of one collider; `list` and `interval` are fields of `zone`.
platform::Routine Tick(Relic* zone, RelicColliderList* list, const float* interval, platform::Ref<platform::Collider> col);

}  // namespace relic_zone
}  // namespace qm
