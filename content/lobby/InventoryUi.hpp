/*
 * Thin wrappers over the UI factory that place an object and hand back the component the caller
 * wires into its screen. Pictures and labels ignore taps, so a button beneath them gets the touch.
 * Buttons tie their callback to a target component and stay silent once it has gone. The template
 * names are shared here so that registering a cell and instantiating it use the same key.
 */
#pragma once
// Small builders the equipment screens' content shares.
#include <functional>
#include <string>

#include "foundation/localization/LocalizingManager.hpp"
#include "foundation/localization/LocalizingText.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Scrollbar.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiFactory.hpp"

namespace content::lobby::inventoryui {

// Each name is both the key a template is registered under and the first name of the object it
// makes. Screens also store these names as the cell to create, so the registration must use the
// same constant.
inline constexpr const char* kSlotItem = "Inventory_Slot_Item";
inline constexpr const char* kSlotMat = "Inventory_Slot_Mat";
inline constexpr const char* kSlotPick = "Inventory_Slot_Pick";
inline constexpr const char* kPCSlot = "PC_Select_Slot";

inline platform::UiRect Full() { return platform::UiFactory::Stretch(); }
inline platform::UiRect At(platform::Vector2 pos, platform::Vector2 size) { return {pos, size}; }

// Used on instantiated cells, whose template has already given them a size. An object without a
// RectTransform is left as it is.
inline void Place(platform::GameObject* go, platform::Vector2 pos, platform::Vector2 size) {
    if (auto* r = go->GetComponent<platform::RectTransform>()) {
        r->SetAnchoredPosition(pos);
        r->SetSizeDelta(size);
    }
}
inline platform::GameObject* Panel(platform::World& w, const std::string& name, platform::Transform* parent,
                                   const platform::UiRect& rect) {
    return platform::UiFactory::CreateObject(w, name, parent, rect);
}
inline platform::Image* Picture(platform::World& w, const std::string& name, platform::Transform* parent,
                                const platform::UiRect& rect) {
    auto* img = platform::UiFactory::CreateImage(w, name, parent, rect);
    // A picture laid over a button would otherwise catch the tap itself. Popup backgrounds turn
    // this back on after the call.
    img->raycastTarget = false;
    return img;
}
inline platform::Text* Label(platform::World& w, const std::string& name, platform::Transform* parent, std::string text,
                             const platform::UiRect& rect) {
    auto* t = platform::UiFactory::CreateText(w, name, parent, std::move(text), rect);
    t->raycastTarget = false;
    return t;
}
// A label showing its scene key's text, that follows language changes.
inline platform::Text* LocalisedLabel(platform::World& w, const std::string& name, platform::Transform* parent,
                                      const char* key, const platform::UiRect& rect) {
    // The key is the fallback text: with no localizing manager yet, the label shows the key
    // itself.
    std::string text = key;
    if (auto* loc = qm::LocalizingManager::_this.get()) text = loc->GetLocalizingValue_Scene(key);
    platform::Text* t = Label(w, name, parent, std::move(text), rect);
    t->gameObject()->AddComponent<qm::LocalizingText>()->_key = key;
    return t;
}
// A button whose tap reaches the target while it lives.
template <typename C>
platform::Button* Button(platform::World& w, const std::string& name, platform::Transform* parent,
                         const platform::UiRect& rect, C* target, std::function<void()> call) {
    auto* b = platform::UiFactory::CreateButton(w, name, parent, rect);
    // Callers capture raw pointers in the callback, so this check is what keeps a late tap from
    // using a destroyed component. It covers the target only; anything else the callback captures
    // must live as long.
    platform::Ref<C> ref(target);
    b->AddListener([ref, call = std::move(call)] {
        if (ref.get()) call();
    });
    return b;
}
inline platform::Scrollbar* Bar(platform::World& w, const std::string& name, platform::Transform* parent,
                                const platform::UiRect& rect) {
    auto* go = platform::UiFactory::CreateObject(w, name, parent, rect);
    auto* bar = go->AddComponent<platform::Scrollbar>();
    // The direction is set here so that the bars of the vertical lists agree with each other.
    bar->direction = platform::Scrollbar::Direction::BottomToTop;
    return bar;
}

}  // namespace content::lobby::inventoryui
