/*
 * Turns presses and drags into a unit move direction, or into a skill aim after a double tap.
 * PointDown stores the touch point and advances the tap count, Drag measures from that point, and
 * Drop clears the direction. The tap count is a small state machine: 0 is idle, 1 is one tap
 * waiting for a second, 2 swallows the next press and 3 is a double tap. Init() has to run first,
 * because it sets the radii and the resting position, and the pointer handlers do not move the
 * stick until the stage has started.
 */
#include "battle/JoyStickMovement.hpp"

#include <algorithm>

#include "abilities/SkillManager.hpp"
#include "battle/Player.hpp"
#include "battle/PlayerManager.hpp"
#include "battle/StageManager.hpp"
#include "platform/core/World.hpp"
#include "platform/render/Screen.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/InputQueue.hpp"
#include "platform/ui/RectTransform.hpp"
#include "progress/ServerDataManager.hpp"

namespace qm {

using platform::Vector3;

namespace {

// A missing object or RectTransform gives height 0, hence radius 0, and the knob then stays on its
// centre.
float HeightOf(platform::GameObject* go) {
    if (!go) return 0;
    auto* rect = go->GetComponent<platform::RectTransform>();
    return rect ? rect->size().y : 0;
}

void SetActive(platform::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

Vector3 PositionOf(platform::GameObject* go) {
    return go ? go->transform()->position() : Vector3{0, 0, 0};
}

void SetPositionOf(platform::GameObject* go, const Vector3& p) {
    if (go) go->transform()->SetPosition(p);
}

}  // namespace

void JoyStickMovement::OnDestroy() {
    CancelInvoke();
    // Cleared only when it still names this object, so an instance that has registered itself
    // since then stays reachable.
    if (_this.get() == this) _this.reset();
}

// [SECTION] set-up and control

void JoyStickMovement::Init() {
    _bTouch = false;
    _eJoyStickStyle = JoyStickStyle::Fixed_Floating;
    if (PlayerManager* manager = PlayerManager::_this.get()) _scrPlayer = manager->GetPlayer();
    // A base 200 pixels high gives a radius of 100, the furthest the knob moves from its centre in
    // most styles.
    _fStickRadius = 0.5f * HeightOf(_goJoyStickBg.get());
    int32_t resolution = 0;
    if (ServerDataManager* store = ServerDataManager::_this.get(); store && store->_saveLocalData_Settings)
        resolution = store->_saveLocalData_Settings->_iOption_Resolution;
    _fStickRadius_Skill = HeightOf(_goJoyStickBg_Skill.get()) * (resolution != 0 ? 1.0f : 0.5f);
    const auto& screen = world().Get<platform::Screen>();
    // Half the width and an eighth of the height: a 1080 x 1920 screen gives (540, 240).
    _vec3FixedJoyStickPos = {static_cast<float>(screen.width() / 2), static_cast<float>(screen.height() / 8),
                             0};
    // Comes last because it places the stick at the resting position computed just above.
    Init(JoyStickStyle::Fixed_Floating);
}

// Changes the style without touching the radii or the resting position, so it can be called again
// at run time. Fixed and Fixed_Floating show the stick at rest; Floating and Dynamic keep it
// hidden until a press.
void JoyStickMovement::Init(JoyStickStyle eJoyStickStyle) {
    _eJoyStickStyle = eJoyStickStyle;
    SetActive(_goJoyStickBg_Skill.get(), false);
    SetActive(_goJoyStick_Skill.get(), false);
    _vec3Joy_Skill = {0, 0, 1};
    if (eJoyStickStyle == JoyStickStyle::Fixed || eJoyStickStyle == JoyStickStyle::Fixed_Floating) {
        PlaceStick(_vec3FixedJoyStickPos);
        ShowStick(true);
    } else {
        ShowStick(false);
    }
}

// True blocks the stick and false frees it. Freeing sets the tap count to 2, so the next press
// only brings it back to 0 and cannot become the first half of a double tap. That press can still
// move the stick.
void JoyStickMovement::StopTouch(bool bTouch) {
    _bStop = bTouch;
    if (!bTouch) _iPointDownCount = 2;
}

void JoyStickMovement::ResetJoyStick() {
    _vec3Joy = {0, 0, 0};
    ShowStick(false);
}

void JoyStickMovement::RestartJoyStick() {
    _vec3Joy = {0, 0, 0};
    ShowStick(true);
}

void JoyStickMovement::RePosJoyStick() {
    PlaceStick(_vec3FixedJoyStickPos);
}

// vec3Pos is an offset from the base. The knob takes it at full length, without the radius limit,
// while the direction is cut to unit length.
void JoyStickMovement::SetJoyStickPos(const Vector3& vec3Pos) {
    const Vector3 base = PositionOf(_goJoyStickBg.get());
    SetPositionOf(_goJoyStick.get(), base + vec3Pos);
    _vec3Joy = platform::math::Normalized(vec3Pos);
}

// A finger lifting in this frame still counts in this frame, so releasing the second finger
// does not read as a single-finger release.
bool JoyStickMovement::IsMultiClick() const {
    int fingers = platform::Input::touchCount();
    // A touch count of 1 plus one pointer that went up makes 2 and reads as multi-touch. Without
    // an EventSystem only the touch count decides.
    if (auto* events = world().FindModule<platform::EventSystem>())
        for (int id = 0; id < kMaxFingers; ++id) fingers += events->PointerWentUp(id) ? 1 : 0;
    return fingers > 1;
}

bool JoyStickMovement::StageStarted() const {
    StageManager* stages = StageManager::_this.get();
    return stages && stages->_bStageStart;
}

// A missing player or skill manager counts as impossible, and Drag then moves the character even
// after a double tap.
bool JoyStickMovement::SkillAimPossible() const {
    PlayerManager* manager = PlayerManager::_this.get();
    SkillManager* skill = manager ? manager->GetSkillManager() : nullptr;
    return skill && skill->_eSkillState != SkillState::IMPOSSIBLE;
}

void JoyStickMovement::ShowStick(bool bShow) {
    SetActive(_goJoyStickBg.get(), bShow);
    SetActive(_goJoyStick.get(), bShow);
}

void JoyStickMovement::PlaceStick(const Vector3& pos) {
    SetPositionOf(_goJoyStickBg.get(), pos);
    SetPositionOf(_goJoyStick.get(), pos);
}

// [SECTION] double-tap window

void JoyStickMovement::Update() {
    // Runs only while a window is open. A lone tap is forgotten when the 0.5 s are over; the other
    // counts are left as they are.
    if (_fPointDownTime > 0 && _fPointDownTime <= kDoubleTapWindow) {
        _fPointDownTime -= platform::Time::deltaTime();
        if (_fPointDownTime <= 0 && _iPointDownCount == 1) _iPointDownCount = 0;
    }
}

// [SECTION] pointer handlers

void JoyStickMovement::PointDown() {
    if (IsMultiClick() || _bStop || !StageStarted()) return;
    _bTouch = true;
    // The first press goes from 0 to 1 and opens the window, and a second press inside it goes to
    // 3. Drop leaves a 1 alone, so the finger may lift between the two taps, but it resets a 2 or
    // 3.
    switch (_iPointDownCount) {
        case 0:
            _iPointDownCount = 1;
            _fPointDownTime = kDoubleTapWindow;
            break;
        case 1:
            _iPointDownCount = 3;
            _fPointDownTime = 0;
            break;
        case 2:
            _iPointDownCount = 0;
            break;
        default:
            break;
    }
    const Vector3 pointer = platform::Input::mousePosition();
    switch (_eJoyStickStyle) {
        case JoyStickStyle::Floating:
        case JoyStickStyle::Dynamic:
            ShowStick(true);
            PlaceStick(pointer);
            break;
        case JoyStickStyle::Fixed:
            PlaceStick(_vec3FixedJoyStickPos);
            break;
        case JoyStickStyle::Fixed_Floating:
            PlaceStick(pointer);
            break;
    }
    // Stored in every style, Fixed included: the drag is measured from where the finger landed,
    // not from the stick's base.
    _vec3TouchPos = pointer;
}

void JoyStickMovement::Drag(platform::PointerEventData& baseEventData) {
    if (IsMultiClick() || !_bTouch || _bStop || !StageStarted()) return;
    const Vector3 p{baseEventData.position.x, baseEventData.position.y, 0};
    if (_iPointDownCount == 3 && SkillAimPossible()) {
        Drag_Fixed_Floating_Skill(p);
        return;
    }
    // A drag that moves the character cancels the tap, so a quick press right after it starts
    // counting from 0.
    _iPointDownCount = 0;
    _bDrag = true;
    DragStyle(p);
}

void JoyStickMovement::DragStyle(const Vector3& p) {
    platform::GameObject* bg = _goJoyStickBg.get();
    // The base is hidden while the skill is aimed, and this check keeps such drags from setting a
    // move direction.
    if (!StageStarted() || !bg || !bg->activeSelf()) return;
    const Vector3 offset = p - _vec3TouchPos;
    // The direction has unit length however far the finger is; the distance only moves the knob.
    // With radius 100, an offset of (120, 160) has length 200, gives (0.6, 0.8) and puts the knob
    // at (60, 80) from its centre.
    _vec3Joy = platform::math::Normalized(offset);
    const float d = platform::math::Magnitude(offset);
    const float r = _fStickRadius;
    switch (_eJoyStickStyle) {
        case JoyStickStyle::Floating:
            SetPositionOf(_goJoyStick.get(), _vec3TouchPos + _vec3Joy * std::min(d, r));
            break;
        case JoyStickStyle::Fixed_Floating:
            SetPositionOf(_goJoyStick.get(), _vec3TouchPos + _vec3Joy * std::min(d, r));
            SetPositionOf(bg, _vec3TouchPos);
            break;
        case JoyStickStyle::Fixed:
            SetPositionOf(_goJoyStick.get(), _vec3FixedJoyStickPos + _vec3Joy * std::min(d, r));
            break;
        case JoyStickStyle::Dynamic:
            if (d < r) {
                SetPositionOf(_goJoyStick.get(), _vec3TouchPos + _vec3Joy * d);
            } else {
                // Past the radius the knob stays under the finger and the base trails behind it:
                // with radius 100, a base at (0, 0) and a finger at (300, 0), the base moves to
                // (200, 0).
                SetPositionOf(_goJoyStick.get(), p);
                SetPositionOf(bg, p - platform::math::Normalized(p - PositionOf(bg)) * r);
            }
            break;
    }
}

void JoyStickMovement::Drag_Fixed_Floating_Skill(const Vector3& p) {
    if (!StageStarted()) return;
    _vec3Joy_Skill = platform::math::Normalized(p - _vec3TouchPos);
    // The aim knob sits at the full radius whatever the finger's distance, since only the
    // direction counts.
    SetPositionOf(_goJoyStick_Skill.get(), _vec3TouchPos + _vec3Joy_Skill * _fStickRadius_Skill);
}

void JoyStickMovement::Drop() {
    if (IsMultiClick()) return;
    // Done before the stop and stage checks, so a double tap or a block ends with the finger even
    // while the stick is stopped.
    if (_iPointDownCount > 1) _iPointDownCount = 0;
    if (_bStop || !StageStarted()) return;
    _bDrag = _bTouch = false;
    DropStyle(_eJoyStickStyle);
    if (Player* player = _scrPlayer.get()) player->SetState(PlayerState::IDLE);
}

void JoyStickMovement::StartDropAction() {
    // Floating is handled as Fixed_Floating here, which moves the stick to its resting place
    // instead of hiding it.
    DropStyle(_eJoyStickStyle == JoyStickStyle::Floating ? JoyStickStyle::Fixed_Floating : _eJoyStickStyle);
}

void JoyStickMovement::DropStyle(JoyStickStyle style) {
    if (!StageStarted()) return;
    _vec3Joy = {0, 0, 0};
    switch (style) {
        case JoyStickStyle::Floating:
        case JoyStickStyle::Dynamic:
            ShowStick(false);
            break;
        case JoyStickStyle::Fixed:
        case JoyStickStyle::Fixed_Floating:
            PlaceStick(_vec3FixedJoyStickPos);
            break;
    }
}

// [SECTION] skill aiming

void JoyStickMovement::EnableSkillJoyStick() {
    const auto& screen = world().Get<platform::Screen>();
    const float r = _fStickRadius_Skill;
    // Puts the base one radius behind the pointer, so the knob lands under the finger unless the
    // clamp moves the base.
    Vector3 base = platform::Input::mousePosition() - _vec3Joy_Skill * r;
    // Keeps the whole ring on screen: with radius 100, x = 50 becomes 100. The inner max keeps the
    // upper bound from falling below the lower one on a narrow screen, which std::clamp does not
    // allow.
    base.x = std::clamp(base.x, r, std::max(r, static_cast<float>(screen.width()) - r));
    base.y = std::clamp(base.y, r, std::max(r, static_cast<float>(screen.height()) - r));
    base.z = 0;  // screen points: the resting aim direction's z must not lift the base off the screen
    SetPositionOf(_goJoyStickBg_Skill.get(), base);
    SetPositionOf(_goJoyStick_Skill.get(), base + _vec3Joy_Skill * r);
    // Aim drags are measured from the base's centre from now on, not from the point first touched.
    _vec3TouchPos = base;
    SetActive(_goJoyStickBg_Skill.get(), true);
    SetActive(_goJoyStick_Skill.get(), true);
    // Clears the move direction and hides the move stick, so the character does not keep walking
    // during the aim.
    ResetJoyStick();
}

void JoyStickMovement::DisableSkillJoyStick() {
    _vec3Joy_Skill = {0, 0, 1};
    SetActive(_goJoyStickBg_Skill.get(), false);
    SetActive(_goJoyStick_Skill.get(), false);
    RestartJoyStick();
}

}  // namespace qm
