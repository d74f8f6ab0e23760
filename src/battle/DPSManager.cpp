/*
 * Sums reported damage into one total per kind and shows the totals while measuring is on. Add
 * does the counting and, on the first hit, starts a timer routine and a reset routine for that
 * kind. These routines poll _bDPSStart each frame; once it is false they copy their figure to the
 * "before" label and zero it. DPSStart and DPSStop change that flag only while the panel is
 * active, and hiding the panel leaves it as it is.
 */
#include "battle/DPSManager.hpp"

#include <cmath>

#include <fmt/format.h>

#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/NumberText.hpp"
#include "platform/core/World.hpp"

namespace qm {

namespace {

// Labels are optional; a missing one is skipped and the counting goes on.
void Write(platform::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

// Clears a running mark when its routine ends or is dropped, so a later hit starts a new one.
struct RunningMark {
    platform::Ref<DPSManager> owner;
    bool* mark;
    ~RunningMark() {
        // The mark points into the owner, so it is written only while the owner still exists. A
        // null mark goes with a null owner and is not touched.
        if (owner) *mark = false;
    }
};

}  // namespace

std::string DPSManager::DamageText(float fDamage) { return NumberText::General(fDamage); }

std::string DPSManager::TimeText(float fSeconds) { return NumberText::Fixed(fSeconds, 0); }

void DPSManager::Open() {
    if (_goParent) _goParent->SetActive(true);
}

void DPSManager::Close() {
    if (_goParent) _goParent->SetActive(false);
}

void DPSManager::OpenAndClose() {
    if (IsActive())
        Close();
    else
        Open();
}

bool DPSManager::IsActive() const { return _goParent && _goParent->activeSelf(); }

void DPSManager::DPSStart() {
    if (IsActive()) _bDPSStart = true;
}

void DPSManager::DPSStop() {
    if (IsActive()) _bDPSStart = false;
}

void DPSManager::AddDamage(float fDamage) { Add(kBullet, fDamage); }
void DPSManager::AddDamageRelic(float fDamage) { Add(kRelic, fDamage); }
void DPSManager::AddDamageSkill(float fDamage) { Add(kSkill, fDamage); }

// Returns a reference, so Add and the reset routine change the stored total itself.
float& DPSManager::Total(Kind kind) { return kind == kBullet ? _fDamage : kind == kRelic ? _fRelicDamage : _fSkillDamage; }

platform::Text* DPSManager::Label(Kind kind) const {
    return (kind == kBullet ? _txtDamage : kind == kRelic ? _txtRelicDamage : _txtSkillDamage).get();
}

platform::Text* DPSManager::LabelBefore(Kind kind) const {
    return (kind == kBullet ? _txtDamageBefore : kind == kRelic ? _txtRelicDamageBefore : _txtSkillDamageBefore).get();
}

void DPSManager::Add(Kind kind, float fDamage) {
    if (!_bDPSStart) return;
    CoroutineManager* scheduler = CoroutineManager::_this.get();
    // The total alone can't show that a reset routine is waiting: a hit of 0 damage leaves it at
    // 0, and the next hit would start a second routine. The mark prevents that.
    if (Total(kind) == 0 && !resetRunning_[kind] && scheduler) {
        resetRunning_[kind] = true;
        scheduler->StartUpdateCoroutine(IEDamageReset(platform::Ref<DPSManager>(this), kind));
    }
    // One timer serves all three kinds. The time stays 0 until the routine adds its first frame,
    // so further hits before then rely on the mark.
    if (_fDamageTime == 0 && !timerRunning_ && scheduler) {
        timerRunning_ = true;
        scheduler->StartUpdateCoroutine(IETimer(platform::Ref<DPSManager>(this)));
    }
    Total(kind) += fDamage;
    Write(Label(kind), DamageText(Total(kind)));
}

platform::Routine DPSManager::IETimer(platform::Ref<DPSManager> self) {
    RunningMark mark{self, self ? &self->timerRunning_ : nullptr};
    while (self && self->_bDPSStart) {
        self->_fDamageTime += self->world().time().deltaTime;
        Write(self->_txtDamageTime.get(), TimeText(self->_fDamageTime));
        co_yield nullptr;
    }
    // The component may have been destroyed while the routine was suspended.
    if (!self) co_return;
    Write(self->_txtDamageTimeBefore.get(), TimeText(self->_fDamageTime));
    self->_fDamageTime = 0;
    Write(self->_txtDamageTime.get(), "0");
}

platform::Routine DPSManager::IEDamageReset(platform::Ref<DPSManager> self, Kind kind) {
    RunningMark mark{self, self ? &self->resetRunning_[kind] : nullptr};
    while (self && self->_bDPSStart) co_yield nullptr;
    if (!self) co_return;
    // The total is copied before it is cleared. A kind that had no hit since the start has no
    // routine, so its "before" label keeps the older figure.
    Write(self->LabelBefore(kind), DamageText(self->Total(kind)));
    self->Total(kind) = 0;
    Write(self->Label(kind), "0");
}

}  // namespace qm
