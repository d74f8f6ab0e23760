#pragma once
// Builders shared by the shop's screen files: decorations that leave taps to the buttons under them.
#include <string>

#include "content/lobby/LobbyUi.hpp"
#include "platform/core/Transform.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace content::lobby::shop_ui {

inline platform::Image* Icon(platform::World& w, const std::string& name, platform::Transform* parent,
                             float x, float y, float size = 80) {
    platform::Image* img = UiFactory::CreateImage(w, name, parent, UiRect{{x, y}, {size, size}});
    img->raycastTarget = false;
    return img;
}
inline platform::Text* Caption(platform::World& w, const std::string& name, platform::Transform* parent,
                               float x, float y, float width = 300) {
    platform::Text* t = UiFactory::CreateText(w, name, parent, "", UiRect{{x, y}, {width, 50}});
    t->raycastTarget = false;
    return t;
}
inline platform::GameObject* Area(platform::World& w, const std::string& name, platform::Transform* parent,
                                  float x, float y, float width, float height) {
    return UiFactory::CreateObject(w, name, parent, UiRect{{x, y}, {width, height}});
}

// A popup of the popup canvas placed under the registry's message popups, so the questions it asks
// come above it.
inline void BelowMessages(platform::GameObject* popup, platform::GameObject* messages) {
    if (!popup || !messages || popup->transform()->parent() != messages->transform()->parent()) return;
    popup->transform()->SetSiblingIndex(messages->transform()->GetSiblingIndex());
}

}  // namespace content::lobby::shop_ui
