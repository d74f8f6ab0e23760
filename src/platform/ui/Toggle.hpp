#pragma once
// An on/off switch; toggles of one group keep at most one on.
#include <vector>

#include "platform/ui/Selectable.hpp"
#include "platform/ui/UiEvent.hpp"

namespace platform {

class Toggle;

class ToggleGroup : public Component {
public:
    // Whether the toggle that is on may be switched off by a click.
    bool allowSwitchOff = false;
    bool AnyTogglesOn() const;
    void SetAllTogglesOff();

private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void NotifyOn(Toggle* t);
    std::vector<Ref<Toggle>> toggles_;
};

class Toggle : public Selectable, public IPointerClickHandler {
public:
    ~Toggle() override;
    UiEvent<bool> onValueChanged;
    // Shown exactly while the toggle is on.
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    // Fires onValueChanged only when the value changes.
    void SetIsOn(bool v) { Set(v, true); }
    void SetIsOnWithoutNotify(bool v) { Set(v, false); }
    void SetGroup(ToggleGroup* g);
    ToggleGroup* group() const { return group_.get(); }

    void OnPointerClick(PointerEventData& e) override;

private:
    void Set(bool v, bool notify);
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace platform
