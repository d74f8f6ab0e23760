/*
 * Plays Escape presses and button clicks into a simulated world and checks which callbacks ran and
 * what is left on the back stack. A press goes into the input queue, the next frames deliver it,
 * and the top action adds its name to the log. The popup tests build on the same fixture: opening
 * the popup puts one entry on the stack, and a button or the back key takes it off again. The key
 * is ignored until 0.3 s after the first initialisation, so the tests wait that long before they
 * expect an answer.
 */
#include <gtest/gtest.h>

#include "content/foundation/Register.hpp"
#include "foundation/core/BackBtnManager.hpp"
#include "foundation/core/CoreFixture.hpp"
#include "foundation/core/PopupNormal.hpp"
#include "foundation/localization/LocalizingManager.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/InputQueue.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiDriver.hpp"
#include "platform/ui/UiFactory.hpp"

namespace qm::test {
namespace {

using Lines = std::vector<std::string>;
constexpr float kFrame = 1.0f / 60;

struct BackKeyFixture : CoreFixture {
    BackBtnManager* back = nullptr;
    Lines log;
    void SetUp() override {
        CoreFixture::SetUp();
        back = w->CreateObject("BackBtnManager")->AddComponent<BackBtnManager>();
    }
    // The key is queued first because the steps are what consume it. Two frames pass for each
    // press, and still one press must give one log entry.
    void PressBack() {
        w->Get<platform::InputQueue>().PressKey(platform::KeyCode::Escape);
        Step(kFrame);
        Step(kFrame);
    }
    // 20 frames of 1/60 s make about 0.333 s, just over the delay.
    void Arm() { Steps(20, kFrame); }  // past the 0.3 s delay
    // Two calls with the same name build different lambdas but count as the same action, since the
    // owner and the name identify it. That is how DeleteAction(Named("close")) removes an entry
    // made by an earlier call.
    BackAction Named(const std::string& name) {
        return BackAction::Named(this, name, [this, name] { log.push_back(name); });
    }
};

TEST_F(BackKeyFixture, RunsTheTopActionOnlyOnceArmed) {
    back->Init_Title();
    back->SetAction(Named("close"));
    PressBack();  // within 0.3 s: nothing
    EXPECT_TRUE(log.empty());
    back->StopBack();  // before arming: no effect
    Arm();
    PressBack();
    EXPECT_EQ(log, (Lines{"close"}));  // the action stays until it removes itself
    PressBack();
    EXPECT_EQ(log, (Lines{"close", "close"}));
    back->StopBack();
    // The action is still on the stack here; the press is ignored because the manager was stopped.
    PressBack();
    EXPECT_EQ(log.size(), 2u);
    back->StartBack();
    back->DeleteAction(Named("close"));
    PressBack();  // the title has no base action
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(BackKeyFixture, ActionsAreSingleAndRemovedWhereverTheyLie) {
    back->Init_Title();
    Arm();
    back->SetAction(Named("a"));
    back->SetAction(Named("b"));
    back->SetAction(Named("a"));  // already there
    back->SetAction(Named("c"));
    // Four calls leave three entries, as the second "a" is dropped.
    ASSERT_EQ(back->_listBackAction->size(), 3u);
    back->DeleteAction(Named("b"));  // not on top
    back->DeleteAction(Named("zz"));
    ASSERT_EQ(back->_listBackAction->size(), 2u);
    // Index 0 is the bottom of the stack and the last entry is the top, so once "c" is gone the
    // press reaches "a".
    EXPECT_EQ((*back->_listBackAction)[0].method, "a");
    EXPECT_EQ((*back->_listBackAction)[1].method, "c");
    back->DeleteAction(Named("c"));
    PressBack();
    EXPECT_EQ(log, (Lines{"a"}));
}

TEST_F(BackKeyFixture, BaseActionsOfLobbyAndBattle) {
    Lines asked;
    // Stands in for the real question: it records the arguments, then answers yes at once. An
    // empty no callback is recorded as "none", which shows that the lobby passes nothing for it.
    BackBtnManager::_openLobbyYesNo = [&](const std::string& title, const std::string& text, std::function<void()> yes,
                                          std::function<void()> no, const std::string& y, const std::string& n) {
        asked = {title, text, y, n, no ? "no" : "none"};
        yes();
    };
    int pauses = 0;
    BackBtnManager::_openPause = [&] { ++pauses; };
    back->Init();
    Arm();
    PressBack();
    // The hook receives text keys, not translated text. The title is empty, and the last two keys
    // are for the yes and no buttons.
    EXPECT_EQ(asked, (Lines{"", "local0011", "local0016", "local0017", "none"}));
    EXPECT_TRUE(w->quitRequested());  // yes quits the app
    back->Init_InGame();  // a new initialisation clears the stack; it stays armed
    // Only the battle's base action is left; the lobby's must not remain under it.
    ASSERT_EQ(back->_listBackAction->size(), 1u);
    PressBack();
    EXPECT_EQ(pauses, 1);
}

// Adds a real popup under a canvas, English button texts and a driver that finds objects by path.
// The title's initialisation leaves the stack empty, so any entry counted later comes from the
// popup.
struct PopupFixture : BackKeyFixture {
    PopupNormal* popup = nullptr;
    std::unique_ptr<platform::UiDriver> ui;
    void SetUp() override {
        BackKeyFixture::SetUp();
        // The content must be registered before the popup can be instantiated by name.
        content::foundation::Register(*w);
        platform::Canvas* canvas = platform::UiFactory::CreateCanvas(*w, "Canvas");
        popup = w->Instantiate("PopupNormal", canvas->transform())->GetComponent<PopupNormal>();
        auto* loc = w->CreateObject("LocalizingManager")->AddComponent<LocalizingManager>();
        // Each row is a key followed by three languages. With the language set to "en" the last
        // column is used, so local0018 reads "Yes".
        loc->_listLocalizingData = {{"local0018", "예", "はい", "Yes"}, {"local0019", "아니오", "いいえ", "No"},
                                    {"local0020", "확인", "OK", "OK"}};
        LocalizingManager::_getLanguage = [] { return std::string("en"); };
        ui = std::make_unique<platform::UiDriver>(*w, kFrame);
        back->Init_Title();
        Arm();
    }
    void TearDown() override {
        // The driver was built on the world, so it has to go before the base class destroys that
        // world.
        ui.reset();
        BackKeyFixture::TearDown();
    }
    std::function<void()> Note(const char* what) {
        return [this, what] { log.push_back(what); };
    }
};

TEST_F(PopupFixture, YesNoShowsLocalisedDefaultsAndTheButtonsAnswer) {
    popup->SetPopup_YesNo("Title", "Leave?", Note("yes"), Note("no"));
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_EQ(ui->ReadText("Canvas/PopupNormal/BtnYesNo/BtnYes"), "Yes");
    EXPECT_EQ(ui->ReadText("Canvas/PopupNormal/BtnYesNo/BtnNo"), "No");
    EXPECT_FALSE(ui->Exists("Canvas/PopupNormal/BtnOkGroup"));
    // Opens the popup while it is already showing. "Sure" replaces the default, while the empty
    // string falls back to the localised "No".
    popup->SetPopup_YesNo("Title", "Leave?", Note("yes"), Note("no"), "Sure", "");
    EXPECT_EQ(ui->ReadText("Canvas/PopupNormal/BtnYesNo/BtnYes"), "Sure");
    EXPECT_EQ(ui->ReadText("Canvas/PopupNormal/BtnYesNo/BtnNo"), "No");
    EXPECT_EQ(back->_listBackAction->size(), 1u);  // opened twice, one back entry
    ASSERT_TRUE(ui->Click("Canvas/PopupNormal/BtnYesNo/BtnYes"));
    EXPECT_EQ(log, (Lines{"yes"}));
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_TRUE(back->_listBackAction->empty());
}

TEST_F(PopupFixture, BackAnswersNoOrOk) {
    popup->SetPopup_YesNo("", "Leave?", Note("yes"), Note("no"));
    // On a yes/no question the back key counts as no; on the OK popup below it runs the OK
    // callback.
    PressBack();
    EXPECT_EQ(log, (Lines{"no"}));
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    popup->SetPopup_Ok("", "Saved", Note("ok"));
    EXPECT_EQ(ui->ReadText("Canvas/PopupNormal/BtnOkGroup/BtnOk"), "OK");
    EXPECT_FALSE(ui->Exists("Canvas/PopupNormal/BtnYesNo"));
    PressBack();
    EXPECT_EQ(log, (Lines{"no", "ok"}));
    PressBack();  // hidden: nothing left to answer
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(PopupFixture, EmptyTitleHidesTheLabelForLaterOpeningsToo) {
    popup->SetPopup_Ok("", "one", {});
    EXPECT_FALSE(ui->Exists("Canvas/PopupNormal/Title"));
    ASSERT_TRUE(ui->Click("Canvas/PopupNormal/BtnOkGroup/BtnOk"));  // an empty callback only hides
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    popup->SetPopup_Ok("Notice", "two", {});
    EXPECT_FALSE(ui->Exists("Canvas/PopupNormal/Title"));
    // Read from the field because the driver does not find hidden objects. The text is set even
    // while the label stays hidden.
    EXPECT_EQ(popup->_txtTitle->text(), "Notice");
}

TEST_F(PopupFixture, ACallbackMayOpenThePopupAgain) {
    // This works only if the popup hides itself and drops its back entry before it runs the
    // callback. In the opposite order, closing the first question would also close the second
    // popup.
    popup->SetPopup_YesNo("", "first", [this] { popup->SetPopup_Ok("", "second", Note("ok")); }, {});
    ASSERT_TRUE(ui->Click("Canvas/PopupNormal/BtnYesNo/BtnYes"));
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_EQ(ui->ReadText("Canvas/PopupNormal/Text"), "second");
    ASSERT_EQ(back->_listBackAction->size(), 1u);
    PressBack();
    EXPECT_EQ(log, (Lines{"ok"}));
}

}  // namespace
}  // namespace qm::test
