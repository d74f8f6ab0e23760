#pragma once
// A text field. Setting its text (by code or by typing) fires onValueChanged only when the
// text changes, so a listener that writes the text back into the field ends there. Typing
// goes to the focused field; leaving it (Return, or a press elsewhere) fires onEndEdit.
#include <string>
#include <string_view>

#include "platform/ui/Selectable.hpp"
#include "platform/ui/UiEvent.hpp"

namespace platform {

class Text;

class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Password, Pin };

    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;
    Ref<Text> textComponent;  // shows the text
    Ref<Graphic> placeholder;  // shown while the text is empty
    ContentType contentType = ContentType::Standard;
    bool readOnly = false;

    const std::string& text() const { return text_; }
    // Cut to the character limit; fires onValueChanged only when the text changes.
    void SetText(std::string value) { Set(std::move(value), true); }
    void SetTextWithoutNotify(std::string value) { Set(std::move(value), false); }
    // Characters, counted as UTF-8 code points; 0 is no limit.
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int n);

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    // Ends the edit (fires onEndEdit) when the field was focused.
    void DeactivateInputField();

    // Typing into the focused field: characters the content type refuses and those beyond the
    // limit are dropped.
    void Type(std::string_view typed);
    void Backspace();

    void OnPointerClick(PointerEventData& e) override;
    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;

private:
    void Set(std::string value, bool notify);
    bool Accepts(char c) const;
    void Show();

    std::string text_;
    int characterLimit_ = 0;
    bool focused_ = false;
};

}  // namespace platform
