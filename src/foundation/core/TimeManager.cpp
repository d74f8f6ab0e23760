/*
 * Sets the world's time scale for pausing and slow motion, and measures each frame on the
 * real-time clock so that the scale does not distort it. _fOriSpeed is both the slow-motion speed
 * and the sign that one is active: zero means none. Pause and Play set the scale and _bPause; the
 * slow-motion routine on CoroutineManager reads that flag on each pass and corrects the scale to
 * match.
 */
#include "foundation/core/TimeManager.hpp"

#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/NumberText.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Text.hpp"

namespace qm {

void TimeManager::ShowTimeScale() {
    if (platform::Text* label = _textTimeScale.get()) label->SetText(NumberText::General(TimeScale()));
}

float TimeManager::TimeScale() const { return world().time().timeScale; }
void TimeManager::SetTimeScale(float scale) { world().SetTimeScale(scale); }

void TimeManager::Awake() {
    SetThis();
    SetTimeScale(_fStartScale);
    _fStartTime = static_cast<float>(world().time().realtimeSinceStartup);
}

void TimeManager::OnDestroy() {
    // The scale belongs to the world, so it would otherwise stay slowed or paused after this
    // manager is gone.
    SetTimeScale(1);
    ClearThis();
}

void TimeManager::Update() {
    ShowTimeScale();
    const float now = static_cast<float>(world().time().realtimeSinceStartup);
    _fSeconds = now - _fStartTime;
    _fStartTime = now;
}

void TimeManager::Pause() {
    // With the scale already at 0, _bPause stays as it was.
    if (TimeScale() <= 0) return;
    _bPause = true;
    SetTimeScale(0);
}

void TimeManager::Play() {
    _bPause = false;
    // A pause taken during slow motion resumes at the slow speed, not at full speed.
    SetTimeScale(_fOriSpeed != 0 ? _fOriSpeed : _fStartScale);
}

void TimeManager::Slow(float fTime, float fSpeed, std::function<void()> actionFinish) {
    // While slow motion is active, a call only replaces its speed and remaining time; the new
    // actionFinish is dropped and the first one stays.
    const bool running = _fOriSpeed != 0;
    _fOriSpeed = fSpeed;
    _fSlowTime = fTime;
    if (running) return;
    if (CoroutineManager* scheduler = CoroutineManager::_this.get())
        scheduler->StartUpdateCoroutine(IESlow(this, std::move(actionFinish)));
}

void TimeManager::SlowReturn(float fTime) {
    StopAllCoroutines();
    if (CoroutineManager* scheduler = CoroutineManager::_this.get())
        scheduler->StartUpdateCoroutine(IESlowAndSlowReturn(this, fTime), gameObject());
}

void TimeManager::ReturnOriSpeed() {
    StopAllCoroutines();
    _fOriSpeed = 0;
    // A running IESlow finds no time left on its next pass and leaves its loop.
    _fSlowTime = 0;
    SetTimeScale(_fStartScale);
}

void TimeManager::Timer(float fTime, std::function<void()> actionFinish) {
    StartCoroutine(IETimer(fTime, std::move(actionFinish)));
}

void TimeManager::EndSlow() {
    StopAllCoroutines();
    _fOriSpeed = 0;
    _fSlowTime = 0;
    SetTimeScale(_fStartScale);
}

// Scheduler routines hold the manager weakly and end with it.
platform::Routine TimeManager::IESlow(platform::Ref<TimeManager> self, std::function<void()> actionFinish) {
    if (!self) co_return;
    self->SetTimeScale(self->_fOriSpeed);
    // True once a pass has run slowed, so the frame before the start and paused frames cost
    // nothing. With 1 s to go and frames of 0.25 s, the passes see 1, 0.75, 0.5, 0.25 and 0, and
    // the fifth ends it.
    bool countFrame = false;
    for (;;) {
        if (!self) co_return;
        TimeManager& m = *self;
        if (countFrame) m._fSlowTime -= m._fSeconds;
        if (m._fSlowTime <= 0) break;
        if (m._bPause) {
            if (m.TimeScale() != 0) m.SetTimeScale(0);
            countFrame = false;
        } else {
            if (m.TimeScale() != m._fOriSpeed) m.SetTimeScale(m._fOriSpeed);
            countFrame = true;
        }
        co_yield nullptr;
    }
    // Clears _fOriSpeed first, so that actionFinish can start a new slow motion.
    self->EndSlow();
    if (actionFinish) actionFinish();
}

platform::Routine TimeManager::IESlowAndSlowReturn(platform::Ref<TimeManager> self, float fTime) {
    if (!self) co_return;
    self->SetTimeScale(self->_fOriSpeed);
    if (fTime != 0) {
        for (;;) {
            if (!self) co_return;
            // Climbs by real time at 1/fTime per second: with fTime 2 and a frame of 0.1 s, the
            // scale goes from 0.5 to 0.55.
            const float scale = self->TimeScale() + (1 / fTime) * self->_fSeconds;
            self->SetTimeScale(scale);
            if (scale >= 1) break;
            co_yield nullptr;
        }
    }
    self->EndSlow();
}

platform::Routine TimeManager::IETimer(float fTime, std::function<void()> actionFinish) {
    co_yield platform::WaitForSeconds{fTime};
    if (actionFinish) actionFinish();
}

}  // namespace qm
