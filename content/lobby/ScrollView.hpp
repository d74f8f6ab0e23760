#pragma once
// The lobby's scrolled lists: a viewport that clips, the list's content inside it and its bar.
#include "platform/core/GameObject.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/LayoutGroup.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Scrollbar.hpp"

namespace content::lobby {

// Makes `view` a vertical list's scroll view: it clips what it holds to its rectangle and takes
// the drags that start anywhere on it; `content` (a layout group) hangs from its top across its
// width and grows down to its layout's height; `bar` follows the content and moves it. Bar 1
// shows the top.
inline platform::ScrollRect* VerticalScrollView(platform::GameObject* view, platform::GameObject* content,
                                                platform::Scrollbar* bar) {
    if (!view->GetComponent<platform::Graphic>()) view->AddComponent<platform::Image>();
    view->AddComponent<platform::RectMask2D>();
    auto* rt = content->GetComponent<platform::RectTransform>();
    rt->SetLayout({0, 1}, {1, 1}, {0.5f, 1}, {0, rt->size().y}, {0, 0});
    content->AddComponent<platform::ContentSizeFitter>()->verticalFit =
        platform::ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = view->AddComponent<platform::ScrollRect>();
    scroll->content = rt;
    scroll->horizontal = false;
    scroll->movementType = platform::ScrollRect::MovementType::Clamped;
    scroll->SetVerticalScrollbar(bar);
    return scroll;
}

}  // namespace content::lobby
