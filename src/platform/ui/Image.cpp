/*
 * Sizes an image to its sprite and names that sprite, coping with none being set.
 */
#include "platform/ui/Image.hpp"

#include "platform/ui/RectTransform.hpp"

namespace platform {

void Image::SetNativeSize() {
    if (!sprite || (sprite->size.x <= 0 && sprite->size.y <= 0)) return;
    if (auto* rt = rectTransform()) {
        // Equal anchors make the size delta the whole size.
        rt->SetAnchors(rt->anchorMin(), rt->anchorMin());
        rt->SetSizeDelta(sprite->size);
    }
}

// The static string keeps the returned reference valid.
const std::string& Image::spriteName() const {
    static const std::string none;
    return sprite ? sprite->name : none;
}

}  // namespace platform
