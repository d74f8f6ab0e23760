#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/InputQueue.hpp"
#include "platform/ui/PointerEventData.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/UiDriver.hpp"
#include "platform/ui/UiFactory.hpp"

using namespace platform;

namespace {

// Records what reaches it, with the finger count seen at the time.
struct Pad : Component, IPointerDownHandler, IDragHandler, IPointerUpHandler, IPointerClickHandler {
    std::vector<std::string>* log = nullptr;
    void Add(const char* what, const PointerEventData& e) {
        log->push_back(fmt::format("{} {} {:.0f},{:.0f} touches={}", name(), what, e.position.x, e.position.y,
                                   Input::touchCount()));
    }
    void OnPointerDown(PointerEventData& e) override { Add("down", e); }
    void OnDrag(PointerEventData& e) override { Add("drag", e); }
    void OnPointerUp(PointerEventData& e) override { Add("up", e); }
    void OnPointerClick(PointerEventData& e) override { Add("click", e); }
};

struct UiScene {
    World world;
    Canvas* canvas = UiFactory::CreateCanvas(world, "Canvas", 1080, 1920);
    UiDriver ui{world};
    std::vector<std::string> clicks;

    Button* AddButton(const std::string& name, Transform* parent, Vector2 pos, Vector2 size = {200, 100}) {
        Button* b = UiFactory::CreateButton(world, name, parent, {pos, size});
        b->AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    Transform* root() { return canvas->transform(); }
};

}  // namespace

TEST(PointerRouting, ClickReachesTheTopmostButtonOnly) {
    struct Case {
        const char* what;
        void (*arrange)(UiScene&);
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"later sibling is on top", [](UiScene&) {}, {"Front"}},
        {"an image over the buttons takes the press",
         [](UiScene& s) { UiFactory::CreateImage(s.world, "Cover", s.root(), {{0, 0}, {400, 400}}); },
         {}},
        {"an image that is no raycast target lets it through",
         [](UiScene& s) { UiFactory::CreateImage(s.world, "Glass", s.root(), {{0, 0}, {400, 400}})->raycastTarget = false; },
         {"Front"}},
        {"a canvas of higher order wins whatever the hierarchy",
         [](UiScene& s) {
             Canvas* popup = UiFactory::CreateCanvas(s.world, "Popup", 1080, 1920);
             popup->sortingOrder = 5;
             popup->transform()->SetAsFirstSibling();
             s.AddButton("PopupBtn", popup->transform(), {0, 0});
         },
         {"PopupBtn"}},
        {"a child drawn over its button hands the press to the button",
         [](UiScene& s) {
             auto* front = s.world.Find("Canvas/Front");
             UiFactory::CreateImage(s.world, "Icon", front->transform(), {{0, 0}, {50, 50}});
         },
         {"Front"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UiScene s;
        s.AddButton("Back", s.root(), {0, 0});
        s.AddButton("Front", s.root(), {0, 0});
        c.arrange(s);
        s.ui.Tap({540, 960});
        EXPECT_EQ(s.clicks, c.expected);
    }
}

TEST(PointerRouting, InactiveDisabledOrLockedButtonsGetNothing) {
    struct Case {
        const char* what;
        void (*lock)(Button*);
        std::vector<std::string> expected;  // "Under" sits below the locked one
    };
    const std::vector<Case> cases = {
        {"inactive: not hit, the one under it gets the click", [](Button* b) { b->gameObject()->SetActive(false); }, {"Under"}},
        {"not interactable: takes the press, does nothing", [](Button* b) { b->SetInteractable(false); }, {}},
        {"canvas group not interactable", [](Button* b) { b->gameObject()->AddComponent<CanvasGroup>()->interactable = false; }, {}},
        {"canvas group not blocking: passes through",
         [](Button* b) { b->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
         {"Under"}},
        {"canvas disabled", [](Button* b) { b->gameObject()->transform()->parent()->gameObject()->GetComponent<Canvas>()->SetEnabled(false); }, {"Under"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UiScene s;
        Canvas* top = UiFactory::CreateCanvas(s.world, "Top", 1080, 1920);
        top->sortingOrder = 1;
        s.AddButton("Under", s.root(), {0, 0});
        Button* locked = s.AddButton("Locked", top->transform(), {0, 0});
        c.lock(locked);
        s.ui.Tap({540, 960});
        EXPECT_EQ(s.clicks, c.expected);
        EXPECT_EQ(locked->clickCount(), 0);
    }
}

TEST(PointerRouting, ADragStaysWithTheHandlerThatGotThePress) {
    UiScene s;
    std::vector<std::string> log;
    for (auto [name, x] : {std::pair{"Left", -270.0f}, std::pair{"Right", 270.0f}}) {
        auto* go = UiFactory::CreateObject(s.world, name, s.root(), {{x, 0}, {540, 1920}});
        go->AddComponent<Image>();
        go->AddComponent<Pad>()->log = &log;
    }
    auto& q = s.world.Get<InputQueue>();
    q.PointerDown({100, 500});
    s.ui.Step();
    q.PointerDown({900, 500}, 1);  // a second finger on the other pad
    q.PointerDrag({400, 500});
    s.ui.Step();
    q.PointerDrag({700, 600});  // over the other pad now
    q.PointerUp({900, 500}, 1);
    s.ui.Step();
    q.PointerUp({800, 600});
    s.ui.Step();
    EXPECT_EQ(log, (std::vector<std::string>{
                       "Left down 100,500 touches=1",
                       "Right down 900,500 touches=2",
                       "Left drag 400,500 touches=2",
                       "Left drag 700,600 touches=2",
                       "Right up 900,500 touches=1",
                       "Right click 900,500 touches=1",
                       "Left up 800,600 touches=0",
                   }));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(PointerRouting, DraggingAListScrollsItAndCancelsTheCellsClick) {
    UiScene s;
    GameObject* view = UiFactory::CreateObject(s.world, "View", s.root(), {{0, 0}, {400, 400}});
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = UiFactory::CreateObject(s.world, "Content", view->transform(),
                                                  {{0, 0}, {400, 1000}, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}});
    scroll->content = content->GetComponent<RectTransform>();
    scroll->horizontal = false;
    Button* cell = UiFactory::CreateButton(s.world, "Cell", content->transform(), {{0, -100}, {400, 200}, {0.5f, 1}, {0.5f, 1}});
    cell->AddListener([&] { s.clicks.push_back("Cell"); });
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);

    s.ui.Click("Canvas/View/Content/Cell");
    EXPECT_EQ(s.clicks, std::vector<std::string>{"Cell"});
    s.ui.Drag({540, 1100}, {540, 1400});  // 300 px up of 600 to scroll
    EXPECT_EQ(s.clicks, std::vector<std::string>{"Cell"}) << "the drag went to the list";
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-4f);
    s.ui.Drag({540, 900}, {540, 2000}, 2);  // held at the bottom end
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);
}
