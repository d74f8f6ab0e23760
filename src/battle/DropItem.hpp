#pragma once
// DropItem: a pooled drop (gold, heal, equipment, material). It jumps out of the enemy in an
// arc, then flies into the player's targeting point where it is credited; equipment and
// ordinary materials wait on the floor until the room is cleared.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/core/Poolable.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Ref.hpp"
#include "platform/core/Routine.hpp"
#include "platform/ui/Sprite.hpp"

namespace platform {
class Collider;
}

namespace qm {

class DropItem : public Poolable {
public:
    static constexpr float kArcTime = 0.6f;
    static constexpr float kFlySpeed = 50.0f;
    static constexpr float kFlyFallbackTime = 3.0f;

    platform::SpritePtr _imgIcon;
    platform::Ref<platform::Collider> _col;
    std::vector<platform::Ref<platform::GameObject>> _goTier;  // one frame per equipment class
    int32_t _iType = 0;
    int32_t _iAmount = 0;
    std::string _strNo;
    bool _bOverlabCheck = false;
    std::function<void(DropItem*)> _actionRemoveSelf;
    bool _bUse = false;

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(platform::Collider* other) override;

    // Gold and heal drops.
    void SetDropItem(int32_t iType, int32_t iAmount, const platform::Vector3& vec3StartPos,
                     platform::Transform* transTarget, std::function<void(DropItem*)> actionRemoveSelf);
    // Equipment and material drops.
    void SetDropItem(int32_t iType, const std::string& strNo, int32_t iAmount, const platform::Vector3& vec3StartPos,
                     platform::Transform* transTarget, std::function<void(DropItem*)> actionRemoveSelf);
    // The end of the arc: equipment and ordinary materials wait for the room's clear.
    void AbsorbToPlayer(platform::Transform* transTarget);

private:
    void StartArc(const platform::Vector3& start, platform::Transform* transTarget);
    // Credits the drop, leaves the pending list and goes back to its pool.
    void Collect();
    void StartOnScheduler(platform::Routine routine);
    static platform::Routine IEArc(platform::Ref<DropItem> self, platform::Vector3 start,
                                   platform::Ref<platform::GameObject> target);
    static platform::Routine IEFly(platform::Ref<DropItem> self, platform::Ref<platform::GameObject> target,
                                   bool bDelayed);
};

}  // namespace qm
