/*
 * Keeps several helpers in step with the player and camera: see-through buildings, camera-facing
 * objects, the range ring and the direction marker. The transparency trigger and the direction
 * marker wait in a routine until the stage has started, then copy the player's position each
 * frame; the range ring follows as soon as it is enabled. The routines hold their component
 * through a handle and end their follow loop once it is empty. Trigger events swap materials, with
 * _listNormalMat remembering what to put back.
 */
#include "battle/BuildingTransparent.hpp"

#include <algorithm>

#include "battle/JoyStickMovement.hpp"
#include "battle/BattleSeam.hpp"
#include "battle/Player.hpp"
#include "battle/PlayerManager.hpp"
#include "battle/RangeIndicator.hpp"
#include "battle/StageManager.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/Renderer.hpp"

namespace qm {

namespace {
// Null while there is no manager or player yet; the follow loops then skip the move for that frame
// and try again on the next.
platform::Transform* PlayerTransform() {
    const PlayerManager* players = PlayerManager::_this.get();
    const Player* player = players ? players->GetPlayer() : nullptr;
    return player ? player->transform() : nullptr;
}
bool RoomStarted() { return StageManager::_this && StageManager::_this->_bStageStart; }
}  // namespace

// ---- transparency

void BuildingTransparent::Start() { StartCoroutine(IECarry(platform::Ref<BuildingTransparent>(this))); }

platform::Routine BuildingTransparent::IECarry(platform::Ref<BuildingTransparent> self) {
    while (!RoomStarted()) co_yield nullptr;
    if (BuildingTransparent* b = self.get()) {
        platform::Transform* parent = b->transform()->parent();
        // The parent is read once, after the stage has started. It is the parent that gets moved,
        // so this object keeps its local offset from the player.
        b->_transParent = parent ? parent->gameObject() : nullptr;
    }
    while (true) {
        BuildingTransparent* b = self.get();
        if (!b) co_return;
        platform::GameObject* carrier = b->_transParent.get();
        if (platform::Transform* p = PlayerTransform(); carrier && p) carrier->transform()->SetPosition(p->position());
        co_yield nullptr;
    }
}

void BuildingTransparent::OnTriggerEnter(platform::Collider* other) {
    if (!other) return;
    platform::GameObject* go = other->gameObject();
    // An object already listed is skipped. A second entry would record the transparent material as
    // the normal one, and leaving the trigger could no longer restore the look.
    if (std::any_of(_listNormalMat.begin(), _listNormalMat.end(), [go](const auto& d) { return d._go.get() == go; }))
        return;
    platform::Renderer* renderer = go->GetComponent<platform::Renderer>();
    if (!renderer) return;  // nothing to make transparent
    // The current material must be saved before SetMaterial replaces it, since this entry is the
    // record that OnTriggerExit restores from.
    _listNormalMat.push_back({platform::Ref<platform::GameObject>(go), renderer->sharedMaterial()});
    renderer->SetMaterial(_matTransparent);
    battle::Trace(world(), "building: " + go->name() + " see-through");
}

void BuildingTransparent::OnTriggerExit(platform::Collider* other) {
    if (!other) return;
    platform::GameObject* go = other->gameObject();
    auto it = std::find_if(_listNormalMat.begin(), _listNormalMat.end(),
                           [go](const auto& d) { return d._go.get() == go; });
    // Objects that had no renderer on entry were never listed, so their exit ends here.
    if (it == _listNormalMat.end()) return;
    if (platform::Renderer* renderer = go->GetComponent<platform::Renderer>()) renderer->SetMaterial(it->_mat);
    // The entry goes even if the renderer has since been removed, so the object can be listed
    // afresh on its next entry.
    _listNormalMat.erase(it);
    battle::Trace(world(), "building: " + go->name() + " solid again");
}

void Billboard::FixedUpdate() {
    platform::Camera* c = cam.get();
    if (!c) return;
    if (UsePosition) {
        const platform::Vector3 to = c->transform()->position() - transform()->position();
        // A zero vector has no direction, so the rotation is left alone when both positions
        // coincide. The sign flip points forward away from the camera: with the camera at (0, 0,
        // -10) and this object at the origin, forward becomes (0, 0, 1).
        if (platform::math::Magnitude(to) > 0)
            transform()->SetRotation(platform::math::LookRotation(platform::math::Normalized(to) * -1.0f));
    } else {
        // Copying the rotation keeps the object parallel to the view plane wherever it stands on
        // screen.
        transform()->SetRotation(c->transform()->rotation());
    }
}

// ---- range ring and direction marker

void RangeIndicator::EnableRange() {
    _myTransform = transform();
    StartCoroutine(IEFollow(platform::Ref<RangeIndicator>(this)));
}

platform::Routine RangeIndicator::IEFollow(platform::Ref<RangeIndicator> self) {
    while (RangeIndicator* r = self.get()) {
        if (platform::Transform* p = PlayerTransform()) r->transform()->SetPosition(p->position());
        co_yield nullptr;
    }
}

// Without a separate ring object the component's own transform is scaled instead. Only x and z
// take r, so the ring stays flat.
void RangeIndicator::SetRange(float r) {
    platform::GameObject* ring = _transRangeIndicator.get();
    (ring ? ring->transform() : transform())->SetLocalScale({r, 1, r});
    _fIndicatorRange = r;
}

void RangeIndicator::SetRange_SplitRange(float r) {
    // The value is stored even when there is no split ring to show it. Zero or less hides the
    // ring, and a later positive value shows it again.
    _fSplitRange = r;
    platform::GameObject* split = _transSplitRange.get();
    if (!split) return;
    if (r <= 0) {
        split->SetActive(false);
        return;
    }
    split->SetActive(true);
    split->transform()->SetLocalScale({r, 1, r});
}

void DirectionIndicator::Start() {
    // Hidden here until IEFollow sees the stage start.
    if (platform::GameObject* indi = _goIndi.get()) indi->SetActive(false);
    StartCoroutine(IEFollow(platform::Ref<DirectionIndicator>(this)));
}

platform::Routine DirectionIndicator::IEFollow(platform::Ref<DirectionIndicator> self) {
    while (!RoomStarted()) co_yield nullptr;
    if (DirectionIndicator* d = self.get(); d && d->_goIndi) {
        d->_goIndi->SetActive(true);
        battle::Trace(d->world(), "direction marker: under the player");
    }
    while (DirectionIndicator* d = self.get()) {
        platform::GameObject* indi = d->_goIndi.get();
        if (indi) {
            if (const JoyStickMovement* stick = JoyStickMovement::_this.get()) {
                const platform::Vector3 joy = stick->_vec3Joy;
                // A centred stick gives no direction, so the marker keeps its last heading.
                // Otherwise the stick's y becomes floor z: (0, 1) points it along +z.
                if (joy.x != 0 || joy.y != 0)
                    indi->transform()->SetRotation(platform::math::LookRotation({joy.x, 0, joy.y}));
            }
            // Position is copied whether or not the stick moved, so the marker stays with a player
            // who moves without it.
            if (platform::Transform* p = PlayerTransform()) indi->transform()->SetPosition(p->position());
        }
        co_yield nullptr;
    }
}

}  // namespace qm
