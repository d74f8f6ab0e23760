// Icons by name from the sprite atlases, and the small UI components.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/tables/JsonDataManager.hpp"
#include "foundation/tables/JsonData_Total.hpp"
#include "foundation/ui/AnimationFunction.hpp"
#include "foundation/ui/BurnEffectControl.hpp"
#include "foundation/ui/GageUI.hpp"
#include "foundation/ui/MyAtlasManager.hpp"
#include "platform/core/World.hpp"
#include "platform/render/MaterialLibrary.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/SpriteRegistry.hpp"
#include "platform/ui/Text.hpp"

using namespace qm;

namespace {

using qm::GameMode;
using qm::MyAtlasManager;

// Holds a world with a small hand-made set of atlases and a manager bound to them, so each test
// can compare a getter's sprite name with a known list. Warnings are kept in order, because the
// tests use them to tell a quiet null from a logged one.
class AtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed before the manager exists, so a warning raised while it is set up would be
        // recorded too and break the tests that expect none. The comparison is for equality:
        // entries of other levels are not collected.
        world.SetLogSink([this](platform::LogLevel level, std::string_view text) {
            if (level == platform::LogLevel::Warning) warnings.emplace_back(text);
        });
        // The atlases are registered before AssignAtlases runs at the end of SetUp, so that the
        // manager has something to find. The first strings are the atlas names, and the lists are
        // the sprites they hold.
        auto& reg = world.Get<platform::SpriteRegistry>();
        reg.Register("Item", {"item_41020301", "item_41020305", "item_weapon_random", "item_drone_random"});
        reg.Register("Mat", {"icon_material_42001", "icon_material_random"});
        reg.Register("Etc", {"icon_gold", "icon_cash", "icon_stamina", "bg_slot_class_3", "icon_skill_7"});
        reg.Register("Relic", {"Relic_101", "Relic_Bg_2", "bg_relic_script_3"});
        reg.Register("Character", {"image_PC_10001"});
        reg.Register("ChapterImg", {"img_chapter2", "img_chapter_hell2"});
        reg.Register("AchieveIcon", {"icon_ac_5"});
        reg.Register("SlimeLogBook", {"slime_unknown", "slime_3001"});
        reg.Register("Wealth", {});
        atlas = world.CreateObject("Atlas")->AddComponent<MyAtlasManager>();
        atlas->AssignAtlases();
    }
    // Turns a null sprite into readable text, so a failed lookup shows up as a name mismatch
    // instead of dereferencing null.
    static std::string Name(const platform::SpritePtr& s) { return s ? s->name : "<none>"; }

    platform::World world;
    // Points at a component on an object created by the world; the test holds it without owning
    // it.
    MyAtlasManager* atlas = nullptr;
    std::vector<std::string> warnings;
};

// The getters run while the case array is being built, so every lookup has finished before the
// first comparison. The warning check at the end therefore covers all of them.
TEST_F(AtlasTest, NamingRules) {
    // Creating the component in SetUp is enough to make the static handle refer to it; the test
    // does no assignment of its own.
    EXPECT_EQ(MyAtlasManager::_this.get(), atlas);
    struct Case {
        platform::SpritePtr got;
        const char* expected;
    };
    // Equipment numbers are read in parts: in 41020305 the fourth to sixth digits give group 203,
    // and the equip getter answers with the image ending in 01. Reward type 41 keeps the number
    // whole and finds the one ending in 05, which is why SetUp registers both. Types such as 12,
    // 22 and 31 name a fixed icon, so their number can be empty.
    const Case cases[] = {
        {atlas->GetEquipSprite("41020305"), "item_41020301"},  // every class of group 203 shares one image
        {atlas->GetMaterialSprite("42001"), "icon_material_42001"},
        {atlas->GetEtcSprite(1), "icon_cash"},
        {atlas->GetEtcSprite("icon_stamina"), "icon_stamina"},
        {atlas->GetBgEquip(3), "bg_slot_class_3"},
        {atlas->GetEtcSprite_Skill("7"), "icon_skill_7"},
        {atlas->GetRandomSprite(101), "icon_material_random"},
        {atlas->GetRandomSprite(603), "item_drone_random"},
        {atlas->GetRewardSprite(12, ""), "icon_gold"},
        {atlas->GetRewardSprite(22, ""), "icon_cash"},
        {atlas->GetRewardSprite(31, ""), "icon_stamina"},
        {atlas->GetRewardSprite(41, "41020305"), "item_41020305"},  // the full number
        {atlas->GetRewardSprite(42, "42001"), "icon_material_42001"},
        {atlas->GetRewardSprite(101, ""), "icon_material_random"},
        {atlas->GetRewardSprite(604, ""), "item_weapon_random"},  // every random part shows the weapon
        {atlas->GetSlimeLogBookIcon(0), "slime_unknown"},
        {atlas->GetSlimeLogBookIcon(3001), "slime_3001"},
        {atlas->GetChapterImg(2, GameMode::HELL), "img_chapter_hell2"},
        {atlas->GetChapterImg(2, GameMode::NONE), "img_chapter2"},
        {atlas->GetRelicSprite("101"), "Relic_101"},
        {atlas->GetRelicSprite_IconBg("2"), "Relic_Bg_2"},
        {atlas->GetRelicSprite_DescBg("3"), "bg_relic_script_3"},
        {atlas->GetRelicSpriteFullName("Relic_101"), "Relic_101"},
        {atlas->GetCharacterSprite("10001"), "image_PC_10001"},
        {atlas->GetAchievementIcon(5), "icon_ac_5"},
    };
    for (const auto& c : cases) EXPECT_EQ(Name(c.got), c.expected);
    EXPECT_TRUE(warnings.empty());
}

// Separates two kinds of null. A code the naming rules do not list gives null in silence, while a
// lookup that should have found a picture gives null and leaves one warning.
TEST_F(AtlasTest, CodesNotListedGiveNoneQuietlyAndMissingNamesAreLogged) {
    // A non-empty number is passed so that the result depends on the type code. The code is
    // streamed to show which one failed, since the loop shares a single check.
    for (int type : {10, 20, 9901, 10000, 0}) EXPECT_EQ(atlas->GetRewardSprite(type, "1"), nullptr) << type;
    EXPECT_EQ(atlas->GetRandomSprite(207), nullptr);
    EXPECT_EQ(atlas->GetEtcSprite(3), nullptr);
    // Has to stand before the failing lookups below: it proves the quiet part added nothing, and
    // lets the indexes further down start from zero.
    EXPECT_TRUE(warnings.empty());

    EXPECT_EQ(atlas->GetMaterialSprite("49999"), nullptr);
    EXPECT_EQ(atlas->GetEquipSprite("12"), nullptr);  // too short to hold a group
    // The character sprite is registered in SetUp, so this null comes from the cleared atlas field
    // alone. The warning still has to name the sprite that was wanted.
    atlas->_atlCharacter = nullptr;
    EXPECT_EQ(atlas->GetCharacterSprite("10001"), nullptr);
    // Stops the test on a wrong count, because the indexed reads below would otherwise run past
    // the end. The entries follow the order of the three failing calls.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find("icon_material_49999"), std::string::npos);
    EXPECT_NE(warnings[0].find("Mat"), std::string::npos);
    // Here the warning quotes the number as it was passed in, where the other two contain a
    // finished sprite name.
    EXPECT_NE(warnings[1].find("\"12\""), std::string::npos);
    EXPECT_NE(warnings[2].find("image_PC_10001"), std::string::npos);
}

// The packaged atlases hold every icon the naming rules give for the packaged table set.
TEST(PackagedAtlases, CoverTheTableSet) {
    const char* content = std::getenv("QM_CONTENT_DIR");
    // Ends the test when the variable is unset, since building a std::string from a null pointer
    // is undefined.
    ASSERT_NE(content, nullptr);
    // The data path goes into the options first because the world takes them in its constructor.
    platform::WorldOptions options;
    options.app.dataPath = content;
    platform::World world(options);
    std::vector<std::string> misses;
    // Unlike the AtlasTest sink this one takes warnings and anything above them. It is in place
    // before loading starts, so a problem logged while reading atlases or tables also fails the
    // last check.
    world.SetLogSink([&](platform::LogLevel level, std::string_view text) {
        if (level >= platform::LogLevel::Warning) misses.emplace_back(text);
    });
    // Loading comes before AssignAtlases, the same order as in AtlasTest, and has to report all
    // nine atlases.
    EXPECT_EQ(MyAtlasManager::LoadPackagedAtlases(world), 9);
    // The tables are read a few lines below without a world step in between, so adding the
    // component must already have filled them.
    auto* tablesManager = world.CreateObject("Tables")->AddComponent<JsonDataManager>();
    auto* atlas = world.CreateObject("Atlas")->AddComponent<MyAtlasManager>();
    atlas->AssignAtlases();
    const JsonData_Total& t = *tablesManager->jsonDataTotal;
    // With an empty table the loops below would run zero times and pass without testing anything.
    ASSERT_FALSE(t.listEquipmentData.empty());

    int asked = 0;
    // Counts each lookup and tells whether it found a sprite. The result goes through EXPECT_TRUE
    // at the call, so a failure can print the row it belongs to and the walk goes on.
    auto expect = [&](const platform::SpritePtr& s) {
        ++asked;
        return s != nullptr;
    };
    for (const auto& e : t.listEquipmentData) EXPECT_TRUE(expect(atlas->GetEquipSprite(e.No))) << e.No;
    for (const auto& m : t.listMaterialData) EXPECT_TRUE(expect(atlas->GetMaterialSprite(m.No))) << m.No;
    // A relic needs three pictures: its own by number and two backgrounds by rank. The rank is
    // turned into text because those getters take strings.
    for (const auto& r : t.listRelicData) {
        EXPECT_TRUE(expect(atlas->GetRelicSprite(r.No))) << r.No;
        EXPECT_TRUE(expect(atlas->GetRelicSprite_IconBg(std::to_string(r.Rank))));
        EXPECT_TRUE(expect(atlas->GetRelicSprite_DescBg(std::to_string(r.Rank))));
    }
    for (const auto& c : t.listCharacterData) {
        EXPECT_TRUE(expect(atlas->GetCharacterSprite(c.No))) << c.No;
        EXPECT_TRUE(expect(atlas->GetEtcSprite_Skill(c.Skill_No))) << c.Skill_No;
    }
    for (const auto& ch : t.listChapterData) {
        // Rows with another mode are passed over, so no chapter picture is demanded for them.
        if (ch.Mode == 1 || ch.Mode == 2) {
            EXPECT_TRUE(expect(atlas->GetChapterImg(ch.No, static_cast<GameMode>(ch.Mode)))) << ch.No;
        }
    }
    for (const auto& a : t.listAchievementData) EXPECT_TRUE(expect(atlas->GetAchievementIcon(a.Type)));
    for (const auto& s : t.listSlimeBookData) EXPECT_TRUE(expect(atlas->GetSlimeLogBookIcon(s.Monster_No)));
    // One generic lambda serves all reward tables, although some store Reward_No as a string and
    // others as a number. The choice must be made with if constexpr: with a plain if both branches
    // would be compiled, and std::to_string does not accept a string.
    auto rewards = [&](const auto& rows) {
        for (const auto& r : rows) {
            std::string no;
            if constexpr (std::is_same_v<std::decay_t<decltype(r.Reward_No)>, std::string>)
                no = r.Reward_No;
            else
                no = std::to_string(r.Reward_No);
            MyAtlasManager::RewardAtlas where;
            // An empty name means the type has no icon rule, so the row is skipped and not counted
            // as a miss. The atlas written to where is not used here; only the name decides.
            if (MyAtlasManager::RewardSpriteName(r.Reward_Type, no, &where).empty()) continue;
            EXPECT_TRUE(expect(atlas->GetRewardSprite(r.Reward_Type, no))) << r.Reward_Type << " " << no;
        }
    };
    rewards(t.listShopProductRewardData);
    rewards(t.listShopBoxRewardData);
    rewards(t.listAchievementRewardData);
    rewards(t.listSeasonRewardData);
    rewards(t.listStartRewardData);
    rewards(t.listBossRewardData);
    rewards(t.listStoreRewardData);
    // The slime book is walked a second time: above for the monster icons, here for the rewards in
    // the same rows.
    rewards(t.listSlimeBookData);
    rewards(t.listTimeAttackRewardData);
    rewards(t.listDailyDungeonRewardData);
    for (int code : {0, 1, 2}) EXPECT_TRUE(expect(atlas->GetEtcSprite(code)));
    for (int cls = 1; cls <= 6; ++cls) EXPECT_TRUE(expect(atlas->GetBgEquip(cls)));
    EXPECT_TRUE(expect(atlas->GetBgMaterial()));
    EXPECT_TRUE(expect(atlas->GetEtcSprite_ItemSlotBg()));
    // A floor against tables that load almost empty. The fixed lookups just above add 3 + 6 + 2 =
    // 11, so at least 290 must come from table rows.
    EXPECT_GT(asked, 300);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(misses.empty()) << misses.front();
}

// The fill is written and read back through the gauge's own pair of methods, with the image
// attached halfway through. A request of 1.5 has to come back as 1.
TEST(GageUITest, FillIsClampedAndReadBack) {
    platform::World world;
    auto* go = world.CreateObject("Gage");
    auto* gage = go->AddComponent<qm::GageUI>();
    EXPECT_FLOAT_EQ(gage->GetGageForFill(), 0);  // no image: nothing drawn
    gage->_imgGage = go->AddComponent<platform::Image>();
    gage->SetGageForFill(0.25f);
    EXPECT_FLOAT_EQ(gage->GetGageForFill(), 0.25f);
    gage->SetGageForFill(1.5f);
    EXPECT_FLOAT_EQ(gage->GetGageForFill(), 1.0f);
}

// Calls methods by name with an argument list as well as directly, and records the callbacks in
// one vector. The final comparison thus checks their order and also that the out-of-range calls
// added nothing.
TEST(AnimationFunctionTest, EventsReachCallbacksAndObjects) {
    platform::World world;
    auto* parent = world.CreateObject("Parent");
    auto* go = world.CreateObject("Anim", parent->transform());
    auto* other = world.CreateObject("Other");
    auto* fn = go->AddComponent<qm::AnimationFunction>();
    world.Step(0.02f);
    std::vector<std::string> calls;
    // Indexes count from zero, so calling with 1 runs the second entry and gives a1. With two
    // entries, 2 is the first index past the end.
    fn->SetAction({[&] { calls.push_back("a0"); }, [&] { calls.push_back("a1"); }});
    fn->SetActionFinish([&] { calls.push_back("finish"); });
    fn->_event.AddListener([&] { calls.push_back("event"); });
    EXPECT_TRUE(fn->CallMethod("PlayActionArr", {1}));
    fn->PlayActionArr(2);  // past the end: nothing
    fn->PlayActionArr(-1);
    EXPECT_TRUE(fn->CallMethod("ActionFinish"));
    EXPECT_TRUE(fn->CallMethod("PlayPublicAction"));
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "finish", "event"}));
    // A true result says that the method was found by name, not that it had an effect.
    EXPECT_TRUE(fn->CallMethod("PlayAnimation", {std::string("Open")}));  // no animator: nothing

    fn->HideObject(other);
    EXPECT_FALSE(other->activeSelf());
    // The argument is a number used as a switch: 0 hides the parent object, 1 shows it again.
    fn->SetParentActive(0);
    EXPECT_FALSE(parent->activeSelf());
    fn->SetParentActive(1);
    EXPECT_TRUE(parent->activeSelf());
    // Comes last because it switches off the object that carries the component under test.
    EXPECT_TRUE(fn->CallMethod("HideSelf"));
    EXPECT_FALSE(go->activeSelf());
}

// The component gives the image and the text a material instance each and keeps the text's in
// _mat. The level set on the component reaches that instance during a world step.
TEST(BurnEffectTest, DissolveMaterialInstancesAndLevel) {
    platform::World world;
    platform::Material dissolve("Custom/Dissolve", "dissolve_mat");
    // The material has to be in the library under the component's own path before the component is
    // created, or there would be nothing to copy from.
    world.Get<platform::MaterialLibrary>().Register(std::string(qm::BurnEffect::BurnEffectControl::kMaterialPath),
                                                    dissolve);
    qm::BurnEffect::BurnEffectControl* burn = nullptr;
    platform::Image* image = nullptr;
    platform::Text* text = nullptr;
    {
        // All three components are added inside one build scope, and the materials are checked as
        // soon as it closes, before any step.
        platform::World::BuildScope scope(world);
        auto* go = world.CreateObject("Burn");
        image = go->AddComponent<platform::Image>();
        text = go->AddComponent<platform::Text>();
        burn = go->AddComponent<qm::BurnEffect::BurnEffectControl>();
    }
    ASSERT_TRUE(burn->_mat);
    EXPECT_EQ(burn->_mat, text->material);  // the text's instance wins
    ASSERT_TRUE(image->material);
    EXPECT_NE(image->material, text->material);
    burn->_fDissolutionLevelRange = 0.6f;
    world.Step(0.02f);
    EXPECT_FLOAT_EQ(burn->_mat->GetFloat("_Level"), 0.6f);
    // The library's material must still read 0 after the instance got 0.6; otherwise one burning
    // object would change the starting level of later ones.
    EXPECT_FLOAT_EQ(world.Get<platform::MaterialLibrary>().Load(qm::BurnEffect::BurnEffectControl::kMaterialPath)->GetFloat("_Level"), 0);

    // Nothing to dissolve: no material, and the level goes nowhere.
    auto* bare = world.CreateObject("Bare")->AddComponent<qm::BurnEffect::BurnEffectControl>();
    EXPECT_FALSE(bare->_mat);
    // Steps once more with a component that has no material, which must pass without a null
    // access.
    world.Step(0.02f);
}

}  // namespace
