#pragma once
// JoyStickMovement: the battle's on-screen stick. Pointer down, drag and up of a full-screen
// touch area become a move direction; the stick's base and knob follow the style; a double
// tap followed by a drag aims the character skill with a second stick. Positions are screen
// pixels (the stick lives on a screen canvas).
#include "platform/core/Component.hpp"
#include "platform/ui/PointerEventData.hpp"

namespace qm {

class Player;

class JoyStickMovement : public platform::Component {
  public:
    enum class JoyStickStyle : int32_t { Floating = 0, Fixed = 1, Dynamic = 2, Fixed_Floating = 3 };

    static inline platform::Ref<JoyStickMovement> _this;
    static constexpr float kDoubleTapWindow = 0.5f;
    static constexpr int kMaxFingers = 10;

    // ---- set in the scene
    platform::Ref<platform::GameObject> _goJoyStickBg;
    platform::Ref<platform::GameObject> _goJoyStick;
    platform::Ref<platform::GameObject> _goJoyStickBg_Skill;
    platform::Ref<platform::GameObject> _goJoyStick_Skill;
    platform::Ref<platform::GameObject> _goEventSystem;  // not used

    // ---- runtime
    platform::Vector3 _vec3Joy{0, 0, 0};
    platform::Vector3 _vec3Joy_Skill{0, 0, 1};
    JoyStickStyle _eJoyStickStyle = JoyStickStyle::Fixed_Floating;
    platform::Vector3 _vec3TouchPos{0, 0, 0};
    platform::Vector3 _vec3FixedJoyStickPos{0, 0, 0};
    platform::Ref<Player> _scrPlayer;
    float _fStickRadius = 0;
    float _fStickRadius_Skill = 0;
    bool _bTouch = false;
    bool _bStop = false;
    int32_t _iPointDownCount = 0;
    bool _bDrag = false;
    float _fPointDownTime = 0;

    void Awake() override { _this = this; }
    void Update() override;
    void OnDestroy() override;

    void Init();
    void Init(JoyStickStyle eJoyStickStyle);
    void PointDown();
    void Drag(platform::PointerEventData& baseEventData);
    void Drop();
    void StopTouch(bool bTouch);
    void ResetJoyStick();
    void RestartJoyStick();
    void RePosJoyStick();
    void StartDropAction();
    void EnableSkillJoyStick();
    void DisableSkillJoyStick();
    platform::Vector3 GetJoyStickDir_Skill() const { return _vec3Joy_Skill; }
    void SetJoyStickDir_Skill(const platform::Vector3& v) { _vec3Joy_Skill = v; }
    platform::Vector3 GetJoyStickDir() const { return {_vec3Joy.x, 0, _vec3Joy.y}; }
    void SetJoyStickPos(const platform::Vector3& vec3Pos);
    bool IsJoyStick() const { return _bTouch; }
    bool IsDrag() const { return _bDrag; }
    bool IsDoubleClick() const { return _iPointDownCount == 3; }
    bool IsMultiClick() const;
    void BlockSkill() { _iPointDownCount = 2; }

  private:
    bool StageStarted() const;
    bool SkillAimPossible() const;
    void ShowStick(bool bShow);
    void PlaceStick(const platform::Vector3& pos);
    void DragStyle(const platform::Vector3& p);
    void Drag_Fixed_Floating_Skill(const platform::Vector3& p);
    void DropStyle(JoyStickStyle style);
};

}  // namespace qm
