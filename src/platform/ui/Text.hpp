#pragma once
// A UI text label. Rich-text tags such as <color=#84FF00>..</color> stay in the text as
// written; PlainText gives what a reader sees.
#include <string>
#include <string_view>

#include "platform/ui/Graphic.hpp"

namespace platform {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Text : public Graphic {
public:
    static constexpr std::string_view kDefaultFont = "Arial";

    const std::string& text() const { return text_; }
    void SetText(std::string value) { text_ = std::move(value); }
    // The text without its rich-text tags (when rich text is on).
    std::string PlainText() const;

    std::string font{kDefaultFont};
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;
    float lineSpacing = 1;

private:
    std::string text_;
};

namespace ui {
// Removes the tags b, i, size and color (with their values); other text stays.
std::string StripRichText(std::string_view text);
}  // namespace ui

}  // namespace platform
