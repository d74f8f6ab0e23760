/*
 * Strips a fixed set of rich-text tags in one pass from left to right and copies everything else.
 * Tags are not matched in pairs, so a lone opening or closing tag goes too.
 */
#include "platform/ui/Text.hpp"

#include <array>

namespace platform {

std::string Text::PlainText() const { return supportRichText ? ui::StripRichText(text_) : text_; }

namespace ui {

std::string StripRichText(std::string_view text) {
    static constexpr std::array<std::string_view, 4> kTags{"b", "i", "size", "color"};
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            std::size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view inner = text.substr(i + 1, close - i - 1);
                if (!inner.empty() && inner.front() == '/') inner.remove_prefix(1);
                // "color=#84FF00" is cut at '=' to "color"; without '=' the whole inner text is
                // the name.
                std::string_view name = inner.substr(0, inner.find('='));
                bool known = false;
                for (auto tag : kTags) known = known || name == tag;
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // Unknown tags, and a '<' with no '>' after it, are copied character by character.
        out += text[i++];
    }
    return out;
}

}  // namespace ui
}  // namespace platform
