/*
 * Checks which object gets a press, drag, release or click when several lie under the pointer.
 * Most tests build a small canvas scene, send input through UiDriver or straight into the
 * InputQueue, step the world and compare a log written by the handlers. The ranking test also asks
 * EventSystem for its raycast list, and the last test checks the cast that finds handler
 * interfaces on a component. The canvases are 1080 by 1920, so a tap at (540, 960) hits the
 * middle, where an object placed at {0, 0} sits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Graphic.hpp"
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
    // Owned by the test and shared by its pads, so the order of events across pads is kept. It
    // must be set before the first event, since Add uses it unchecked.
    std::vector<std::string>* log = nullptr;
    // Gives entries such as "Left down 100,500 touches=1". The touch count is read during the
    // call, so it shows whether a finger is counted before or after its handler runs.
    void Add(const char* what, const PointerEventData& e) {
        log->push_back(fmt::format("{} {} {:.0f},{:.0f} touches={}", name(), what, e.position.x, e.position.y,
                                   Input::touchCount()));
    }
    void OnPointerDown(PointerEventData& e) override { Add("down", e); }
    void OnDrag(PointerEventData& e) override { Add("drag", e); }
    void OnPointerUp(PointerEventData& e) override { Add("up", e); }
    void OnPointerClick(PointerEventData& e) override { Add("click", e); }
};

// The members are initialised in the order they are declared, and both the canvas and the driver
// are built from the world, so the world has to stay first.
struct UiScene {
    World world;
    Canvas* canvas = UiFactory::CreateCanvas(world, "Canvas", 1080, 1920);
    UiDriver ui{world};
    std::vector<std::string> clicks;

    Button* AddButton(const std::string& name, Transform* parent, Vector2 pos, Vector2 size = {200, 100}) {
        Button* b = UiFactory::CreateButton(world, name, parent, {pos, size});
        // The listener keeps a pointer to this scene, so a scene must stay where it is once it has
        // buttons. The name is copied, as the argument may be gone by the time of a click.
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
             // As first sibling the popup would be the lowest if the hierarchy decided, so its
             // sorting order alone can make it win.
             popup->transform()->SetAsFirstSibling();
             s.AddButton("PopupBtn", popup->transform(), {0, 0});
         },
         {"PopupBtn"}},
        {"a part of a list clipped away by its view's mask takes nothing",
         [](UiScene& s) {
             // The view spans y 1360 to 1560. Its button is moved 500 down, back to the middle of
             // the screen, so the tap is inside the button's own rect but outside the mask.
             GameObject* view = UiFactory::CreateObject(s.world, "View", s.root(), {{0, 500}, {400, 200}});
             view->AddComponent<RectMask2D>();
             s.AddButton("Clipped", view->transform(), {0, -500});
         },
         {"Front"}},
        {"a child drawn over its button hands the press to the button",
         [](UiScene& s) {
             auto* front = s.world.Find("Canvas/Front");
             // The icon is hit first but handles nothing itself, so the press goes up to the
             // parent that does.
             UiFactory::CreateImage(s.world, "Icon", front->transform(), {{0, 0}, {50, 50}});
         },
         {"Front"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UiScene s;
        // Both buttons have the same place and size, so only their order tells them apart. Each
        // case then adds to this scene before the tap.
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
    // The cases fall into two kinds. An object that is not hit at all lets the click through to
    // "Under", while one that is hit but locked swallows it and nobody is clicked.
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
        // The locked button gets a canvas of its own above the first, so that disabling its canvas
        // leaves "Under" working.
        Canvas* top = UiFactory::CreateCanvas(s.world, "Top", 1080, 1920);
        top->sortingOrder = 1;
        s.AddButton("Under", s.root(), {0, 0});
        Button* locked = s.AddButton("Locked", top->transform(), {0, 0});
        c.lock(locked);
        s.ui.Tap({540, 960});
        EXPECT_EQ(s.clicks, c.expected);
        // Checked apart from the click log, so a click counted without reaching the listener would
        // show too.
        EXPECT_EQ(locked->clickCount(), 0);
    }
}

TEST(PointerRouting, ADragStaysWithTheHandlerThatGotThePress) {
    UiScene s;
    std::vector<std::string> log;
    // The pads are centred at x 270 and 810 and each is 540 wide, so they meet at x 540 and fill
    // the screen between them.
    for (auto [name, x] : {std::pair{"Left", -270.0f}, std::pair{"Right", 270.0f}}) {
        auto* go = UiFactory::CreateObject(s.world, name, s.root(), {{x, 0}, {540, 1920}});
        go->AddComponent<Image>();
        // The Image is what a raycast hits; the Pad only handles the events.
        go->AddComponent<Pad>()->log = &log;
    }
    auto& q = s.world.Get<InputQueue>();
    q.PointerDown({100, 500});
    s.ui.Step();
    q.PointerDown({900, 500}, 1);  // a second finger on the other pad
    // No pointer id is given, so this moves the first finger. It is queued after the second
    // finger's press, and the log keeps that order within the step.
    q.PointerDrag({400, 500});
    s.ui.Step();
    q.PointerDrag({700, 600});  // over the other pad now
    q.PointerUp({900, 500}, 1);
    s.ui.Step();
    // Released over the other pad, the first finger gives Left its up but no click. The second
    // finger went down and up on Right, so there a click follows the up.
    q.PointerUp({800, 600});
    s.ui.Step();
    // A lifted finger is no longer counted when its own up arrives: the count reads 1 at Right's
    // up and 0 at Left's.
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
    // Gives the view something to hit where no cell lies. The last drag needs it, because by then
    // the cell has scrolled out of the view.
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollRect>();
    // Fixed by its top edge to the top of the view. The content is 1000 high in a view of 400,
    // which leaves 600 to scroll.
    GameObject* content = UiFactory::CreateObject(s.world, "Content", view->transform(),
                                                  {{0, 0}, {400, 1000}, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}});
    scroll->content = content->GetComponent<RectTransform>();
    scroll->horizontal = false;
    // The cell covers the top 200 px of the content, y 960 to 1160 on screen, so the drag from y
    // 1100 starts on it.
    Button* cell = UiFactory::CreateButton(s.world, "Cell", content->transform(), {{0, -100}, {400, 200}, {0.5f, 1}, {0.5f, 1}});
    cell->AddListener([&] { s.clicks.push_back("Cell"); });
    // 1 is the top of the content and 0 the bottom.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);

    s.ui.Click("Canvas/View/Content/Cell");
    EXPECT_EQ(s.clicks, std::vector<std::string>{"Cell"});
    s.ui.Drag({540, 1100}, {540, 1400});  // 300 px up of 600 to scroll
    EXPECT_EQ(s.clicks, std::vector<std::string>{"Cell"}) << "the drag went to the list";
    // 300 of 600 px scrolled takes the position from 1 to 0.5.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-4f);
    // The pointer travels 1100 px but only 300 are left, so the position has to stop at 0.
    s.ui.Drag({540, 900}, {540, 2000}, 2);  // held at the bottom end
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);
}

// The touch switch of a canvas: on, the canvas's full-screen blocker stops touches; off,
// they reach the canvas below. A nested canvas with a switch of its own follows its own.
TEST(PointerRouting, ACanvasRaycasterSwitchesItsTouchesOnAndOff) {
    struct Case {
        const char* what;
        bool tutorialOn;
        bool nestedOn;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"on: the blocker takes the tap", true, true, {}},
        {"off: the tap reaches the game", false, false, {"Game"}},
        {"off, nested switch on: the nested button still takes it", false, true, {"Skip"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiScene s;
        s.AddButton("Game", s.root(), {0, 0});
        Canvas* tutorial = UiFactory::CreateCanvas(s.world, "Tutorial", 1080, 1920);
        tutorial->sortingOrder = 10;
        // The switch is separate from the canvas: the canvas stays enabled in every case, and only
        // its touches are turned off.
        auto* raycaster = tutorial->GetComponent<GraphicRaycaster>();
        ASSERT_NE(raycaster, nullptr) << "a canvas comes with its switch";
        UiFactory::CreateImage(s.world, "Dim", tutorial->transform(), UiFactory::Stretch());
        GameObject* box = UiFactory::CreateObject(s.world, "Box", tutorial->transform(), {{0, 0}, {300, 300}});
        // The nested canvas is made by hand from the two components, so that it has a switch of
        // its own inside the tutorial's canvas.
        box->AddComponent<Canvas>();
        auto* nested = box->AddComponent<GraphicRaycaster>();
        // Hidden while the tutorial is on, as it lies over the blocker and would take the tap
        // there. In the two other cases it is shown, and the nested switch alone decides between
        // "Skip" and "Game".
        s.AddButton("Skip", box->transform(), {0, 0}, {300, 300})->gameObject()->SetActive(!c.tutorialOn);
        raycaster->SetEnabled(c.tutorialOn);
        nested->SetEnabled(c.nestedOn);
        s.ui.Tap({540, 960});
        EXPECT_EQ(s.clicks, c.expected);
    }
}

// At the battle's frame rate, a drag reports what lies under the pointer now: the image it
// crosses into, not one that was hidden or moved away since the press.
TEST(PointerRouting, ADragSeesWhatIsUnderThePointerNow) {
    struct Tracker : Component, IPointerDownHandler, IDragHandler {
        std::vector<std::string> seen;
        void OnPointerDown(PointerEventData&) override {}
        void OnDrag(PointerEventData& e) override {
            // Notes the object under the pointer, not the one that gets the drag. That stays the
            // pad throughout, so the two differ as soon as an icon is crossed.
            seen.push_back(e.pointerCurrentRaycast ? e.pointerCurrentRaycast->name() : "-");
        }
    };
    UiScene s;
    GameObject* pad = UiFactory::CreateObject(s.world, "Pad", s.root(), UiFactory::Stretch());
    pad->AddComponent<Image>();
    auto* tracker = pad->AddComponent<Tracker>();
    // Ten columns by four rows. The row comes from a whole-number division made before the cast:
    // icon 13 is column 3 of row 1, centred at (390, 910).
    for (int i = 0; i < 40; ++i)  // a field of icons over the pad, 100 px apart
        UiFactory::CreateImage(s.world, fmt::format("Icon{}", i), s.root(),
                               {{-450.0f + 100.0f * static_cast<float>(i % 10), -150.0f + 100.0f * static_cast<float>(i / 10)},
                                {80, 80}});
    // Row 1 of the icons spans y 870..950; icon 1c spans x 50 + 100c .. 130 + 100c.
    auto& q = s.world.Get<InputQueue>();
    q.PointerDown({40, 910});  // left of the icons: the pad takes the press
    s.world.Step(1.0f / 60);
    // Along y 910, x 90 is on Icon10 and 140 is in the gap between 130 and 150. At 390 and 490 the
    // icon is taken away just before the pointer arrives, so the pad shows through. 1000 is on
    // Icon19.
    for (float x : {90.0f, 140.0f, 390.0f, 490.0f, 1000.0f}) {
        if (x == 390.0f) s.world.Find("Canvas/Icon13")->SetActive(false);
        // This puts Icon14 exactly where Icon19 is. Icon19 still wins at x 1000, being the later
        // sibling.
        if (x == 490.0f) s.world.Find("Canvas/Icon14")->transform()->SetPosition({1000, 910, 0});
        q.PointerDrag({x, 910});
        s.world.Step(1.0f / 60);
    }
    // y 960 is in the gap between row 1, which ends at 950, and row 2, which starts at 970.
    q.PointerDrag({1000, 960});
    s.world.Step(1.0f / 60);
    q.PointerUp({1000, 960});
    s.world.Step(1.0f / 60);
    EXPECT_EQ(tracker->seen, (std::vector<std::string>{"Icon10", "Pad", "Pad", "Pad", "Icon19", "Pad"}));
}

// Raycasts look under the canvases only, yet rank as a walk of the whole world would: of one
// sorting order, later in the hierarchy is on top, wherever the canvas sits (a root, under a
// plain object, moved under another canvas after it woke), and each graphic counts once.
TEST(PointerRouting, RaycastsRankEveryCanvasInHierarchyOrder) {
    UiScene s;
    s.AddButton("Back", s.root(), {0, 0});
    Canvas* moved = UiFactory::CreateCanvas(s.world, "Moved", 1080, 1920);
    s.AddButton("MovedBtn", moved->transform(), {0, 0});
    Canvas* held = UiFactory::CreateCanvas(s.world, "Held", 1080, 1920);  // woke before Later
    Canvas* later = UiFactory::CreateCanvas(s.world, "Later", 1080, 1920);
    s.AddButton("LaterBtn", later->transform(), {0, 0});
    GameObject* holder = s.world.CreateObject("Holder");  // yet it ends up last
    // Held goes from second last to last in the hierarchy, because Holder was created after Later.
    // A ranking by the order in which canvases woke would put it below Later.
    held->transform()->SetParent(holder->transform());
    s.AddButton("HeldBtn", held->transform(), {0, 0});
    GameObject* plain = UiFactory::CreateObject(s.world, "NoCanvas", nullptr, {{0, 0}, {400, 400}});
    plain->AddComponent<Image>();  // outside every canvas: never hit
    moved->transform()->SetParent(s.root());  // now nested in the first canvas, after Back
    s.AddButton("Front", s.root(), {0, 0});

    // Lists the hits from the top down.
    auto names = [&] {
        std::vector<std::string> out;
        for (GameObject* go : s.world.Get<EventSystem>().RaycastAll({540, 960})) out.push_back(go->name());
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"HeldBtn", "LaterBtn", "Front", "MovedBtn", "Back"}));
    // The first name in the list must also be the one a real tap reaches.
    s.ui.Tap({540, 960});
    EXPECT_EQ(s.clicks, std::vector<std::string>{"HeldBtn"});

    // Switching off the holder removes HeldBtn although its canvas was not touched, and a sorting
    // order of -1 sinks LaterBtn below everything of order 0.
    holder->SetActive(false);
    later->sortingOrder = -1;
    EXPECT_EQ(names(), (std::vector<std::string>{"Front", "MovedBtn", "Back", "LaterBtn"}));
    s.world.Destroy(s.root()->Find("Front")->gameObject());
    s.world.Step(1.0f / 60);
    // With Front destroyed the next in the list, MovedBtn, gets the tap. The click log still holds
    // the first tap.
    s.ui.Tap({540, 960});
    EXPECT_EQ(s.clicks, (std::vector<std::string>{"HeldBtn", "MovedBtn"}));
}

// The memoised handler cast gives dynamic_cast's answer for each type, the first time and every
// time after, whether the interface lies before or after the component part of the object.
TEST(PointerRouting, MemoCastAgreesWithDynamicCast) {
    // With the interface as first base, the Component part lies further into the object, so the
    // cast has to move the pointer back. In DragLast it has to move it forward.
    struct DragFirst : IDragHandler, Component {
        void OnDrag(PointerEventData&) override {}
    };
    struct DragLast : Component, IPointerUpHandler, IDragHandler {
        void OnPointerUp(PointerEventData&) override {}
        void OnDrag(PointerEventData&) override {}
    };
    // Has neither interface, so "no" is an answer that must be remembered correctly as well.
    struct Plain : Component {};
    World world;
    GameObject* go = world.CreateObject("go");
    std::vector<Component*> all = {go->AddComponent<DragFirst>(), go->AddComponent<DragLast>(), go->AddComponent<Plain>()};
    // The first pass meets each type for the first time, the second asks again about types already
    // seen.
    for (int pass = 0; pass < 2; ++pass)
        for (Component* c : all) {
            EXPECT_EQ(detail::MemoCast<IDragHandler>(c), dynamic_cast<IDragHandler*>(c));
            EXPECT_EQ(detail::MemoCast<IPointerUpHandler>(c), dynamic_cast<IPointerUpHandler*>(c));
        }
    EXPECT_EQ(detail::MemoCast<IDragHandler>(nullptr), nullptr);
}
