/*
 * Checks how rewards are turned into pictures and text, from the pure lookup up to whole slots and
 * lists. LookOf maps a reward to names without needing a world; SetData then applies a reward to a
 * slot, which the atlas test follows through to real sprites. The list test feeds several rewards
 * and then one to the same popup, so leftovers of the first call would show. Worlds here are built
 * by hand, and the parts a test reads are attached before SetData is called.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/ui/MyAtlasManager.hpp"
#include "platform/ui/Image.hpp"

#include "lobby/MainScene_ItemSlot_Common.hpp"
#include "lobby/MainScene_Popup_RewardList.hpp"
#include "platform/core/World.hpp"

namespace qm {
namespace {

TEST(RewardSlot, EachRewardTypeDrawsItsBackgroundIconAndAmount) {
    // One row holds the inputs for Create and the look expected from it. An empty icon or content
    // is itself an expected value when drawn is true: type 41 shows its class 3 background and its
    // item's icon but no amount.
    struct Case {
        int32_t type;
        const char* no;
        int32_t amount, cls;
        bool drawn;
        const char *bg, *icon, *content;
    };
    const Case cases[] = {
        {11, "", 100, 0, true, "bg_slot_material", "icon_gold", "100"},
        {21, "", 30, 0, true, "bg_slot_material", "icon_cash", "30"},
        {31, "", 5, 0, true, "bg_slot_material", "icon_stamina", "5"},
        {41, "10010001", 1, 3, true, "bg_slot_class_3", "10010001", ""},
        {42, "42001", 7, 0, true, "bg_slot_material", "42001", "7"},
        {101, "", 2, 0, true, "bg_slot_material", "icon_material_random", "2"},
        {402, "", 1, 0, true, "bg_slot_class_2", "item_helmet_random", "1"},
        {9906, "", 1, 0, true, "bg_slot_class_6", "item_equipment_random", "1"},
        {707, "", 1, 0, true, "bg_slot_class_7", "", "1"},
        {10000, "2", 1, 0, true, "bg_slot_empty", "invite_2", ""},
        {13, "", 1, 0, false, "", "", ""},
        {9907, "", 1, 0, false, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto look = MainScene_ItemSlot_Common::LookOf(RewardListData::Create(c.type, c.no, c.amount, c.cls));
        EXPECT_EQ(look.drawn, c.drawn);
        // For a type that is not drawn, the names are left unchecked, so the empty strings in
        // those rows claim nothing.
        if (!c.drawn) continue;
        EXPECT_EQ(look.bg, c.bg);
        EXPECT_EQ(look.icon, c.icon);
        EXPECT_EQ(look.content, c.content);
    }
}

// The random rewards take their pictures from the item and material atlases, with no miss.
TEST(RewardSlot, RandomRewardsFindTheirPictures) {
    platform::WorldOptions options;
    // The environment variable overrides the content folder; without it the one in the source tree
    // is used.
    const char* content = std::getenv("QM_CONTENT_DIR");
    options.app.dataPath = content ? content : QM_SOURCE_DIR "/content";
    platform::World world(options);
    std::vector<std::string> misses;
    // The sink is set before the atlases are loaded, so warnings from loading count as misses too,
    // along with those from the slots.
    world.SetLogSink([&](platform::LogLevel level, std::string_view text) {
        if (level >= platform::LogLevel::Warning) misses.emplace_back(text);
    });
    ASSERT_GT(MyAtlasManager::LoadPackagedAtlases(world), 0);
    // The packaged atlases must be loaded before AssignAtlases() is called, and both must be done
    // before a slot asks for a sprite.
    world.CreateObject("Atlas")->AddComponent<MyAtlasManager>()->AssignAtlases();
    auto* go = world.CreateObject("Slot");
    auto* slot = go->AddComponent<MainScene_ItemSlot_Common>();
    slot->_imgIcon = world.CreateObject("Icon", go->transform())->AddComponent<platform::Image>();
    slot->_imgBg = world.CreateObject("Bg", go->transform())->AddComponent<platform::Image>();
    for (int32_t type : {101, 203, 9906}) {
        SCOPED_TRACE(type);
        // Cleared on each round, so a picture left by the previous type cannot satisfy the check.
        slot->_imgIcon->sprite = nullptr;
        slot->SetData(RewardListData::Create(type, "", 1));
        EXPECT_NE(slot->_imgIcon->sprite, nullptr);
    }
    // front() is evaluated only when the check fails, and then the list has at least one entry.
    EXPECT_TRUE(misses.empty()) << misses.front();
}

TEST(RewardList, SlotsAndLinesFollowTheListAndASingleRewardShowsOnlyTheFirst) {
    platform::World world;
    auto* popup = world.CreateObject("RewardList")->AddComponent<MainScene_Popup_RewardList>();
    // Eight slots and four lines are more than the rewards need, so the test can also see which
    // ones are switched off.
    for (int i = 0; i < 8; ++i) {
        auto* go = world.CreateObject("Slot", popup->transform());
        auto* slot = go->AddComponent<MainScene_ItemSlot_Common>();
        slot->_txtContent = go->AddComponent<platform::Text>();
        popup->_listSlot.emplace_back(slot);
    }
    for (int i = 0; i < 4; ++i) popup->_goLine.emplace_back(world.CreateObject("Line", popup->transform()));
    // Draws the popup's state as text: S or L for an active slot or line, a dot for a hidden one,
    // with a bar between the groups. Six slots and all lines read "SSSSSS..|LLLL".
    auto shown = [&] {
        std::string s;
        for (auto& slot : popup->_listSlot) s += slot->gameObject()->activeSelf() ? 'S' : '.';
        s += '|';
        for (auto& line : popup->_goLine) s += line->activeSelf() ? 'L' : '.';
        return s;
    };
    popup->SetData(std::vector<RewardListData>(6, RewardListData::Create(11, "", 10)));
    EXPECT_EQ(shown(), "SSSSSS..|LLLL");
    EXPECT_EQ(popup->_listSlot[5]->_txtContent->text(), "10");
    // The single reward goes into the popup that just showed six, so slots two to six must be
    // hidden again and the first slot's "10" replaced by "3".
    popup->SetData(RewardListData::Create(21, "", 3));
    EXPECT_EQ(shown(), "S.......|L...");
    EXPECT_EQ(popup->_listSlot[0]->_txtContent->text(), "3");
}

TEST(RewardBoostSlot, ShowsTheValueAsAPercentage) {
    platform::World world;
    auto* go = world.CreateObject("Boost");
    auto* slot = go->AddComponent<MainScene_RewardBoostSlot>();
    slot->_txtDesc = go->AddComponent<platform::Text>();
    ConfigData data;
    // The value is text and is shown unscaled with a percent sign added: "150" becomes "150%".
    data._strValue1 = "150";
    slot->SetData(data);
    EXPECT_EQ(slot->_txtDesc->text(), "150%");
}

}  // namespace
}  // namespace qm
