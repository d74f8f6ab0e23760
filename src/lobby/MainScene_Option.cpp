/*
 * Handles the options screen, its account linking, and the language and coupon popups. A switch
 * button changes the shared settings record or a push flag in memory, then SetData applies and
 * redraws the whole state; saving and sending wait until the screen is left. Account linking runs
 * from sign-in through SendAssign to AssignFinish, which may start a coroutine that waits for the
 * player's answer. Callbacks that return to a screen or popup hold a Ref and test it, because the
 * object may be gone by then.
 */
#include "lobby/LobbyUi.hpp"
#include "lobby/MainScene_Option.hpp"

#include "foundation/audio/AudioManager.hpp"
#include "foundation/core/BackBtnManager.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/DeveloperProbe.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/localization/Language_Type.hpp"
#include "foundation/localization/LocalizingManager.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_World.hpp"
#include "online/AppPlayManager.hpp"
#include "online/ServerDefine.hpp"
#include "online/services/AppleSignInManager.hpp"
#include "online/services/GoogleSignInManager.hpp"
#include "platform/core/World.hpp"
#include "platform/render/QualitySettings.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/SaveLocalData.hpp"
#include "progress/ServerDataManager.hpp"

namespace qm {

namespace {
using lobbyui::Show;
using lobbyui::Localized;

// A text that is not assigned is skipped, so callers can write every field without checking the
// layout first.
void Write(const platform::Ref<platform::Text>& t, const std::string& s) {
    if (auto* text = t.get()) text->SetText(s);
}
const char* OnOff(bool on) { return on ? "ON" : "OFF"; }
// 0 and 1 swap; any other stored value is left as it is.
void Flip01(int32_t& v) {
    // A stored 2, for example, stays 2 and is displayed as OFF, since the texts test for exactly
    // 1.
    if (v == 0)
        v = 1;
    else if (v == 1)
        v = 0;
}
// Points into the store's own record, so an edit through it is live at once but reaches the file
// only through SaveSettings. Null when there is no store, which every caller has to test.
SaveLocalData_Settings* Settings() {
    ServerDataManager* store = ServerDataManager::_this.get();
    return store ? &store->GetSettingData() : nullptr;
}
void SaveSettings() {
    if (GameDataManager* gdm = GameDataManager::_this.get()) gdm->SaveData_Local(SaveDataType::LOCAL_SETTINGS);
}
// Sets id and type together and saves them in one go, so the stored pair never mixes two accounts.
// Without a store nothing is kept.
void StorePlatform(const std::string& strPlatformID, const std::string& strPlatformType) {
    ServerDataManager* store = ServerDataManager::_this.get();
    if (!store) return;
    store->GetAppData()._strPlatformID = strPlatformID;
    store->GetAppData()._strPlatformType = strPlatformType;
    store->SaveLocalData(SaveDataType::LOCAL_APPDATA);
}

void Trace(platform::Component& c, const std::string& line) { c.world().trace().Add(c.world().time().frameCount, line); }
// Builds the state line for the trace. The push flags come from ServerDefine as the strings "0"
// and "1", while the other switches are integers in the settings record.
std::string Switches(const SaveLocalData_Settings& s) {
    return std::string("music ") + OnOff(s._iOption_Sound_Bg == 1) + ", effects " + OnOff(s._iOption_Sound_FX == 1) +
           ", resolution " + (s._iOption_Resolution == 1 ? "100%" : "50%") + ", shadows " +
           OnOff(s._iOption_Shadow == 1) + ", high effects " + OnOff(s._iOption_HighEffect == 1) + ", camera shake " +
           OnOff(s._iOption_CameraShake == 1) + ", push " + OnOff(ServerDefine::_gPushGame == "1") + "/" +
           OnOff(ServerDefine::_gPushMarketing == "1") + ", language " + s._strOption_Language;
}

}  // namespace

// ---- options screen

void MainScene_Option::OnEnable() {
    if (auto* st = Settings()) Trace(*this, "options: shown, " + Switches(*st));
}
// Covers every way the screen can be hidden, not only the exit button. BtnExit passes here too,
// because it deactivates the object.
void MainScene_Option::OnDisable() { WriteSettings(); }

void MainScene_Option::WriteSettings() {
    if (Settings()) SaveSettings();
}

// All three buttons are hidden first, so at most one remains. The type is one above the array
// index: "2" shows _goBtnLogin[1]. An empty or unknown type shows none.
void MainScene_Option::ShowLoginArea(const std::string& strPlatformType) {
    for (auto& go : _goBtnLogin) Show(go, false);
    if (strPlatformType == "3")
        Show(_goBtnLogin[2], true);
    else if (strPlatformType == "2")
        Show(_goBtnLogin[1], true);
    else if (strPlatformType == "1")
        Show(_goBtnLogin[0], true);
}

void MainScene_Option::Init() {
    if (ServerDataManager* store = ServerDataManager::_this.get()) ShowLoginArea(store->GetAppData()._strPlatformType);
    Write(_txtCustomerNo, ServerDefine::_gUserCode);
    Write(_txtGameId, ServerDefine::_gUserId);
    Write(_txtAppVer, ServerDefine::GetAppVersion());
    Write(_txtAppVer_New, ServerDefine::_gNewVersion);
    Show(_goCoupon, false);
    // The coupon entry is opt-in: it stays hidden when the store or the COUPON row is missing, or
    // when the row's first value is "0".
    if (ServerDataManager* store = ServerDataManager::_this.get())
        if (const ConfigData* row = store->FindConfigData(ConfigDataType::COUPON); row && row->_strValue1 != "0")
            Show(_goCoupon, true);
    Show(_goBtnTestMenu, static_cast<bool>(DeveloperProbe::_openTestMenu));
    SetData();
}

// Applies the settings as well as showing them: music, effects and shadow quality take their new
// state here. Each switch button therefore calls it after its change, and calling it again without
// a change is harmless to the stored values.
void MainScene_Option::SetData() {
    SaveLocalData_Settings* s = Settings();
    if (!s) return;
    AudioManager* audio = AudioManager::_this.get();
    if (audio) audio->IsMusicOn(s->_iOption_Sound_Bg == 1);
    Write(_txtBGM, OnOff(s->_iOption_Sound_Bg == 1));
    if (audio) audio->IsSoundOn(s->_iOption_Sound_FX == 1);
    Write(_txtSFX, OnOff(s->_iOption_Sound_FX == 1));
    Write(_txtPushGame, OnOff(ServerDefine::_gPushGame == "1"));
    Write(_txtPushMarketing, OnOff(ServerDefine::_gPushMarketing == "1"));
    const std::string& lang = s->_strOption_Language;
    // A language code other than these three leaves the text as it was.
    if (lang == "ko")
        Write(_txtLanguage, Localized("local0104"));
    else if (lang == "jp")
        Write(_txtLanguage, Localized("local0106"));
    else if (lang == "en")
        Write(_txtLanguage, Localized("local0105"));
    Write(_txtResolution, s->_iOption_Resolution == 1 ? "100%" : "50%");
    auto& quality = world().Get<platform::QualitySettings>();
    // Shadows change at once through the quality settings. The resolution above is only displayed,
    // since its value is read at start-up.
    quality.shadows = s->_iOption_Shadow == 1 ? platform::ShadowQuality::HardOnly : platform::ShadowQuality::Disable;
    Write(_txtShadow, OnOff(s->_iOption_Shadow == 1));
    Write(_txtHighEffect, OnOff(s->_iOption_HighEffect == 1));
    Write(_txtCameraShake, OnOff(s->_iOption_CameraShake == 1));
}

void MainScene_Option::BtnSoundBGM() {
    // Unlike Flip01, this turns any value other than 1 into 1, so an odd stored number recovers on
    // the first tap.
    if (auto* s = Settings()) s->_iOption_Sound_Bg = s->_iOption_Sound_Bg == 1 ? 0 : 1;
    SetData();
    if (auto* st = Settings()) Trace(*this, "options: " + Switches(*st));
}
void MainScene_Option::BtnSound() {
    if (auto* s = Settings()) s->_iOption_Sound_FX = s->_iOption_Sound_FX == 1 ? 0 : 1;
    SetData();
    if (auto* st = Settings()) Trace(*this, "options: " + Switches(*st));
}
void MainScene_Option::BtnPushGame() {
    // Writes a single character: "0" becomes "1", and anything else, an empty string included,
    // becomes "0". The flag is not part of the settings record; it leaves the device through
    // Send_SetAlarm in BtnExit.
    ServerDefine::_gPushGame.assign(1, ServerDefine::_gPushGame == "0" ? '1' : '0');
    SetData();
    if (auto* st = Settings()) Trace(*this, "options: " + Switches(*st));
}
void MainScene_Option::BtnPushMarketing() {
    // Same rule as the game push flag: only an exact "0" switches on.
    ServerDefine::_gPushMarketing.assign(1, ServerDefine::_gPushMarketing == "0" ? '1' : '0');
    SetData();
    if (auto* st = Settings()) Trace(*this, "options: " + Switches(*st));
}
void MainScene_Option::BtnShadow() {
    if (auto* s = Settings()) Flip01(s->_iOption_Shadow);
    SetData();
    if (auto* st = Settings()) Trace(*this, "options: " + Switches(*st));
}
void MainScene_Option::BtnHighEffect() {
    if (auto* s = Settings()) Flip01(s->_iOption_HighEffect);
    SetData();
    if (auto* st = Settings()) Trace(*this, "options: " + Switches(*st));
}
void MainScene_Option::BtnCameraShake() {
    if (auto* s = Settings()) Flip01(s->_iOption_CameraShake);
    SetData();
    if (auto* st = Settings()) Trace(*this, "options: " + Switches(*st));
}

void MainScene_Option::BtnResolution() {
    if (auto* s = Settings()) Flip01(s->_iOption_Resolution);
    SetData();
    if (auto* st = Settings()) Trace(*this, "options: " + Switches(*st) + " (resolution from the next start)");
    // The render size is chosen at start-up: the new value waits for the next launch.
    if (auto* pm = MainScene_PopupManager::_this.get()) {
        // The callback holds the world and not this screen, so a yes still quits if the screen has
        // been closed meanwhile. Declining keeps the new value, which was already changed above.
        platform::World* w = &world();
        pm->PopupOpen_Normal_YesOk("", Localized("local0004"), [w] { w->Quit(); }, nullptr, Localized("local0020"),
                                   Localized("local0017"));
    }
}

void MainScene_Option::BtnLanguage() {
    // The popup calls back when it closes, and SetData then redraws the language name in the newly
    // chosen language.
    platform::Ref<MainScene_Option> self(this);
    if (auto* pm = MainScene_PopupManager::_this.get()) pm->PopupOpen_Language([self] {
            if (auto* o = self.get()) o->SetData();
        });
}
void MainScene_Option::BtnTerms() {
    if (auto* pm = MainScene_PopupManager::_this.get()) pm->PopupOpen_Terms_Privacy(0);
}
void MainScene_Option::BtnPrivacy() {
    if (auto* pm = MainScene_PopupManager::_this.get()) pm->PopupOpen_Terms_Privacy(1);
}
void MainScene_Option::BtnCoupon() {
    if (auto* pm = MainScene_PopupManager::_this.get()) pm->PopupOpen_Coupon();
}
void MainScene_Option::BtnTestMenu() {
    // Only a developer scene installs a test host; without one nothing opens.
    DeveloperProbe::OpenTestMenu();
}

// Saves and sends before closing, while the screen is still active. Deactivation comes last
// because it triggers OnDisable.
void MainScene_Option::BtnExit() {
    WriteSettings();
    Trace(*this, "options: left, settings written, push flags sent");
    if (auto* app = AppPlayManager::_this.get()) app->Send_SetAlarm();
    if (auto* main = MainScene_World::_this.get()) main->CloseMid_Option();
    gameObject()->SetActive(false);
}

// ---- account link

void MainScene_Option::BtnGoogle() {
    // Sign-in answers later through the callback. Nothing about the account changes until the
    // server has answered the assign request that follows.
    platform::Ref<MainScene_Option> self(this);
    if (auto* g = GoogleSignInManager::_this.get())
        g->SignIn([self](bool ok, std::string msg) {
            if (auto* o = self.get()) o->PlatformLoginCheck_Google(ok, msg);
        });
}
void MainScene_Option::BtnApple() {
    platform::Ref<MainScene_Option> self(this);
    if (auto* a = AppleSignInManager::_this.get())
        a->SignIn([self](bool ok, std::string msg) {
            if (auto* o = self.get()) o->PlatformLoginCheck_Apple(ok, msg);
        });
}

namespace {
// Asks the server to tie the platform id to the current account. The reply carries id and type
// back, so AssignFinish needs no state kept on the screen between request and answer. Without the
// app manager nothing is sent and no reply comes.
void SendAssign(platform::Ref<MainScene_Option> self, const std::string& strPlatformID, const char* type) {
    AppPlayManager* app = AppPlayManager::_this.get();
    if (!app) return;
    app->Send_Assign(
        [self](int32_t result, std::string msg, std::string id, std::string t) {
            if (auto* o = self.get()) o->AssignFinish(result, msg, id, t);
        },
        strPlatformID, type);
}
}  // namespace

void MainScene_Option::PlatformLoginCheck_Google(bool bSuccess, const std::string&) {
    // A failed or cancelled sign-in ends here without a message, and the login area stays as it
    // was.
    if (!bSuccess) return;
    auto* g = GoogleSignInManager::_this.get();
    if (!g) return;
    // The type sent here is the one ShowLoginArea and StorePlatform later receive: "2" for Google,
    // "3" for Apple.
    SendAssign(platform::Ref<MainScene_Option>(this), g->GetUserId(), "2");
}
void MainScene_Option::PlatformLoginCheck_Apple(bool bSuccess, const std::string&) {
    if (!bSuccess) return;
    auto* a = AppleSignInManager::_this.get();
    if (!a) return;
    SendAssign(platform::Ref<MainScene_Option>(this), a->GetUserId(), "3");
}

// Result 0 means the link was made: the matching button is shown and the pair is stored. Result 1
// asks the player whether to switch to the other account, and nothing is stored until the answer
// is yes. Any other result is only logged.
void MainScene_Option::AssignFinish(int32_t iResult, const std::string& strMessage, const std::string& strPlatformID,
                                    const std::string& strPlatformType) {
    if (iResult == 0) {
        ShowLoginArea(strPlatformType);
        StorePlatform(strPlatformID, strPlatformType);
        world().trace().Add(world().time().frameCount, "options: account linked, type " + strPlatformType);
        return;
    }
    if (iResult == 1) {
        platform::Ref<MainScene_Option> self(this);
        std::string text = FunctionManager::FormatIndexed(Localized("local0034"), {strMessage});
        // The two answers do no work themselves. They set _iGameRestart to 1 or 2, and the
        // coroutine started below polls that field and acts on it.
        if (auto* pm = MainScene_PopupManager::_this.get())
            pm->PopupOpen_Normal_YesOk(
                "", text,
                [self] {
                    if (auto* o = self.get()) o->GameRestart();
                },
                [self] {
                    if (auto* o = self.get()) o->ReturnGame();
                },
                Localized("local0035"), Localized("local0017"));
        // Prefers the shared scheduler when its micro coroutines are switched on, passing this
        // object as the owner; otherwise the component runs the coroutine itself. Either way the
        // same routine waits for the popup.
        if (auto* scheduler = CoroutineManager::_this.get(); scheduler && scheduler->updateMicroCoroutine)
            scheduler->StartUpdateCoroutine(IEGameRestart(strPlatformID, strPlatformType), gameObject());
        else
            StartCoroutine(IEGameRestart(strPlatformID, strPlatformType));
        return;
    }
    // The platform id is an account identifier: it goes only to the developer log.
    FunctionManager::LogFormat("Error : Assign Failed.\ncode : {0}\nplatformID : {1}\nplatformType : {2}", strMessage,
                               strPlatformID, strPlatformType);
}

// Takes its strings by value because it outlives AssignFinish, whose reference parameters would
// dangle after the first yield.
platform::Routine MainScene_Option::IEGameRestart(std::string strPlatformID, std::string strPlatformType) {
    // Clears the answer of an earlier question, which would otherwise end the wait at once.
    _iGameRestart = 0;
    while (_iGameRestart == 0) co_yield nullptr;
    // An answer of 2 leaves here, so the stored account stays the present one.
    if (_iGameRestart != 1) co_return;
    // The new pair has to be saved before the restart, so that the next start finds it.
    StorePlatform(strPlatformID, strPlatformType);
    world().trace().Add(world().time().frameCount, "options: switching account, type " + strPlatformType);
    if (auto* app = AppPlayManager::_this.get()) app->AppRestart();
}

// ---- language popup

void MainScene_PopupLanguage::ShowMark(int32_t iIndex) {
    // Exactly one mark is lit when the index lies within the list; an index outside it clears them
    // all.
    for (size_t i = 0; i < _listLangCheck.size(); ++i) Show(_listLangCheck[i], static_cast<int32_t>(i) == iIndex);
}

void MainScene_PopupLanguage::SetData(std::function<void()> actionFinish) {
    _actionFinish = std::move(actionFinish);
    const SaveLocalData_Settings* s = Settings();
    const std::string lang = s ? s->_strOption_Language : "";
    // Maps "ko" to 1 and "jp" to 2. Everything else, including "en" and missing settings, falls to
    // 0.
    ShowMark(lang == "ko" ? 1 : lang == "jp" ? 2 : 0);
}

// Takes effect immediately and has no undo: the code goes into the settings, the visible texts
// change, then the file is written and the server told. The store must have the code before
// SaveSettings runs, or the old language would be written.
void MainScene_PopupLanguage::BtnLang(int32_t iIndex) {
    // The index is cast to Language_Type below, so values outside 0 to 2 are refused first.
    if (iIndex < 0 || iIndex > 2) return;
    const std::string code(LanguageCode(static_cast<Language_Type>(iIndex)));
    if (ServerDataManager* store = ServerDataManager::_this.get()) store->Language(code);
    ShowMark(iIndex);
    if (LocalizingManager* loc = LocalizingManager::_this.get()) loc->ChangeTextAll(iIndex);
    SaveSettings();
    if (auto* app = AppPlayManager::_this.get()) app->Send_Language(code);
}

void MainScene_PopupLanguage::BtnExit() {
    // Balances the EnablePopup call made when this popup was opened.
    if (auto* pm = MainScene_PopupManager::_this.get()) pm->DisablePopup();
    gameObject()->SetActive(false);
    // Calls a copy, so the callback may reopen the popup and replace _actionFinish without
    // destroying the function that is running.
    if (auto finish = _actionFinish) finish();
}

// ---- coupon popup

void MainScene_Popup_Coupon::OnEnable() {
    // OnDisable removes this same pair of object and method, so the back action lasts exactly as
    // long as the popup is active.
    if (auto* back = BackBtnManager::_this.get()) back->SetAction(BackAction::Of(this, &MainScene_Popup_Coupon::BtnExit));
}
void MainScene_Popup_Coupon::OnDisable() {
    if (auto* back = BackBtnManager::_this.get())
        back->DeleteAction(BackAction::Of(this, &MainScene_Popup_Coupon::BtnExit));
}

void MainScene_Popup_Coupon::SetData() {
    // Starts each opening with an empty field, using the silent setter so that clearing does not
    // count as typing.
    if (auto* in = _input.get()) in->SetTextWithoutNotify("");
}

void MainScene_Popup_Coupon::OnValueInput(const std::string& strText) {
    // Writes the text back silently; a setter that raised the change event could call this handler
    // again.
    if (auto* in = _input.get()) in->SetTextWithoutNotify(strText);
}

void MainScene_Popup_Coupon::BtnOk() {
    platform::InputField* in = _input.get();
    // A missing field is treated like an empty one: the popup stays open and no request goes out.
    if (!in || in->text().empty()) {
        Trace(*this, "coupon: empty, nothing sent");
        return;
    }
    Trace(*this, "coupon: sent");
    platform::Ref<MainScene_Popup_Coupon> self(this);
    if (auto* app = AppPlayManager::_this.get())
        app->Send_SetCoupon(in->text(), [self](bool ok) {
            if (auto* c = self.get()) c->ResultAction(ok);
        });
}

// The field is emptied whatever the result, so a refused code must be typed again. On refusal the
// popup stays open; on success a confirmation appears, and closing that closes this popup too.
void MainScene_Popup_Coupon::ResultAction(bool bResult) {
    if (auto* in = _input.get()) in->SetTextWithoutNotify("");
    if (!bResult) return;
    Trace(*this, "coupon: accepted, " + Localized("local0012"));
    platform::Ref<MainScene_Popup_Coupon> self(this);
    if (auto* pm = MainScene_PopupManager::_this.get())
        pm->PopupOpen_Normal_Ok("", Localized("local0012"), [self] {
            if (auto* c = self.get()) c->BtnExit();
        });
}

void MainScene_Popup_Coupon::BtnExit() { gameObject()->SetActive(false); }

// ---- registry

void MainScene_PopupManager::PopupOpen_Language(Action actionFinish) {
    MainScene_PopupLanguage* popup = _scrPopup_Language.get();
    // Leaves before EnablePopup, so a missing popup does not leave an unmatched enable behind.
    if (!popup) return;
    EnablePopup();
    popup->gameObject()->SetActive(true);
    popup->SetData(std::move(actionFinish));
}

void MainScene_PopupManager::PopupOpen_Coupon() {
    MainScene_Popup_Coupon* popup = _scrPopup_Coupon.get();
    if (!popup) return;
    // Opens without EnablePopup, which is why the coupon's BtnExit only deactivates the object.
    // Activation also registers its back action through OnEnable.
    popup->gameObject()->SetActive(true);
    popup->SetData();
}

}  // namespace qm
