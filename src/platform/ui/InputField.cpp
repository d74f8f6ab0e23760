/*
 * Edits a text one UTF-8 character at a time and keeps its display in step. Typing, Backspace and
 * changes from code all end in Set, which cuts, compares, stores, shows and then notifies. A click
 * or a selection gives focus, and losing the selection ends the edit.
 */
#include "platform/ui/InputField.hpp"

#include <cctype>

#include "platform/core/World.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Text.hpp"

namespace platform {

namespace {
// Byte length of the first `n` code points of a UTF-8 text.
std::size_t PrefixBytes(std::string_view s, int n) {
    // For "aéb" and n = 2, i goes 0, 1, 3 and 3 is returned, so a character is not split.
    std::size_t i = 0;
    for (int count = 0; i < s.size(); ++count) {
        if (count == n) return i;
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}
int CodePoints(std::string_view s) {
    int n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}
}  // namespace

void InputField::Set(std::string value, bool notify) {
    // Cutting comes before comparing: with a limit of 3, "abcd" set over "abc" is no change and
    // fires nothing.
    if (characterLimit_ > 0) value.resize(PrefixBytes(value, characterLimit_));
    if (value == text_) return;
    text_ = std::move(value);
    // Shown before notifying, since a listener may set the text again.
    Show();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetCharacterLimit(int n) {
    characterLimit_ = n < 0 ? 0 : n;
    // Passes a copy of the present text back through Set, so listeners hear of it only if the new
    // limit cuts something.
    SetText(text_);
}

void InputField::Show() {
    if (Text* t = textComponent.get())
        t->SetText(contentType == ContentType::Password || contentType == ContentType::Pin
                       ? std::string(static_cast<std::size_t>(CodePoints(text_)), '*')
                       : text_);
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

bool InputField::Accepts(char c) const {
    unsigned char u = static_cast<unsigned char>(c);
    switch (contentType) {
        case ContentType::IntegerNumber: return std::isdigit(u) || (c == '-' && text_.empty());
        case ContentType::DecimalNumber:
            // A sign is taken only as the first character and a point only once: after "1.5"
            // another '.' is refused.
            return std::isdigit(u) || (c == '-' && text_.empty()) || (c == '.' && text_.find('.') == std::string::npos);
        case ContentType::Pin: return std::isdigit(u);
        case ContentType::Alphanumeric: return std::isalnum(u);
        case ContentType::Standard:
        // Refuses control characters, such as tab and newline.
        case ContentType::Password: return u >= 0x20;
    }
    return true;
}

void InputField::Type(std::string_view typed) {
    if (!focused_ || readOnly || !IsInteractable()) return;
    for (std::size_t i = 0; i < typed.size();) {
        std::size_t len = 1;
        while (i + len < typed.size() && (static_cast<unsigned char>(typed[i + len]) & 0xC0) == 0x80) ++len;
        bool ascii = len == 1;
        // Characters of several bytes skip Accepts, which judges single bytes; only these two
        // types take them.
        if (!ascii && contentType != ContentType::Standard && contentType != ContentType::Password) {
            i += len;
            continue;
        }
        if (ascii && !Accepts(typed[i])) {
            ++i;
            continue;
        }
        if (characterLimit_ > 0 && CodePoints(text_) >= characterLimit_) return;  // full
        SetText(text_ + std::string(typed.substr(i, len)));
        i += len;
    }
}

void InputField::Backspace() {
    if (!focused_ || readOnly || !IsInteractable() || text_.empty()) return;
    // Steps back over continuation bytes: "aé" has 3 bytes, end goes from 2 to 1, and "a" is left.
    std::size_t end = text_.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
    SetText(text_.substr(0, end));
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    focused_ = true;
    auto& es = world().Get<EventSystem>();
    // After DeactivateInputField the object may still be selected; focus then returns without
    // selecting it again.
    if (es.currentSelectedGameObject() != gameObject()) es.SetSelectedGameObject(gameObject());
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the listeners run, so one that deactivates the field again does not fire
    // onEndEdit twice.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnSelect(BaseEventData& e) {
    Selectable::OnSelect(e);
    if (IsInteractable()) focused_ = true;
}

void InputField::OnDeselect(BaseEventData& e) {
    Selectable::OnDeselect(e);
    DeactivateInputField();
}

}  // namespace platform
