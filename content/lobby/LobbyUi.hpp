#pragma once
// Small builders shared by the lobby's screen files.
#include <string>

#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiFactory.hpp"

namespace content::lobby {

using platform::UiFactory;
using platform::UiRect;

inline platform::Text* Label(platform::World& w, const char* name, platform::Transform* parent, float x, float y,
                             std::string text = "") {
    return UiFactory::CreateText(w, name, parent, std::move(text), UiRect{{x, y}, {300, 60}});
}
inline platform::GameObject* Group(platform::World& w, const char* name, platform::Transform* parent) {
    return UiFactory::CreateObject(w, name, parent, UiFactory::Stretch());
}
// A button calling a method of its target (nothing once the target is gone).
template <typename T, typename... P, typename... A>
platform::Button* Bind(platform::World& w, const char* name, platform::Transform* parent, float x, float y, T* target,
                       void (T::*fn)(P...), A... args) {
    platform::Button* b = UiFactory::CreateButton(w, name, parent, UiRect{{x, y}, {240, 100}}, name);
    platform::Ref<T> ref(target);
    b->AddListener([ref, fn, args...] {
        if (T* t = ref.get()) (t->*fn)(args...);
    });
    return b;
}

}  // namespace content::lobby
