/*
 * Puts the recorded local position back, then moves the object to the point GameManager finds for
 * it; (-1, -1, -1) marks a position still to be recorded.
 */
#include "battle/FindPositionUseNavAgent.hpp"

#include "battle/GameManager.hpp"
#include "platform/core/Transform.hpp"

namespace qm {

void FindPositionUseNavAgent::OnEnable() {
    GameManager* gm = GameManager::_this.get();
    if (!gm) return;
    if (_vec3OriLocalPos == platform::Vector3(-1, -1, -1)) _vec3OriLocalPos = transform()->localPosition();
    transform()->SetLocalPosition(_vec3OriLocalPos);
    transform()->SetPosition(gm->FindEnablePosition(transform()->position()));
}

}  // namespace qm
