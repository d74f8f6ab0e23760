/*
 * Keeps the chosen index within the options and the caption in step with it. SetValue,
 * SetValueWithoutNotify and Choose all end in Set, which stores the index and refreshes the
 * caption before it tells listeners, so they see the new state.
 */
#include "platform/ui/Dropdown.hpp"

#include <algorithm>

#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace platform {

void Dropdown::Set(int v, bool notify) {
    // With three options 7 becomes 2 and -1 becomes 0; an empty list gives 0.
    v = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    // The same index sends no event but still refreshes, as the option's text may have changed.
    if (v == value_) {
        RefreshShownValue();
        return;
    }
    value_ = v;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(v);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // An empty list leaves value_ at 0, which is not below the size 0: the caption is blanked and
    // its image switched off.
    const OptionData* shown = value_ < static_cast<int>(options.size()) ? &options[static_cast<std::size_t>(value_)] : nullptr;
    if (Text* t = captionText.get()) t->SetText(shown ? shown->text : std::string());
    if (Image* i = captionImage.get()) {
        i->sprite = shown ? shown->image : nullptr;
        i->SetEnabled(i->sprite != nullptr);
    }
}

void Dropdown::Show() {
    if (isActiveAndEnabled() && IsInteractable()) expanded_ = true;
}

void Dropdown::Choose(int index) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // Closed before the value is set, so a listener already finds the list closed.
    expanded_ = false;
    SetValue(index);
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (expanded_) Hide();
    else Show();
}

}  // namespace platform
