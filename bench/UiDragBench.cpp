// Cost of one drag event over a screen of UI images: a scroll list of icon cells laid out by
// a grid group, over a full-screen pad that takes the drag (as the battle's move stick and
// the lobby's lists do). Range: the number of images.
#include <benchmark/benchmark.h>

#include "platform/core/Component.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/LayoutGroup.hpp"
#include "platform/ui/PointerEventData.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiFactory.hpp"

using namespace platform;

namespace {

struct Pad : Component, IPointerDownHandler, IDragHandler {
    int drags = 0;
    void OnPointerDown(PointerEventData&) override {}
    void OnDrag(PointerEventData& e) override { drags += e.pointerCurrentRaycast ? 1 : 0; }
};

void BM_UiDrag(benchmark::State& state) {
    World world;
    Canvas* canvas = UiFactory::CreateCanvas(world, "Canvas", 1080, 1920);
    GameObject* pad = UiFactory::CreateObject(world, "Pad", canvas->transform(), UiFactory::Stretch());
    pad->AddComponent<Image>();
    pad->AddComponent<Pad>();
    GameObject* list = UiFactory::CreateObject(world, "List", canvas->transform(), UiFactory::Stretch());
    auto* grid = list->AddComponent<GridLayoutGroup>();
    grid->cellSize = {40, 40};
    grid->spacing = {4, 4};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 24;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        Image* icon = UiFactory::CreateImage(world, "Icon", list->transform(), {{0, 0}, {40, 40}});
        icon->raycastTarget = i % 4 != 0;  // some are decoration only
    }
    world.Step(1.0f / 60);
    EventSystem& events = world.Get<EventSystem>();
    events.PointerDown(0, {20, 20});
    float x = 20;
    for (auto _ : state) {
        x = x > 1000 ? 20 : x + 7;
        events.PointerDrag(0, {x, 200 + x * 0.5f});
    }
    events.PointerUp(0, {x, 200});
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UiDrag)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace
