/*
 * Fades a white image by rewriting its alpha step by step from a routine on CoroutineManager. Both
 * start methods switch the image on and hand over to a routine, unless _bPlaying says that one is
 * running. The routine sets that flag when it begins and clears it before the callbacks, so a
 * callback may ask for the next fade. With no CoroutineManager instance nothing fades and no
 * callback runs.
 */
#include "foundation/core/SceneEffectManager.hpp"

#include "foundation/core/CoroutineManager.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Image.hpp"

namespace qm {

void SceneEffectManager::Awake() { SetThis(); }

void SceneEffectManager::OnDestroy() {
    ClearThis();
}

void SceneEffectManager::Start() { Overlay(true); }

void SceneEffectManager::Overlay(bool on) {
    if (_imgWhite) _imgWhite->gameObject()->SetActive(on);
}

void SceneEffectManager::StartFadeIn(float fFadeTime, std::function<void()> actionEnd) {
    // This comes before the busy check, so even a dropped request switches the overlay on; its
    // callback is not kept for later.
    Overlay(true);
    if (_bPlaying) return;
    if (CoroutineManager* scheduler = CoroutineManager::_this.get())
        scheduler->StartUpdateCoroutine(IEFadeIn(this, fFadeTime, std::move(actionEnd)));
}

void SceneEffectManager::StartFadeOut(float fFadeTime, std::vector<std::function<void()>> actionFadeOutEnd) {
    Overlay(true);
    if (_bPlaying) return;
    if (CoroutineManager* scheduler = CoroutineManager::_this.get())
        scheduler->StartUpdateCoroutine(IEFadeOut(this, fFadeTime, std::move(actionFadeOutEnd)));
}

// Scheduler routines without owner: they hold the manager weakly and end with it.
platform::Routine SceneEffectManager::IEFadeIn(platform::Ref<SceneEffectManager> self, float fFadeTime,
                                               std::function<void()> actionEnd) {
    if (!self || !self->_imgWhite) co_return;
    self->_bPlaying = true;
    const platform::Color colour = self->_imgWhite->color;
    float k = 0;
    // The test reads the alpha now on the image, so an already clear overlay finishes at once.
    // With fFadeTime 0.5 and a frame of 0.1 s, k grows by 0.2 and the default range gives 0.8 as
    // the first alpha.
    while (self && self->_imgWhite && self->_imgWhite->color.a > 0) {
        k += platform::Time::deltaTime() / fFadeTime;
        platform::Color c = colour;
        c.a = platform::math::Lerp(self->_fEnd, self->_fStart, k);
        self->_imgWhite->color = c;
        co_yield nullptr;
    }
    // The manager may have gone during a yield. If only the image is gone, the fade still
    // completes and actionEnd runs.
    if (!self) co_return;
    self->_bPlaying = false;
    self->Overlay(false);
    if (actionEnd) actionEnd();
}

platform::Routine SceneEffectManager::IEFadeOut(platform::Ref<SceneEffectManager> self, float fFadeTime,
                                                std::vector<std::function<void()>> actions) {
    if (!self || !self->_imgWhite) co_return;
    self->_bPlaying = true;
    const platform::Color colour = self->_imgWhite->color;
    float k = 0;
    while (self && self->_imgWhite && self->_imgWhite->color.a < 1) {
        k += platform::Time::deltaTime() / fFadeTime;
        platform::Color c = colour;
        c.a = platform::math::Lerp(self->_fStart, self->_fEnd, k);
        self->_imgWhite->color = c;
        co_yield nullptr;
    }
    if (!self) co_return;
    self->_bPlaying = false;
    for (auto& a : actions)
        if (a) a();
}

}  // namespace qm
