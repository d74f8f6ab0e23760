/*
 * Places a text at a world point, styles it and runs its short life as a coroutine. The setters
 * fill in the start point, string, colour and font size; Play then makes sure of a camera and
 * starts IEHide, which projects the start point onto the screen at each step. When the time is up
 * the object is hidden and handed to the pool callback, if one is set.
 */
#include "battle/FloatingText.hpp"

#include "battle/CameraMovement.hpp"
#include "battle/TextEffectManager.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"

namespace qm {

void FloatingText::SetPosition(const platform::Vector3& pos) {
    _vec3StartPos = pos + platform::Vector3(0, TextEffectManager::CosmeticRange(-0.5f, 0.5f), 0);
}

// The target's position is read once, so the text does not follow it afterwards. A null target
// leaves the old start point.
void FloatingText::SetPosition(platform::Transform* target) {
    if (!target) return;
    _transTarget = target->gameObject();
    SetPosition(target->position());
}

void FloatingText::SetText(const std::string& text) {
    if (platform::Text* t = _text.get()) t->SetText(text);
}

void FloatingText::SetColor(const platform::Color& color) {
    if (platform::Text* t = _text.get()) t->color = color;
}

void FloatingText::SetDmg(int32_t iDmg) {
    // Saves rebuilding the string for a repeated number. The stored number starts at 0, so the
    // empty check lets a first damage of 0 through.
    if (iDmg == _iOldDmg && _text && !_text->text().empty()) return;
    _iOldDmg = iDmg;
    SetText(std::to_string(iDmg));
}

void FloatingText::SetAnimation(bool bCritical, bool bHeadShot) {
    if (bCritical) SetColor(GameDataDefine::_gColorCritical);
    if (platform::Animator* anim = _anim.get()) anim->SetBool("Critical", bCritical);
    if (platform::Text* t = _text.get()) t->fontSize = bHeadShot ? 20 : 30;
}

void FloatingText::Play() {
    if (!_camera) {
        const CameraMovement* cameras = CameraMovement::_this.get();
        platform::Camera* cam = cameras ? cameras->GetMainCamera() : nullptr;
        _camera = cam ? cam : platform::Camera::main();
    }
    if (CoroutineManager* scheduler = CoroutineManager::_this.get())
        scheduler->StartUpdateCoroutine(IEHide(platform::Ref<FloatingText>(this), kDuration), gameObject());
}

platform::Routine FloatingText::IEHide(platform::Ref<FloatingText> self, float duration) {
    float t = 0;
    const float drift = TextEffectManager::CosmeticRange(-1.0f, 1.0f);
    while (true) {
        // Looked up again at each step, since the text can be destroyed while the routine is
        // suspended.
        FloatingText* text = self.get();
        if (!text) co_return;
        if (t >= duration) {
            text->gameObject()->SetActive(false);
            if (text->_actionReturnPool) text->_actionReturnPool(text);
            co_return;
        }
        platform::Camera* cam = text->_camera.get();
        if (!cam) co_return;
        const float dt = platform::Time::deltaTime();
        t += dt;
        text->_vec3StartPos.x += drift * dt;
        text->transform()->SetPosition(cam->WorldToScreenPoint(text->_vec3StartPos));
        co_yield nullptr;
    }
}

}  // namespace qm
