// Player: movement every physics step from the joystick (or, in development, the keys).
#include "battle/JoyStickMovement.hpp"
#include "battle/Player.hpp"
#include "battle/PlayerManager.hpp"
#include "battle/Player_Fire.hpp"
#include "battle/StageManager.hpp"
#include "enemies/EnemyManager.hpp"
#include "platform/ui/InputQueue.hpp"

namespace qm {

using platform::KeyCode;

// Targeting runs before movement, and FireRaycast can switch the player between IDLE and ATK01, so
// the switch further down already sees this step's result. Nothing moves before the stage has
// started or after death.
void Player::FixedUpdate() {
    StageManager* stages = StageManager::_this.get();
    if (_bDead || !stages || !stages->_bStageStart) return;
    if (EnemyManager* enemies = EnemyManager::_this.get(); enemies && enemies->IsEnemyInTheMap())
        if (Player_Fire* fire = _scrFire.get()) fire->FireRaycast();
    if (_ePlayerState == PlayerState::HOLD) return;

    JoyStickMovement* stick = JoyStickMovement::_this.get();
    if (!stick) return;
    PlayerManager* manager = PlayerManager::_this.get();
    // Without a manager the joystick is the default.
    const bool touch = !manager || manager->IsControlByMouse();
    bool rulesOfRest = true;  // the not-dragging rules decide
    if (touch) {
        if (stick->IsDrag()) {
            // A drag overrides the current state, an attack included, and goes straight on to
            // MoveStep.
            SetState(PlayerState::WALK);
            rulesOfRest = false;
        }
    } else {
        if (!KeyboardControl()) return;
        // While S is held the switch is skipped, so the step moves whatever the state.
        rulesOfRest = !platform::Input::GetKey(KeyCode::S);
    }
    if (rulesOfRest) {
        switch (_ePlayerState) {
            case PlayerState::IDLE:
                SetAnimation(PlayerAnimationState::IDLE);
                return;
            case PlayerState::WALK:
                break;
            case PlayerState::ATK01:
                // Replaces a leftover walk animation after stopping to shoot; other animations,
                // such as the firing one, are left to play on.
                if (_ePlayerAnimationState == PlayerAnimationState::WALK)
                    SetAnimation(PlayerAnimationState::IDLE);
                return;
            case PlayerState::SKILL:
                SetAnimation(PlayerAnimationState::SKILL);
                return;
            default:
                return;
        }
    }
    MoveStep();
}

// The development keys; false when the step stops here (S released).
bool Player::KeyboardControl() {
    // Used below without a test: FixedUpdate has already returned if there is no joystick.
    JoyStickMovement* stick = JoyStickMovement::_this.get();
    using platform::Input::GetKey;
    using platform::Input::GetKeyUp;
    platform::Vector3 v{0, 0, 0};
    // Later lines win, so A with D gives x = 5 and W with S gives y = -5. A with W combine to (-5,
    // 5).
    if (GetKey(KeyCode::A)) v.x = -5;
    if (GetKey(KeyCode::D)) v.x = 5;
    if (GetKey(KeyCode::W)) v.y = 5;
    if (GetKey(KeyCode::S)) v.y = -5;
    if (GetKey(KeyCode::A) || GetKey(KeyCode::D) || GetKey(KeyCode::W) || GetKey(KeyCode::S)) {
        stick->SetJoyStickPos(v);
        SetState(PlayerState::WALK);
    }
    // Tested after the held keys, so a release in this step overrides the WALK set above.
    if (GetKeyUp(KeyCode::A) || GetKeyUp(KeyCode::D) || GetKeyUp(KeyCode::W)) SetState(PlayerState::IDLE);
    if (GetKeyUp(KeyCode::S)) {
        stick->SetJoyStickPos({0, 0, 0});
        SetState(PlayerState::IDLE);
        SetAnimation(PlayerAnimationState::IDLE);
        return false;
    }
    return true;
}

void Player::MoveStep() {
    JoyStickMovement* stick = JoyStickMovement::_this.get();
    const platform::Vector3 dir = stick ? stick->_vec3Joy : platform::Vector3{0, 0, 0};
    // The step stays on the ground plane; the navigation agent keeps the player on the floor.
    _vec3BeforePos = {dir.x, 0, dir.y};
    // Stick x and y become ground x and z: (3, 4) moves along (3, 0, 4), scaled by the move speed.
    // No frame time enters, since the speed is a distance per physics step.
    platform::Transform* t = GetMyTransform();
    t->SetPosition(t->position() + _vec3BeforePos * GetMoveSpeed());
    SetAnimation(PlayerAnimationState::WALK);
    // A centred stick has no direction, so the player keeps facing the way it did.
    if (dir.x != 0 || dir.y != 0) SetRotation({dir.x, 0, dir.y});
}

}  // namespace qm
