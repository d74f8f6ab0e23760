/*
 * Builds UI objects by creating a GameObject, giving it a RectTransform and then adding the
 * components of its kind. Images, texts and buttons all start from CreateObject, which applies the
 * rectangle; the canvas is built apart because its size comes from the caller or the screen. The
 * new component is returned, while the object itself is created in the World passed in.
 */
#include "platform/ui/UiFactory.hpp"

#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace platform {

Canvas* UiFactory::CreateCanvas(World& world, std::string name, float width, float height) {
    GameObject* go = world.CreateObject(std::move(name));
    go->AddComponent<RectTransform>();
    auto* canvas = go->AddComponent<Canvas>();
    go->AddComponent<GraphicRaycaster>();
    // Both sizes must be positive: 1280 by 0 follows the screen.
    if (width > 0 && height > 0) canvas->SetScreenSize(width, height);
    else canvas->SyncToScreen();
    return canvas;
}

GameObject* UiFactory::CreateObject(World& world, std::string name, Transform* parent, const UiRect& r) {
    GameObject* go = world.CreateObject(std::move(name), parent);
    auto* rt = go->AddComponent<RectTransform>();
    // SetLayout takes the anchors first and the position last, while UiRect lists the position
    // first.
    rt->SetLayout(r.anchorMin, r.anchorMax, r.pivot, r.size, r.anchoredPosition);
    return go;
}

Image* UiFactory::CreateImage(World& world, std::string name, Transform* parent, const UiRect& rect) {
    return CreateObject(world, std::move(name), parent, rect)->AddComponent<Image>();
}

Text* UiFactory::CreateText(World& world, std::string name, Transform* parent, std::string text, const UiRect& rect) {
    auto* t = CreateObject(world, std::move(name), parent, rect)->AddComponent<Text>();
    t->SetText(std::move(text));
    return t;
}

Button* UiFactory::CreateButton(World& world, std::string name, Transform* parent, const UiRect& rect,
                                std::string label) {
    GameObject* go = CreateObject(world, std::move(name), parent, rect);
    auto* image = go->AddComponent<Image>();
    auto* button = go->AddComponent<Button>();
    // The button is tied to the image on its own object.
    button->targetGraphic = image;
    if (!label.empty()) {
        Text* t = CreateText(world, "Text", go->transform(), std::move(label), Stretch());
        // Keeps the label, which covers the whole button, from taking the press meant for the
        // image beneath it.
        t->raycastTarget = false;
    }
    return button;
}

}  // namespace platform
