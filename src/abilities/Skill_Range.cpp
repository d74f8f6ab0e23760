/*
 * Places, scales and turns the aim marker, then reports the chosen direction, position and line
 * end from its transform. SetLine and SetCircle size the marker first and then start a routine
 * that updates it each frame, picked by the control mode; SetFixedRect, and SetCircle without
 * following, place it once. Callers read the aim back through the GetRange methods, so nothing is
 * stored apart from the transform itself.
 */
#include "abilities/Skill_Range.hpp"

#include "battle/CameraMovement.hpp"
#include "battle/JoyStickMovement.hpp"
#include "battle/Player.hpp"
#include "battle/PlayerManager.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Layers.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/InputQueue.hpp"

namespace qm {

// Without a PlayerManager this answers true, so the stick and pointer routines are the default.
bool Skill_Range::ControlByMouse() {
    const PlayerManager* players = PlayerManager::_this.get();
    return !players || players->_bControlByMouse;
}

void Skill_Range::Start(platform::Routine routine) {
    // With no scheduler the routine is dropped, and the marker stays where it was last placed.
    if (CoroutineManager* scheduler = CoroutineManager::_this.get())
        scheduler->StartUpdateCoroutine(std::move(routine), gameObject());
}

void Skill_Range::SetTransform() {
    if (!transform_) transform_ = gameObject();
}

void Skill_Range::SetPosition(const platform::Vector3& pos) {
    SetTransform();
    // Height is forced to 0 whatever the caller passes, so (3, 1.5, 4) lands at (3, 0, 4).
    transform_->transform()->SetPosition({pos.x, 0, pos.z});
}

void Skill_Range::SetLine(const platform::Vector3& pos, float fWidth, float fHeight) {
    SetTransform();
    if (platform::Image* line = _imgLine.get()) line->transform()->SetLocalScale({fWidth, fHeight, 1});
    SetPosition(pos);
    Start(ControlByMouse() ? IEDrawLineRange(this) : IEDrawLineRange_PC(this));
}

// pos counts only when the circle does not follow; otherwise the routine chosen here sets the
// position.
void Skill_Range::SetCircle(const platform::Vector3& pos, float fRange, bool bFollowMousePoint) {
    SetTransform();
    transform_->transform()->SetLocalScale({fRange, 1, fRange});
    if (platform::Image* circle = _imgRange.get()) circle->SetFillAmount(1);
    if (bFollowMousePoint)
        Start(ControlByMouse() ? IEDrawCircleRange(this) : IEDrawCircleRange_PC(this));
    else
        SetPosition(pos);
}

void Skill_Range::SetFixedRect(const platform::Vector3& pos, float fWidth, float fHeight) {
    SetTransform();
    if (platform::Image* line = _imgLine.get()) line->transform()->SetLocalScale({fWidth, fHeight, 1});
    SetPosition(pos);
}

platform::Vector3 Skill_Range::GetRangeDir() const {
    return transform()->forward();
}

platform::Vector3 Skill_Range::GetRangePos() const {
    return transform()->position();
}

platform::Vector3 Skill_Range::GetRangeLineFinishPos() const {
    // The line's local y scale is its length: a marker at (1, 0, 2) facing +z with a scale of 6
    // ends at (1, 0, 8). Without a line image the end is the marker's own position.
    const float length = _imgLine ? _imgLine->transform()->localScale().y : 0.0f;
    return GetRangePos() + GetRangeDir() * length;
}

platform::Routine Skill_Range::IEDrawLineRange(platform::Ref<Skill_Range> self) {
    while (self) {
        const JoyStickMovement* stick = JoyStickMovement::_this.get();
        const platform::Vector3 s = stick ? stick->_vec3Joy_Skill : platform::Vector3(0, 0, 1);
        // The stick's x and y become floor x and z, so a stick at (1, 0) turns the line towards
        // +x.
        self->transform()->SetRotation(platform::math::LookRotation({s.x, 0, s.y}));
        co_yield nullptr;
    }
}

platform::Routine Skill_Range::IEDrawLineRange_PC(platform::Ref<Skill_Range> self) {
    while (self) {
        // Unscaled time keeps the line turning while the time scale is 0. A frame of 0.02 s gives
        // a turn of 2; A and D held together cancel out.
        const float turn = 100.0f * platform::Time::unscaledDeltaTime();
        if (platform::Input::GetKey(platform::KeyCode::A))
            self->transform()->Rotate(platform::math::kUp, -turn);
        if (platform::Input::GetKey(platform::KeyCode::D))
            self->transform()->Rotate(platform::math::kUp, turn);
        co_yield nullptr;
    }
}

platform::Routine Skill_Range::IEDrawCircleRange(platform::Ref<Skill_Range> self) {
    const int floor = platform::LayerMask::GetMask({"Floor"});
    CameraMovement* rig = CameraMovement::_this.get();
    // The camera is looked up once, before the loop, and checked every frame because the handle
    // can go empty while the marker is up.
    platform::Ref<platform::Camera> camera = rig ? rig->GetMainCamera() : platform::Camera::main();
    while (self) {
        if (platform::Camera* cam = camera.get()) {
            platform::Vector3 pointer = platform::Input::mousePosition();
            // A first touch overrides the mouse position.
            if (platform::Input::touchCount() > 0) {
                const platform::Vector2 touch = platform::Input::GetTouch(0).position;
                pointer = {touch.x, touch.y, 0};
            }
            platform::RaycastHit hit;
            // The mask limits hits to the Floor layer, so objects on other layers do not stop the
            // ray. On a miss the marker keeps its last position.
            if (platform::Physics::Raycast(cam->ScreenPointToRay(pointer), hit, 1000, floor))
                self->SetPosition(hit.point);
        }
        co_yield nullptr;
    }
}

platform::Routine Skill_Range::IEDrawCircleRange_PC(platform::Ref<Skill_Range> self) {
    // The keys move the circle relative to where it stands, so it starts from the player. Without
    // a player it starts from its current place.
    if (self) {
        const PlayerManager* players = PlayerManager::_this.get();
        const Player* player = players ? players->GetPlayer() : nullptr;
        if (player) self->SetPosition(player->transform()->position());
    }
    while (self) {
        platform::Transform* t = self->transform();
        // Steps add up along the marker's own axes: W and D together move it 0.5 forward and 0.5
        // right, while opposite keys cancel.
        platform::Vector3 move{0, 0, 0};
        if (platform::Input::GetKey(platform::KeyCode::A)) move -= t->right() * 0.5f;
        if (platform::Input::GetKey(platform::KeyCode::D)) move += t->right() * 0.5f;
        if (platform::Input::GetKey(platform::KeyCode::W)) move += t->forward() * 0.5f;
        if (platform::Input::GetKey(platform::KeyCode::S)) move -= t->forward() * 0.5f;
        self->SetPosition(t->position() + move);
        co_yield nullptr;
    }
}

}  // namespace qm
