/*
 * Keeps a toggle's state in step with its graphic, its group and its listeners. Every change of
 * state goes through Toggle::Set, which has the group switch the other toggles off; those calls
 * come back into Set for each of them.
 */
#include "platform/ui/Toggle.hpp"

#include <algorithm>

#include "platform/ui/Graphic.hpp"

namespace platform {

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

void ToggleGroup::SetAllTogglesOff() {
    bool keep = allowSwitchOff;
    // Lifted for the loop, since Set would otherwise refuse to switch off the last toggle that is
    // on.
    allowSwitchOff = true;
    // Goes over a copy, because listeners run by SetIsOn may change the group's list.
    for (auto& t : std::vector<Ref<Toggle>>(toggles_))
        if (t) t->SetIsOn(false);
    allowSwitchOff = keep;
}

void ToggleGroup::Register(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(t)) == toggles_.end()) toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    // Entries whose toggle is already gone are dropped as well.
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

void ToggleGroup::NotifyOn(Toggle* on) {
    for (auto& t : std::vector<Ref<Toggle>>(toggles_))
        if (t && t.get() != on) t->SetIsOn(false);
}

Toggle::~Toggle() {
    if (ToggleGroup* g = group_.get()) g->Unregister(this);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group_.get()) old->Unregister(this);
    group_ = g;
    if (g) {
        g->Register(this);
        // A toggle that joins while on switches the others off.
        if (isOn_) g->NotifyOn(this);
    }
}

void Toggle::Set(bool v, bool notify) {
    if (isOn_ == v) return;
    ToggleGroup* g = group_.get();
    // SetIsOnWithoutNotify passes notify as false and so skips this rule.
    if (!v && g && !g->allowSwitchOff && notify) {
        // The last toggle on in a group stays on unless the group allows none.
        bool another = false;
        for (auto& t : g->toggles_) another = another || (t && t.get() != this && t->isOn());
        if (!another) return;
    }
    // Must come before NotifyOn: the others may switch off only if they find another toggle on,
    // and that is this one.
    isOn_ = v;
    if (Graphic* gr = graphic.get()) gr->SetEnabled(v);
    if (v && g) g->NotifyOn(this);
    if (notify) onValueChanged.Invoke(v);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

}  // namespace platform
