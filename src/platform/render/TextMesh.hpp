#pragma once
// Text drawn in the world on its object (the room number on a gate), facing along the
// object's forward axis, as tall as `characterSize` world units per font size step. Nothing
// is drawn; the state is what game code sets and tests read. It shows while it is active and
// enabled.
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace platform {

enum class TextMeshAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class TextMesh : public Component {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string value) { text_ = std::move(value); }
    // Shown: active, enabled and with something to show.
    bool visible() const { return isActiveAndEnabled() && !text_.empty(); }

    Color color = Color::White();
    int fontSize = 0;  // 0: the font's own size
    float characterSize = 1;
    TextMeshAnchor anchor = TextMeshAnchor::MiddleCenter;

private:
    std::string text_;
};

}  // namespace platform
