#pragma once
// A picker of one option among a list. Choosing fires onValueChanged only when the chosen
// index changes; the caption shows the chosen option's text.
#include <string>
#include <vector>

#include "platform/ui/Selectable.hpp"
#include "platform/ui/Sprite.hpp"
#include "platform/ui/UiEvent.hpp"

namespace platform {

class Image;
class Text;

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        SpritePtr image;
    };

    UiEvent<int> onValueChanged;
    std::vector<OptionData> options;
    Ref<Text> captionText;
    Ref<Image> captionImage;

    int value() const { return value_; }
    // Clamped to the options; fires only when the index changes.
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& more);
    // Empties the list; the value becomes 0 without notice.
    void ClearOptions();
    void RefreshShownValue();

    // The list of options is open (a click opens it; choosing or Hide closes it).
    bool isExpanded() const { return expanded_; }
    void Show();
    void Hide() { expanded_ = false; }
    // What a tap on option `index` of the open list does.
    void Choose(int index);

    void OnPointerClick(PointerEventData& e) override;

private:
    void Set(int v, bool notify);
    int value_ = 0;
    bool expanded_ = false;
};

}  // namespace platform
