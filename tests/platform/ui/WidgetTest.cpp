/*
 * Checks the widgets one by one: input field, dropdown, toggle group, scroll view with scrollbar,
 * sprite atlases, rich text and the rect layout. A recurring concern is when change events fire:
 * once for a real change and not at all for a repeated value, so that listeners writing back and
 * widgets linked to each other do not run in circles. Input goes through UiDriver as a user's
 * would, and setters are called directly where game code would call them. Sizes and positions are
 * worked out from a canvas of 1080 by 1920 whose middle is (540, 960).
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Dropdown.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/LayoutGroup.hpp"
#include "platform/ui/LayoutRebuilder.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Scrollbar.hpp"
#include "platform/ui/SpriteRegistry.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/UiDriver.hpp"
#include "platform/ui/UiFactory.hpp"

using namespace platform;

namespace {

// The canvas and the driver are both built from the world, which therefore has to be declared
// first.
struct UiScene {
    World world;
    Canvas* canvas = UiFactory::CreateCanvas(world, "Canvas", 1080, 1920);
    UiDriver ui{world};
    Transform* root() { return canvas->transform(); }
};

// Builds the field as a scene would hold it: an Image to receive touches, and a child Text that
// shows the content and has to be linked by hand.
InputField* AddField(UiScene& s, const std::string& name) {
    GameObject* go = UiFactory::CreateObject(s.world, name, s.root(), {{0, 0}, {400, 80}});
    go->AddComponent<Image>();
    auto* field = go->AddComponent<InputField>();
    field->textComponent = UiFactory::CreateText(s.world, "Text", go->transform(), "", UiFactory::Stretch());
    return field;
}

}  // namespace

TEST(InputField, FiresOnlyWhenItsTextChanges) {
    UiScene s;
    InputField* field = AddField(s, "Coupon");
    std::vector<std::string> changes;
    // The coupon popup writes what it gets back into the field; that must end there.
    field->onValueChanged.AddListener([&](const std::string& t) {
        changes.push_back(t);
        // Writes back the text the field already has. If that counted as a change, the listener
        // would call itself without end.
        field->SetText(t);
    });
    field->SetText("ABC");
    field->SetText("ABC");
    EXPECT_EQ(changes, std::vector<std::string>{"ABC"});
    EXPECT_EQ(s.ui.ReadText("Canvas/Coupon"), "ABC");

    field->SetCharacterLimit(4);
    // Cut to "ABCD", which is a change from "ABC" and fires once. Setting "ABCD" afterwards
    // changes nothing.
    field->SetText("ABCDEFG");
    field->SetText("ABCD");
    EXPECT_EQ(changes, (std::vector<std::string>{"ABC", "ABCD"}));
    field->SetTextWithoutNotify("");
    // The text did change here, to empty, but the silent setter tells no one.
    EXPECT_EQ(changes.size(), 2u);
}

TEST(InputField, TypingThroughTheQueueEndsTheEditOnce) {
    UiScene s;
    InputField* field = AddField(s, "Hp");
    field->contentType = InputField::ContentType::IntegerNumber;
    field->SetCharacterLimit(3);
    std::vector<std::string> changes, ends;
    field->onValueChanged.AddListener([&](const std::string& t) { changes.push_back(t); });
    field->onEndEdit.AddListener([&](const std::string& t) { ends.push_back(t); });

    // The characters are taken one at a time: "1", "2" and "3" pass, "a" and "." are no digits,
    // and "4" is past the limit of 3. Each one accepted fires a change, while the end of the edit
    // fires once, with the final text.
    ASSERT_TRUE(s.ui.Type("Canvas/Hp", "1a2.34"));
    EXPECT_EQ(field->text(), "123");
    EXPECT_EQ(changes, (std::vector<std::string>{"1", "12", "123"}));
    EXPECT_EQ(ends, std::vector<std::string>{"123"});
    EXPECT_FALSE(field->isFocused());

    // A locked field must neither take the character nor report the end of an edit.
    field->SetInteractable(false);
    s.ui.Type("Canvas/Hp", "9");
    EXPECT_EQ(field->text(), "123");
    EXPECT_EQ(ends.size(), 1u);
}

TEST(Dropdown, ValueChangesOnlyWhenTheChoiceDoes) {
    UiScene s;
    GameObject* go = UiFactory::CreateObject(s.world, "Picker", s.root(), {{0, 0}, {300, 80}});
    go->AddComponent<Image>();
    auto* dd = go->AddComponent<Dropdown>();
    dd->captionText = UiFactory::CreateText(s.world, "Label", go->transform(), "");
    std::vector<int> picks;
    dd->onValueChanged.AddListener([&](int v) { picks.push_back(v); });
    // The value starts at 0, so the caption takes the first option as soon as there is one.
    dd->AddOptions({"Empty", "Relic A", "Relic B"});
    EXPECT_EQ(s.ui.ReadText("Canvas/Picker"), "Empty");
    // The only real change of the test. It fires once, and the same value set by code afterwards
    // stays silent.
    s.ui.Choose("Canvas/Picker", 2);
    dd->SetValue(2);
    dd->SetValue(99);  // clamped to the last option: no change
    EXPECT_EQ(picks, std::vector<int>{2});
    EXPECT_EQ(s.ui.ReadText("Canvas/Picker"), "Relic B");
    // Back to 0 before the clearing, both without an event, so the count of picks stays at one.
    dd->SetValueWithoutNotify(0);
    dd->ClearOptions();
    EXPECT_EQ(dd->value(), 0);
    EXPECT_EQ(picks.size(), 1u);
}

TEST(Toggle, AGroupKeepsOneOn) {
    UiScene s;
    auto* group = s.canvas->gameObject()->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        // 200 px apart and 100 wide, so the toggles do not overlap and a click lands on just one.
        GameObject* go = UiFactory::CreateObject(s.world, "T" + std::to_string(i), s.root(), {{i * 200.0f, 0}, {100, 100}});
        go->AddComponent<Image>();
        auto* t = go->AddComponent<Toggle>();
        // Set before the toggle joins the group, so exactly one is on when the group is complete.
        t->SetIsOnWithoutNotify(i == 0);
        t->SetGroup(group);
        toggles.push_back(t);
    }
    // Turning T2 on has to turn T0 off through the group; nothing else in the test does so.
    s.ui.Click("Canvas/T2");
    EXPECT_EQ((std::vector<bool>{toggles[0]->isOn(), toggles[1]->isOn(), toggles[2]->isOn()}),
              (std::vector<bool>{false, false, true}));
    s.ui.Click("Canvas/T2");  // the last one on stays on
    EXPECT_TRUE(toggles[2]->isOn());
}

TEST(ScrollView, ScrollbarAndContentMoveTogether) {
    UiScene s;
    GameObject* view = UiFactory::CreateObject(s.world, "View", s.root(), {{0, 0}, {400, 400}});
    auto* scroll = view->AddComponent<ScrollRect>();
    // Starts with no height and hangs from the top edge of the view. The fitter below sets the
    // height from the slots.
    GameObject* content = UiFactory::CreateObject(s.world, "Content", view->transform(),
                                                  {{0, 0}, {400, 0}, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}});
    auto* layout = content->AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom, as the checks on the height and on Slot1 below
    // confirm.
    layout->padding = {10, 10, 20, 30};
    layout->spacing = 10;
    content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 5; ++i) UiFactory::CreateImage(s.world, "Slot" + std::to_string(i), content->transform(), {{0, 0}, {380, 100}});
    auto* bar = UiFactory::CreateObject(s.world, "Bar", s.root(), {{300, 0}, {20, 400}})->AddComponent<Scrollbar>();
    scroll->content = content->GetComponent<RectTransform>();
    scroll->SetVerticalScrollbar(bar);
    std::vector<float> barValues;
    bar->onValueChanged.AddListener([&](float v) { barValues.push_back(v); });

    // Lays everything out at once, so the sizes can be read without stepping a frame.
    LayoutRebuilder::RebuildAll(s.world);
    // 20 + 5 x 100 + 4 x 10 + 30: the padding the season list reads counts in.
    EXPECT_FLOAT_EQ(scroll->content->size().y, 590);
    // y grows upwards, so y + height is the top edge. From the view's top at 1160 go 20 of
    // padding, the 100 of Slot0 and 10 of spacing, which leaves 1030.
    Rect slot1 = s.world.Find("Canvas/View/Content/Slot1")->GetComponent<RectTransform>()->screenRect();
    EXPECT_FLOAT_EQ(slot1.y + slot1.height, 1160 - 20 - 100 - 10);
    EXPECT_FLOAT_EQ(slot1.x, 540 - 200 + 10);

    // From the bar to the content: at the bottom, the lower edge of the content meets that of the
    // view, 960 - 200 = 760.
    bar->SetValue(0);  // the bottom
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-5f);
    EXPECT_NEAR(scroll->content->screenRect().y, 760, 1e-3f);
    // Now the other way, from the content to the bar. The size of the handle is the share of the
    // content in view, 400 of 590.
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(bar->value(), 0.5f, 1e-5f);
    EXPECT_NEAR(bar->size(), 400.0f / 590.0f, 1e-5f);
    // One event for each of the two moves. A third would mean that the bar and the view answer
    // each other's updates.
    ASSERT_EQ(barValues.size(), 2u);
}

// A bar linked while its content is empty, the content then filled and grown around its middle:
// after the frame the bar tells where the content is, so setting it to 0 moves the content there.
TEST(ScrollView, ABarLinkedBeforeItsContentGrewFollowsTheContentAndMovesIt) {
    UiScene s;
    GameObject* view = UiFactory::CreateObject(s.world, "View", s.root(), {{0, 0}, {400, 200}});
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->vertical = false;
    GameObject* content =
        UiFactory::CreateObject(s.world, "Content", view->transform(), UiFactory::Stretch());
    content->AddComponent<HorizontalLayoutGroup>();
    content->AddComponent<ContentSizeFitter>()->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto* bar =
        UiFactory::CreateObject(s.world, "Bar", s.root(), {{0, -200}, {400, 20}})->AddComponent<Scrollbar>();
    // Makes 0 the left end, which the last position check relies on.
    bar->direction = Scrollbar::Direction::LeftToRight;
    scroll->content = content->GetComponent<RectTransform>();
    scroll->SetHorizontalScrollbar(bar);
    EXPECT_FLOAT_EQ(bar->value(), 0);
    for (int i = 0; i < 5; ++i)
        UiFactory::CreateImage(s.world, "Cell" + std::to_string(i), content->transform(),
                               {{0, 0}, {200, 200}});
    // Only a frame is stepped, with no rebuild asked for: the layout and the bar must both catch
    // up by themselves.
    s.world.Step(1.0f / 60);
    // 1000 wide around the view's middle: 300 of its 600 beyond the view lie to the left.
    EXPECT_NEAR(bar->value(), 0.5f, 1e-5f);
    // 400 of 1000 px are in view.
    EXPECT_NEAR(bar->size(), 0.4f, 1e-5f);
    // At 0 the left edges of content and view must meet. A bar that still held its old 0 would
    // take this for no change and leave the content 300 px off.
    bar->SetValue(0);
    EXPECT_NEAR(content->GetComponent<RectTransform>()->screenRect().x,
                view->GetComponent<RectTransform>()->screenRect().x, 1e-3f);
    // Nothing moved: the next frames leave the bar alone.
    std::vector<float> barValues;
    bar->onValueChanged.AddListener([&](float v) { barValues.push_back(v); });
    s.world.Step(1.0f / 60);
    s.world.Step(1.0f / 60);
    EXPECT_TRUE(barValues.empty());
}

TEST(SpriteRegistry, LoadsAtlasManifestsAndSkipsABrokenOne) {
    auto dir = std::filesystem::temp_directory_path() / "qm_ui_atlas_test";
    // The folder name is fixed, so what an interrupted run left behind is cleared first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "Atlas");
    // A sprite is given either as a bare name or as an object with its size. The numbers in the
    // next manifest are neither, which makes that one broken.
    std::ofstream(dir / "Atlas" / "Etc.json") << R"({"sprites": ["icon_gold", {"name": "icon_cash", "width": 64, "height": 32}]})";
    std::ofstream(dir / "Atlas" / "Relic.json") << R"({"sprites": [1, 2]})";

    WorldOptions o;
    o.app.dataPath = dir.string();
    World w(o);
    std::vector<std::string> errors;
    // Set before the registry is first asked for, so an error during loading cannot be missed.
    w.SetLogSink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    auto& sprites = w.Get<SpriteRegistry>();
    SpriteAtlasPtr etc = sprites.GetAtlas("Etc");
    ASSERT_TRUE(etc);
    EXPECT_TRUE(etc->GetSprite("icon_gold"));
    EXPECT_FALSE(etc->GetSprite("icon_stamina"));
    // The broken atlas counts as absent and costs one error that names it, while "Etc" beside it
    // still loads.
    EXPECT_FALSE(sprites.HasAtlas("Relic"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Atlas/Relic"), std::string::npos) << errors[0];

    UiScene s;
    Image* img = UiFactory::CreateImage(s.world, "Icon", s.root());
    // The sprite comes from the first world's registry and is used in a second world; the size in
    // its manifest becomes the native size.
    img->sprite = etc->GetSprite("icon_cash");
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform()->size(), (Vector2{64, 32}));
    // Amounts above 1 are held at 1.
    img->SetFillAmount(1.5f);
    EXPECT_EQ(img->fillAmount(), 1.0f);
    std::filesystem::remove_all(dir);
}

TEST(Text, RichTextTagsStayInTheText) {
    UiScene s;
    Text* t = UiFactory::CreateText(s.world, "Level", s.root(), "Lv <color=#84FF00>7</color>/30");
    // ReadText gives the text as it was set, tags included, so a test that compares what is shown
    // has to use PlainText.
    EXPECT_EQ(s.ui.ReadText("Canvas/Level"), "Lv <color=#84FF00>7</color>/30");
    EXPECT_EQ(t->PlainText(), "Lv 7/30");
}

// The factory's one-call layout ends where the four setters in turn end, bit for bit, under
// a stretched parent inside a turned, scaled one, from a position the object already had.
TEST(RectTransformLayout, OneCallEndsWhereTheFourSettersEnd) {
    World w;
    GameObject* root = w.CreateObject("Root");
    auto* rootRect = root->AddComponent<RectTransform>();
    // Fractions that floats cannot all hold exactly, here and below, make a different order of
    // arithmetic show up in the last bits.
    rootRect->SetSizeDelta({1080.5f, 1920.25f});
    root->transform()->SetLocalScale({0.37f, 0.37f, 1});
    GameObject* mid = w.CreateObject("Mid", root->transform());
    auto* midRect = mid->AddComponent<RectTransform>();
    // Anchors set apart tie the size to the parent: the width is 0.8 of the root's, less 13.3.
    midRect->SetAnchors({0.1f, 0.2f}, {0.9f, 0.7f});
    midRect->SetSizeDelta({-13.3f, 7.1f});
    midRect->SetAnchoredPosition({3.7f, -9.1f});
    struct Layout {
        Vector2 min, max, pivot, size, position;
    };
    // Three kinds of anchor: a single point, the full parent with an off-centre pivot, and a
    // stretch in x with a fixed line in y.
    const Layout layouts[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 40}, {0, 0}},
        {{0, 0}, {1, 1}, {0.3f, 0.9f}, {-20.5f, -10.25f}, {1.1f, -2.2f}},
        {{0.33f, 0.1f}, {0.66f, 0.1f}, {0, 1}, {7.77f, 3.33f}, {-123.456f, 654.321f}},
    };
    for (const Layout& l : layouts) {
        auto make = [&](const char* name) {
            GameObject* go = w.CreateObject(name, mid->transform());
            // Placed before it gets its RectTransform, so both ways start from the same earlier
            // position, with a z that is not 0.
            go->transform()->SetLocalPosition({5.5f, -6.25f, 2.5f});
            return go->AddComponent<RectTransform>();
        };
        RectTransform* four = make("Four");
        four->SetAnchors(l.min, l.max);
        four->SetPivot(l.pivot);
        four->SetSizeDelta(l.size);
        four->SetAnchoredPosition(l.position);
        RectTransform* one = make("One");
        one->SetLayout(l.min, l.max, l.pivot, l.size, l.position);
        const Vector3 a = four->transform()->localPosition(), b = one->transform()->localPosition();
        // Compares the bytes, which is stricter than ==: even 0 against -0 would fail.
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
        // Equal positions could come from different anchors or sizes, so the stored values are
        // compared as well.
        EXPECT_EQ(four->anchorMin(), one->anchorMin());
        EXPECT_EQ(four->anchorMax(), one->anchorMax());
        EXPECT_EQ(four->pivot(), one->pivot());
        EXPECT_EQ(four->sizeDelta(), one->sizeDelta());
    }
}
