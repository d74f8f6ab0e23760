#pragma once
// Skill: the base of every skill object, the thing a cast of the character's skill puts into
// the room. The controller pools these objects and calls the one cast form a kind overrides
// for its skill number; damage reaches enemies only through CollisionManager's skill hit
// (one enemy by its collider) and area hit (every enemy overlapping a ground circle).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "enemies/EnemySpecialStateData.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace platform {
class Transform;
}

namespace qm {

class Player;

// The marker shape of a skill template: SECTOR and CIRCLE aim with the circle marker,
// RECTANGLE with the line marker.
enum class SkillRangeType : int32_t { SECTOR = 0, CIRCLE = 1, RECTANGLE = 2 };

// Actions a cast hands to its kind (the dash calls them when it ends; most kinds ignore them).
using SkillActions = std::vector<std::function<void()>>;

class Skill : public platform::Component {
  public:
    // ---- editor data of the template
    std::string _strSkillNo;
    SkillRangeType _eRangeType = SkillRangeType::CIRCLE;
    platform::Vector2 _vec2RangeLine{1, 1};  // x width or diameter, y length or reach
    std::vector<EnemySpecialStateData> _listEnemySpecialState;
    float _fSkillSpeed = 0;
    float _fSkillHeight = 0;
    float _fSkillDurationTime = 0;
    // The template the controller makes pooled copies from (the engine builds objects by name).
    std::string _strTemplate;

    // ---- runtime
    platform::Ref<Player> _player;  // set by the controller for "10" only
    int32_t _iAt = 0;

    Skill();
    void OnDestroy() override { CancelInvoke(); }

    virtual void Stop() {}
    virtual void FireSkill(platform::Transform* /*trans*/, int32_t /*iAt*/, const SkillActions& /*actions*/) {
    }
    virtual void FireSkill(platform::Transform* /*trans*/, const platform::Vector3& /*dir*/, int32_t /*iAt*/,
                           const SkillActions& /*actions*/) {}
    virtual void FireSkill(const platform::Vector3& /*pos*/, int32_t /*iAt*/,
                           const SkillActions& /*actions*/) {}
    virtual void FireSkill(const platform::Vector3& /*pos*/, const platform::Vector3& /*dirOrPoint*/,
                           int32_t /*iAt*/, const SkillActions& /*actions*/) {}

    // Straight flight (an engine routine of the object; no kind starts it).
    static platform::Routine IEStraight(platform::Ref<Skill> self, platform::Vector3 dir, float fSpeed,
                                        float fStopDis);
    // Quadratic curve from start through the control point to the target over fFlyingTime
    // scaled seconds; calls each action at the end. Stepped by the game's scheduler.
    static platform::Routine IEBezier(platform::Ref<Skill> self, platform::Vector3 start,
                                      platform::Vector3 target, platform::Vector3 centre, float fDistance,
                                      float fFlyingTime, SkillActions actions);

    void SetPlayer(Player* player);
    int32_t GetAttack() const { return _iAt; }
    void PlaySound(const std::string& name) const;
    // The skill hit on the enemy owning the collider, and the area hit around a ground circle.
    void HitCollider(platform::Collider* col);
    void HitArea(const platform::Vector3& centre, float fRadius);
    // Registers a routine with the game's scheduler, owned by this object.
    void StartOnScheduler(platform::Routine routine);
    virtual void DisableObj();
};

}  // namespace qm
