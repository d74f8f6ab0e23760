// The options screen in the lobby's middle area, the language choice and the coupon entry.
#include <fmt/format.h>

#include "content/lobby/LobbyScreens.hpp"
#include "content/lobby/LobbyUi.hpp"
#include "foundation/localization/LocalizingManager.hpp"
#include "foundation/localization/LocalizingText.hpp"
#include "lobby/MainScene_Option.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_World.hpp"
#include "platform/ui/Image.hpp"
#include "platform/core/Transform.hpp"
#include "platform/ui/InputField.hpp"
#include "foundation/core/PopupNormal.hpp"

namespace content::lobby {

namespace {

// A label that follows language changes, showing its key's text in the language of now.
platform::Text* Localised(platform::World& w, const char* name, platform::Transform* parent, float x, float y,
                          const char* key) {
    // The key stands in as the text when no LocalizingManager exists, so the label is never left
    // without content.
    std::string text = key;
    if (auto* loc = qm::LocalizingManager::_this.get()) text = loc->GetLocalizingValue_Scene(key);
    platform::Text* t = Label(w, name, parent, x, y, text);
    // The text set above is right for the current language; the component keeps the key, which is
    // what lets the label be looked up again after a change.
    t->gameObject()->AddComponent<qm::LocalizingText>()->_key = key;
    return t;
}

using O = qm::MainScene_Option;

// One switch row: its label, its "ON"/"OFF" text and its button.
platform::Text* Row(platform::World& w, platform::Transform* parent, const char* name, float x, float y, void (O::*fn)(),
                    O* o) {
    // The row gets an object of its own so that the button and the value are placed relative to it
    // and move with it. The value starts without text; the returned label is stored by the caller
    // for the option screen to fill.
    platform::Transform* row = UiFactory::CreateObject(w, name, parent, UiRect{{x, y}, {800, 80}})->transform();
    Bind(w, "Btn", row, 220, 0, o, fn);
    return Label(w, "Value", row, 0, 0);
}

}  // namespace

// Adds the option component to the world screen's existing option object, which must be set
// beforehand, and then builds the language and coupon popups that the screen's buttons lead to.
// The world screen drives the options through two hooks, the popups are reached through the popup
// manager.
void BuildOptions(LobbyScene& s) {
    platform::World& w = s.w;
    platform::Transform* root = s.main->_goOption->transform();
    auto* o = s.main->_goOption->AddComponent<O>();
    // Landscape, between the top bar and the tab bar: switches on the left, the account on the right.
    constexpr float L = -450, R = 450;
    Localised(w, "Title", root, 0, 390, "scene_option_title");
    Localised(w, "LblBGM", root, L - 250, 320, "scene_option_bgm");
    o->_txtBGM = Row(w, root, "BGM", L, 320, &O::BtnSoundBGM, o);
    Localised(w, "LblSFX", root, L - 250, 230, "scene_option_sfx");
    o->_txtSFX = Row(w, root, "SFX", L, 230, &O::BtnSound, o);
    // From here down the left column no Localised caption is placed beside the row, so its value
    // text has to say what the row is for.
    o->_txtResolution = Row(w, root, "Resolution", L, 140, &O::BtnResolution, o);
    o->_txtShadow = Row(w, root, "Shadow", L, 50, &O::BtnShadow, o);
    o->_txtHighEffect = Row(w, root, "HighEffect", L, -40, &O::BtnHighEffect, o);
    o->_txtCameraShake = Row(w, root, "CameraShake", L, -130, &O::BtnCameraShake, o);
    o->_txtPushGame = Row(w, root, "PushGame", L, -220, &O::BtnPushGame, o);
    o->_txtPushMarketing = Row(w, root, "PushMarketing", L, -310, &O::BtnPushMarketing, o);
    Localised(w, "LblLanguage", root, R - 250, 320, "scene_option_language");
    o->_txtLanguage = Row(w, root, "Language", R, 320, &O::BtnLanguage, o);
    o->_txtCustomerNo = Label(w, "TxtCustomerNo", root, R - 150, 230);
    o->_txtGameId = Label(w, "TxtGameId", root, R + 150, 230);
    o->_txtAppVer = Label(w, "TxtAppVer", root, R - 150, 160);
    o->_txtAppVer_New = Label(w, "TxtAppVer_New", root, R + 150, 160);
    static constexpr const char* kLogin[3] = {"Login_Guest", "Login_Google", "Login_Apple"};
    // The index is the login kind: 0 guest, 1 Google, 2 Apple. The contents of the three groups
    // overlap around (450, 50), so no more than one should be active at a time.
    for (int i = 0; i < 3; ++i) o->_goBtnLogin[i] = Group(w, kLogin[i], root);
    // A guest links to Google or Apple; a linked account shows its kind only.
    Bind(w, "BtnGoogle", o->_goBtnLogin[0]->transform(), R - 150, 50, o, &O::BtnGoogle);
    Bind(w, "BtnApple", o->_goBtnLogin[0]->transform(), R + 150, 50, o, &O::BtnApple);
    Label(w, "TxtGoogle", o->_goBtnLogin[1]->transform(), R, 50, "Google");
    Label(w, "TxtApple", o->_goBtnLogin[2]->transform(), R, 50, "Apple");
    Bind(w, "BtnTerms", root, R - 150, -70, o, &O::BtnTerms);
    Bind(w, "BtnPrivacy", root, R + 150, -70, o, &O::BtnPrivacy);
    platform::Button* coupon = Bind(w, "BtnCoupon", root, R - 150, -190, o, &O::BtnCoupon);
    Localised(w, "Lbl", coupon->transform(), 0, 0, "scene_option_coupon");
    // The whole button is kept, so switching it off hides the caption inside it as well.
    o->_goCoupon = coupon->gameObject();
    o->_goBtnTestMenu = Bind(w, "BtnTestMenu", root, R + 150, -190, o, &O::BtnTestMenu)->gameObject();
    Bind(w, "BtnExit", root, R, -310, o, &O::BtnExit);

    // Shown by the option tab only (the tab does nothing while the screen is up).
    s.main->_goOption->SetActive(false);
    // Both hooks live on the world screen and test the Ref at each call, so they do nothing once
    // the option component is gone.
    platform::Ref<O> ref(o);
    s.main->_screens.optionInit = [ref] {
        if (O* opt = ref.get()) opt->Init();
    };
    s.main->_screens.optionSetData = [ref] {
        if (O* opt = ref.get()) opt->SetData();
    };

    // Language choice.
    qm::MainScene_PopupManager* pm = s.popups;
    platform::GameObject* langGo = Group(w, "Popup_Language", s.popupCanvas);
    auto* lang = langGo->AddComponent<qm::MainScene_PopupLanguage>();
    UiFactory::CreateImage(w, "Bg", langGo->transform(), UiRect{{0, 0}, {900, 800}});
    Localised(w, "Title", langGo->transform(), 0, 320, "scene_language_title");
    static constexpr const char* kLang[3] = {"BtnLang_en", "BtnLang_ko", "BtnLang_jp"};
    // The index is sent to BtnLang and is also the place of the check mark in _listLangCheck, so
    // the order of kLang must match the language numbers that BtnLang works with. The buttons
    // stand at y 190, 60 and -70.
    for (int i = 0; i < 3; ++i) {
        platform::Button* b = Bind(w, kLang[i], langGo->transform(), 0, 190.0f - 130 * i, lang,
                                   &qm::MainScene_PopupLanguage::BtnLang, i);
        lang->_listLangCheck.emplace_back(
            UiFactory::CreateImage(w, "Check", b->transform(), UiRect{{160, 0}, {60, 60}})->gameObject());
    }
    Bind(w, "BtnExit", langGo->transform(), 0, -300, lang, &qm::MainScene_PopupLanguage::BtnExit);
    pm->_scrPopup_Language = lang;
    pm->JoinPopup(langGo);

    // Coupon entry.
    platform::GameObject* couponGo = Group(w, "Popup_Coupon", s.popupCanvas);
    auto* cp = couponGo->AddComponent<qm::MainScene_Popup_Coupon>();
    UiFactory::CreateImage(w, "Bg", couponGo->transform(), UiRect{{0, 0}, {900, 700}});
    Localised(w, "Title", couponGo->transform(), 0, 250, "scene_coupon_title");
    platform::GameObject* inputGo = UiFactory::CreateObject(w, "Input", couponGo->transform(), UiRect{{0, 60}, {600, 100}});
    inputGo->AddComponent<platform::Image>();
    auto* field = inputGo->AddComponent<platform::InputField>();
    // The field writes what is typed into this child text, which is stretched to fill the input
    // box.
    field->textComponent = UiFactory::CreateText(w, "Text", inputGo->transform(), "", UiFactory::Stretch());
    platform::Ref<qm::MainScene_Popup_Coupon> cref(cp);
    // Passes the new content to the popup at each change, so OnValueInput sees the code while it
    // is being typed and not just when OK is pressed.
    field->onValueChanged.AddListener(cp, [cref](const std::string& t) {
        if (auto* c = cref.get()) c->OnValueInput(t);
    });
    cp->_input = field;
    Bind(w, "BtnOk", couponGo->transform(), 150, -200, cp, &qm::MainScene_Popup_Coupon::BtnOk);
    Bind(w, "BtnExit", couponGo->transform(), -150, -200, cp, &qm::MainScene_Popup_Coupon::BtnExit);
    pm->_scrPopup_Coupon = cp;
    pm->JoinPopup(couponGo);

    // Under the message popups, so the coupon's confirmation and the server's messages are on top.
    if (auto* normal = pm->_scrPopupNormal.get()) {
        // Read once and used for both moves. If the message popup is at index 5 and both popups
        // come after it, the coupon takes 5 and pushes it to 6; the language popup then takes 5,
        // leaving the coupon at 6 and the message popup at 7. Reading the index again in between
        // would put the language popup over the coupon.
        const int below = normal->transform()->GetSiblingIndex();
        couponGo->transform()->SetSiblingIndex(below);
        langGo->transform()->SetSiblingIndex(below);
    }
}

}  // namespace content::lobby
