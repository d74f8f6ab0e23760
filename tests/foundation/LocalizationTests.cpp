// Text lookups by key and language, the labels that follow language changes, and the text
// lookup the table rows go through.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/localization/LocalizingManager.hpp"
#include "foundation/localization/LocalizingText.hpp"
#include "foundation/tables/JsonDataManager.hpp"
#include "foundation/tables/JsonData_Total.hpp"
#include "foundation/tables/TableText.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Text.hpp"

using namespace qm;

namespace {

using qm::Language_Type;
using qm::LocalizingManager;
using qm::LocalizingText;

// The last two columns hold text too, so a lookup for "ch_simp" that read them would return a
// character. The tests expect the key itself instead.
LocalizingData Row(std::string key, std::string ko, std::string jp, std::string en) {
    return {std::move(key), std::move(ko), std::move(jp), std::move(en), "简", "繁"};
}

// A World with a text manager holding small lists; the language code is the fixture's.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hook captures the fixture and reads lang on each call, so a test can switch language
        // between two lookups by assigning lang.
        LocalizingManager::_getLanguage = [this] { return lang; };
        world.SetLogSink([](platform::LogLevel, std::string_view) {});  // no table manager here
        auto* go = world.CreateObject("LocalizingManager");
        manager = go->AddComponent<LocalizingManager>();
        // The third row repeats the key of the first with other texts, so a lookup that took the
        // last match would answer "second". The empty Japanese column tells an untranslated text
        // from an absent row.
        manager->_listLocalizingData = {Row("local0001", "새 기능", "新機能", "New feature"),
                                        Row("local0011", "종료?", "", "Quit?"),
                                        Row("local0001", "second", "second", "second")};
        manager->_listLocalizingData_JsonFile = {Row("item_name_1", "검", "剣", "Sword")};
        manager->_listLocalizingData_Scene = {Row("local0002", "시작", "スタート", "Start"),
                                              Row("scene_ok", "확인", "OK(jp)", "OK")};
    }

    // A label with its own font and designed text, started by the next frame.
    LocalizingText* Label(const std::string& key, const std::string& designed = "designed") {
        auto* go = world.CreateObject("Label");
        auto* text = go->AddComponent<platform::Text>();
        text->font = "NotoSansKR";
        text->SetText(designed);
        auto* label = go->AddComponent<LocalizingText>();
        // The key has to be in place before the next world.Step, because the label trims and looks
        // it up when it starts.
        label->_key = key;
        return label;
    }
    static const std::string& Shown(const LocalizingText* l) { return l->_text->text(); }
    static const std::string& Font(const LocalizingText* l) { return l->_text->font; }

    // Declared before world and so destroyed after it: the language hook still has a live string
    // to read while the World is torn down.
    std::string lang = "ko";
    platform::World world;
    // The World owns the component. The pointer dangles once a test destroys the manager's object
    // and steps.
    LocalizingManager* manager = nullptr;
};

TEST_F(LocalizationTest, LookupRuleByLanguageCode) {
    struct Case {
        const char* lang;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"ko", "local0001", "새 기능"},   {"jp", "local0001", "新機能"},   {"en", "local0001", "New feature"},
        {"ch_simp", "local0001", "local0001"},  // not offered: the key itself
        {"", "local0001", "local0001"},         // no settings language
        {"jp", "local0011", ""},                // an empty column stays empty
        {"ko", "local9999", ""},                // no row
        {"ch_simp", "local9999", ""},           // no row wins over an unknown code
    };
    for (const auto& c : cases) {
        // Each case runs twice. Here the code comes from the hook; below the hook is put back to
        // "ko" and the code is passed as an argument, so the argument has to win. For "jp" and
        // "local0011" the hook's language would give "종료?" rather than an empty text.
        lang = c.lang;
        EXPECT_EQ(manager->GetLocalizingValue(c.key), c.expected) << c.lang << " " << c.key;
        lang = "ko";
        EXPECT_EQ(manager->GetLocalizingValue(std::string(c.lang), c.key), c.expected) << "given " << c.lang;
    }
}

TEST_F(LocalizationTest, ListsAndArrayFormsAreSeparate) {
    lang = "en";
    EXPECT_EQ(manager->GetLocalizingValue("jp", "local0001"), "新機能");
    // The array form answers one entry per key in the order asked. An unknown key gives an empty
    // string in its place, so results can be matched to keys by index.
    EXPECT_EQ(manager->GetLocalizingValues({"local0011", "nope", "local0001"}),
              (std::vector<std::string>{"Quit?", "", "New feature"}));
    EXPECT_EQ(manager->GetLocalizingValues_JsonData({"item_name_1"}), std::vector<std::string>{"Sword"});
    // The key exists in the main list, yet the table lookup finds nothing: there is no fallback
    // from one list to another.
    EXPECT_EQ(manager->GetLocalizingValue_JsonData("local0001"), "");
    EXPECT_EQ(manager->GetLocalizingValue_Scene("scene_ok"), "OK");
    EXPECT_EQ(manager->GetLocalizingValue("scene_ok"), "");
    // The first row of a key wins; keys match exactly.
    EXPECT_EQ(manager->FindData("local0001")->ko, "새 기능");
    EXPECT_EQ(manager->FindData("LOCAL0001"), nullptr);
    // The lookup does not trim, which is why a label has to trim its own key before asking.
    EXPECT_EQ(manager->FindData_Scene(" local0002"), nullptr);
}

TEST_F(LocalizationTest, LabelTrimsItsKeyAndShowsItsTextWhenStarted) {
    auto* label = Label(" local0002\t ");
    // No list holds this key, so the lookup gives an empty text. The label then keeps its designed
    // text instead of going blank.
    auto* missing = Label("scene_nothing", "kept");
    world.Step(0.02f);
    EXPECT_EQ(label->GetKey(), "local0002");
    EXPECT_EQ(Shown(label), "시작");
    EXPECT_EQ(Shown(missing), "kept");
    EXPECT_EQ(label->_lang, Language_Type::END);  // a registration does not count as a change
    EXPECT_EQ(manager->_listLocalizingText.size(), 2u);
    manager->AddText(label);  // registered once
    EXPECT_EQ(manager->_listLocalizingText.size(), 2u);
}

TEST_F(LocalizationTest, JapaneseUsesTheBuiltInFontAndOtherLanguagesTheLabelsOwn) {
    auto* label = Label("local0002");
    auto* missing = Label("scene_nothing", "kept");
    world.Step(0.02f);

    lang = "jp";
    // lang is switched alongside the call so that later lookups through the hook agree with the
    // labels. The labels themselves take the language from the argument.
    manager->ChangeTextAll(Language_Type::jp);
    EXPECT_EQ(Shown(label), "スタート");
    EXPECT_EQ(Font(label), manager->_fontNormal);
    EXPECT_EQ(Font(missing), manager->_fontNormal);  // switched though its text stays
    EXPECT_EQ(Shown(missing), "kept");
    // Guards the font checks around it: if both names were equal, they would pass without any
    // switch.
    EXPECT_NE(manager->_fontNormal, "NotoSansKR");

    lang = "en";
    manager->ChangeTextAll(Language_Type::en);
    EXPECT_EQ(Shown(label), "Start");
    EXPECT_EQ(Font(label), "NotoSansKR");
    lang = "ko";
    // The integer overload takes the language's number; 1 selects Korean, as the next check shows.
    manager->ChangeTextAll(1);
    EXPECT_EQ(Shown(label), "시작");
    EXPECT_EQ(Font(missing), "NotoSansKR");
}

// A label records the language it last changed to in _lang and skips a change to the same one.
// Text a screen has written in the meantime therefore survives a repeated call.
TEST_F(LocalizationTest, ASecondChangeToTheSameLanguageLeavesTextsAlone) {
    auto* label = Label("local0002");
    world.Step(0.02f);
    manager->ChangeTextAll(Language_Type::en);
    label->SetText("typed by a screen");
    manager->ChangeTextAll(Language_Type::en);
    EXPECT_EQ(Shown(label), "typed by a screen");
    // Values outside en, ko and jp change nothing at all.
    manager->ChangeTextAll(Language_Type::ch_simp);
    // END is also the value of a label that has not changed yet, so it must not be taken as a
    // language. _lang still being en shows that neither call was recorded.
    manager->ChangeTextAll(Language_Type::END);
    EXPECT_EQ(Shown(label), "typed by a screen");
    EXPECT_EQ(label->_lang, Language_Type::en);
}

TEST_F(LocalizationTest, UnknownCodeKeepsLabelTextsAndDestroyedLabelsUnregister) {
    lang = "ch_simp";
    auto* label = Label("local0002");
    auto* other = Label("scene_ok");
    world.Step(0.02f);
    // For an unknown code a direct lookup answers with the key, but a label does not show it: the
    // designed text stays.
    EXPECT_EQ(Shown(label), "designed");
    EXPECT_EQ(Font(label), "NotoSansKR");

    world.Destroy(label->gameObject());
    world.Step(0.02f);
    // Stops the test on a wrong count, since front() of an empty list is undefined.
    ASSERT_EQ(manager->_listLocalizingText.size(), 1u);
    EXPECT_EQ(manager->_listLocalizingText.front().get(), other);
    // Walks the list after one label is gone, so a stale entry would be touched here. The hook
    // still says "ch_simp", yet the English text appears: the argument decides.
    manager->ChangeTextAll(Language_Type::en);
    EXPECT_EQ(Shown(other), "OK");
}

TEST_F(LocalizationTest, TableRowsLookUpTheirColumnsThroughTheManager) {
    lang = "jp";
    EXPECT_EQ(TableText::LocalOr("item_name_1"), "剣");
    // A column that is no key in the table list comes back as it is, so callers can pass plain
    // text and keys alike.
    EXPECT_EQ(TableText::LocalOr("untranslated column"), "untranslated column");
    world.Destroy(manager->gameObject());
    world.Step(0.02f);
    EXPECT_FALSE(LocalizingManager::_this);
    // The same key gave the Japanese text above. Without a manager the column itself is the
    // answer, and no call is made through the empty _this.
    EXPECT_EQ(TableText::LocalOr("item_name_1"), "item_name_1");
}

// The manager takes its lists from the packaged table set, behind the table manager.
TEST(LocalizationContent, PackagedTextsReachTheRows) {
    const char* content = std::getenv("QM_CONTENT_DIR");
    // An unset variable fails the test here, before the null pointer would be assigned to
    // dataPath.
    ASSERT_NE(content, nullptr);
    platform::WorldOptions options;
    options.app.dataPath = content;
    std::string lang = "en";  // outlives the World, whose language hook reads it
    platform::World world(options);
    LocalizingManager::_getLanguage = [&] { return lang; };
    {
        // Components added inside the scope are created when it closes. That lets the manager
        // added first be created after the table manager whose lists it takes.
        platform::World::BuildScope scope(world);
        auto* go = world.CreateObject("Managers");
        go->AddComponent<LocalizingManager>();  // added first, created second
        go->AddComponent<JsonDataManager>();
    }
    ASSERT_TRUE(LocalizingManager::_this);
    const auto& tables = *JsonDataManager::_this->jsonDataTotal;
    EXPECT_EQ(LocalizingManager::_this->_listLocalizingData.size(), tables.listLocalizingData.size());
    EXPECT_EQ(LocalizingManager::_this->GetLocalizingValue("local0011"), "Do you want to quit the game?");
    ASSERT_FALSE(tables.listCharacterData.empty());
    const auto& character = tables.listCharacterData.front();
    // Copied as a string because the row looks its name up again on each call, following lang.
    const std::string english = character.GetLocalText_Name();
    lang = "ko";
    EXPECT_NE(character.GetLocalText_Name(), english);
    // A result equal to Name would mean that the raw column came back instead of a translation.
    EXPECT_NE(character.GetLocalText_Name(), character.Name);
}

}  // namespace
