/*
 * Holds the state of one text across repeated showings. A user sets position, text and style, then
 * calls Play, which leaves the rest to IEHide. The start point is shared by both: SetPosition
 * writes it and IEHide shifts it as the text drifts, so each showing needs a new position.
 */
#pragma once
// FloatingText: a short-lived text drawn at a world point for one second of game time,
// drifting sideways, then hidden (and handed back to its pool).
#include <cstdint>
#include <functional>
#include <string>

#include "platform/anim/Animator.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Ref.hpp"
#include "platform/core/Routine.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Text.hpp"

namespace qm {

class FloatingText : public platform::Component {
public:
    static constexpr float kDuration = 1.0f;

    platform::Ref<platform::Animator> _anim;  // bool parameter "Critical"
    platform::Ref<platform::Text> _text;
    platform::Ref<platform::GameObject> _transTarget;
    platform::Vector3 _vec3StartPos{0, 0, 0};
    float _fTextDisableTime = 0;
    int32_t _iOldDmg = 0;
    std::function<void(FloatingText*)> _actionReturnPool;
    platform::Vector3 _vec3OriScale{1.3f, 1.3f, 1.3f};
    platform::Vector3 _vec3UpScale{1.8f, 1.8f, 1.8f};
    platform::Ref<platform::Camera> _camera;

    void SetPosition(const platform::Vector3& pos);
    void SetPosition(platform::Transform* target);
    void SetScale(bool bUp) { transform()->SetLocalScale(bUp ? _vec3UpScale : _vec3OriScale); }
    void SetText(const std::string& text);
    void SetColor(const platform::Color& color);
    void SetDmg(int32_t iDmg);
    void SetAnimation(bool bCritical, bool bHeadShot);
    // The first callback stays and later ones are ignored, so a reused text can be set up again
    // without changing its pool.
    void SetAction(std::function<void(FloatingText*)> action) {
        if (!_actionReturnPool) _actionReturnPool = std::move(action);
    }
    void Play();

private:
    // Static and given a Ref, so the routine does not lean on a this pointer that may be gone.
    static platform::Routine IEHide(platform::Ref<FloatingText> self, float duration);
};

}  // namespace qm
