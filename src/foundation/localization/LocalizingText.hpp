#pragma once
// LocalizingText: a scene label that shows the text of its key and follows language changes.
// When the scene starts it, it takes the text of its own object, trims its key, remembers the
// label's own font and registers with LocalizingManager::_this; destroyed, it unregisters.
#include <string>

#include "foundation/localization/Language_Type.hpp"
#include "platform/core/Component.hpp"

namespace platform {
class Text;
}

namespace qm {

class LocalizingText : public platform::Component {
public:
    std::string _key;                      // set on the scene object
    Language_Type _lang = Language_Type::END;  // the language last applied by a change
    platform::Ref<platform::Text> _text;
    std::string _fontOri;

    void Start() override;
    void OnDestroy() override;

    void SetText(const std::string& text);
    // Only when the language differs from the last one applied; then stores it.
    void SetText(Language_Type lang, const std::string& text);
    void SetFont(const std::string& font);
    void ReturnOriFont();
    const std::string& GetKey() const { return _key; }
};

}  // namespace qm
