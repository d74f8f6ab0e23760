#pragma once
// Skill_Range: the aim marker drawn on the floor while the skill is aimed. A line follows the
// skill-aim stick (keys A and D on keyboard control), a circle follows the pointed floor point
// (keys W, A, S, D). Its routines run on the game's scheduler with the marker as owner, so they
// move while battle time is paused and end when the marker is hidden.
#include "abilities/SkillEnums.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace platform {
class Image;
}

namespace qm {

class Skill_Range : public platform::Component {
  public:
    platform::Ref<platform::Image> _imgRange;  // the circle image
    platform::Ref<platform::Image> _imgLine;   // the line image; its local scale is width and length
    SkillFireType _eRangeType = SkillFireType::IMMEDIATELY;

    SkillFireType RangeType() const { return _eRangeType; }
    void RangeType(SkillFireType type) { _eRangeType = type; }

    void SetLine(const platform::Vector3& pos, float fWidth, float fHeight);
    void SetCircle(const platform::Vector3& pos, float fRange, bool bFollowMousePoint);
    void SetFixedRect(const platform::Vector3& pos, float fWidth, float fHeight);
    void SetPosition(const platform::Vector3& pos);
    void SetTransform();
    platform::Vector3 GetRangeDir() const;
    platform::Vector3 GetRangePos() const;
    platform::Vector3 GetRangeLineFinishPos() const;

    static platform::Routine IEDrawLineRange(platform::Ref<Skill_Range> self);
    static platform::Routine IEDrawLineRange_PC(platform::Ref<Skill_Range> self);
    static platform::Routine IEDrawCircleRange(platform::Ref<Skill_Range> self);
    static platform::Routine IEDrawCircleRange_PC(platform::Ref<Skill_Range> self);

  private:
    platform::Ref<platform::GameObject> transform_;
    void Start(platform::Routine routine);
    static bool ControlByMouse();
};

}  // namespace qm
