/*
 * Runs two independent timed buffs, each with its own time left and its own effect object. Boost
 * either resets the time of a running buff or starts a routine that adds the value through
 * RelicManager, keeps the effect on the target and counts the time down per frame. When the time
 * is used up, the routine hides the effect and adds the negated value, so start and end must stay
 * paired.
 */
#include "abilities/RelicBoost.hpp"

#include "abilities/RelicManager.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "platform/core/World.hpp"

namespace qm {

namespace {
platform::GameObject* MakeEffect(platform::World& w, platform::GameObject* effectTemplate, const char* name) {
    if (effectTemplate && w.HasTemplate(effectTemplate->name())) return w.Instantiate(effectTemplate->name());
    platform::GameObject* go = w.CreateObject(name);
    go->SetActive(false);
    return go;
}
}  // namespace

void RelicBoost::Boost(int32_t type, float fSeconds, float fValue, platform::GameObject* effectTemplate,
                       platform::Transform* target) {
    if (type != 0 && type != 1) return;
    const bool move = type == 1;
    platform::Ref<platform::GameObject>& effect = move ? _goMoveEffect : _goAtksEffect;
    float& left = move ? _fMoveTime : _fAtksTime;
    // Created at the first cast and kept, so a later cast with another template still shows the
    // first effect.
    if (!effect) effect = MakeEffect(world(), effectTemplate, move ? "BuffMoveSpeed" : "BuffAttackSpeed");
    if (left > 0) {
        left = fSeconds;  // extended, never stacked
        return;
    }
    left = fSeconds;  // a second cast in the same frame extends instead of starting another
    platform::Routine routine = move ? IEMove(fSeconds, fValue, target) : IEAtks(fSeconds, fValue, target);
    if (CoroutineManager::_this) CoroutineManager::_this->StartUpdateCoroutine(std::move(routine));
}

platform::Routine RelicBoost::IEAtks(float fSeconds, float fValue, platform::Transform* targetTrans) {
    // The component can be destroyed while the routine waits between frames, so every resume tests
    // this reference before touching a member.
    platform::Ref<RelicBoost> self(this);
    platform::Ref<platform::GameObject> target(targetTrans ? targetTrans->gameObject() : nullptr);
    if (_goAtksEffect) _goAtksEffect->SetActive(true);
    _fAtksTime = fSeconds;
    if (RelicManager::_this) RelicManager::_this->SetBuff_Atks(fValue);
    while (self && _fAtksTime > 0) {
        if (_goAtksEffect && target) _goAtksEffect->transform()->SetPosition(target->transform()->position());
        // With 1 second and frames of 0.4 the time goes 0.6, 0.2, -0.2, and the next resume ends
        // the buff.
        _fAtksTime -= world().time().deltaTime;
        co_yield nullptr;
    }
    if (!self) co_return;
    if (_goAtksEffect) _goAtksEffect->SetActive(false);
    _fAtksTime = 0;
    // Takes back the value of the cast that started the routine; an extending cast's fValue was
    // never added.
    if (RelicManager::_this) RelicManager::_this->SetBuff_Atks(-fValue);
}

platform::Routine RelicBoost::IEMove(float fSeconds, float fValue, platform::Transform* targetTrans) {
    platform::Ref<RelicBoost> self(this);
    platform::Ref<platform::GameObject> target(targetTrans ? targetTrans->gameObject() : nullptr);
    if (_goMoveEffect) _goMoveEffect->SetActive(true);
    _fMoveTime = fSeconds;
    if (RelicManager::_this) RelicManager::_this->SetBuff_MoveSpeed(fValue);
    while (self && _fMoveTime > 0) {
        if (_goMoveEffect && target) {
            _goMoveEffect->transform()->SetPosition(target->transform()->position());
            // The effect looks against the target's forward direction.
            _goMoveEffect->transform()->SetRotation(platform::math::LookRotation(-target->transform()->forward()));
        }
        _fMoveTime -= world().time().deltaTime;
        co_yield nullptr;
    }
    if (!self) co_return;
    if (_goMoveEffect) _goMoveEffect->SetActive(false);
    _fMoveTime = 0;
    if (RelicManager::_this) RelicManager::_this->SetBuff_MoveSpeed(-fValue);
}

}  // namespace qm
