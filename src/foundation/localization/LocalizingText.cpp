/*
 * Connects a Text component on the same object to LocalizingManager, which chooses the words and
 * font while this class applies them. Without a Text component the setters leave the display
 * alone.
 */
#include "foundation/localization/LocalizingText.hpp"

#include "foundation/localization/LocalizingManager.hpp"
#include "platform/ui/Text.hpp"

namespace qm {

namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
std::string Trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    // A key made up only of blanks ends with b equal to e and becomes empty.
    return s.substr(b, e - b);
}
}  // namespace

void LocalizingText::Start() {
    _text = GetComponent<platform::Text>();
    _key = Trim(_key);
    // Must come before AddText, which may switch to the Japanese font at once; ReturnOriFont would
    // then restore the wrong one.
    if (_text) _fontOri = _text->font;
    if (auto* manager = LocalizingManager::_this.get()) manager->AddText(this);
}

void LocalizingText::OnDestroy() {
    if (auto* manager = LocalizingManager::_this.get()) manager->DelText(this);
}

void LocalizingText::SetText(const std::string& text) {
    if (_text) _text->SetText(text);
}

void LocalizingText::SetText(Language_Type lang, const std::string& text) {
    if (lang == _lang) return;
    // The plain SetText leaves _lang alone, so it is recorded separately below.
    SetText(text);
    _lang = lang;
}

void LocalizingText::SetFont(const std::string& font) {
    if (_text) _text->font = font;
}

void LocalizingText::ReturnOriFont() {
    if (_text) _text->font = _fontOri;
}

}  // namespace qm
