/*
 * Drives the title scene. Start registers this object as the server manager's host, prepares the
 * saved data and the back key, hides the popups and then opens the intro or sends the first
 * request of the sign-in chain. From there the ServerHost overrides are the way back in: they open
 * popups, compare the signed-in user with the saved account and start the loading scene.
 * signInMismatch_ carries the outcome of IsSignIn over to the next SignIn call.
 */
#include "online/title/TitleManager.hpp"

#include <fmt/format.h>

#include "foundation/core/BackBtnManager.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/PopupNormal.hpp"
#include "foundation/lookups/PlayerDataManager.hpp"
#include "online/AppPlayManager.hpp"
#include "online/ServerManager.hpp"
#include "online/services/AppleSignInManager.hpp"
#include "online/services/GoogleSignInManager.hpp"
#include "online/title/Popup_Intro.hpp"
#include "online/title/Popup_Issue.hpp"
#include "online/title/Popup_Login.hpp"
#include "online/title/Popup_Update.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/World.hpp"
#include "platform/services/Services.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/ServerDataManager.hpp"

namespace qm {

namespace {

// Accepts null, so a popup that is not assigned in the scene is passed over.
void Hide(platform::Component* c) {
    if (c) c->gameObject()->SetActive(false);
}

// Loads the scene in the background and looks at it once per frame. Activation is held back until
// progress reaches 0.9, and the routine then keeps running until the operation reports that it is
// done.
platform::Routine IELoadLoadingScene(platform::World* world) {
    auto op = world->scenes().LoadSceneAsync("LoadingScene", platform::LoadSceneMode::Single);
    if (!op) co_return;
    op->allowSceneActivation = false;
    co_yield nullptr;
    while (!op->isDone()) {
        if (op->progress() >= 0.9f) op->allowSceneActivation = true;
        co_yield nullptr;
    }
}

// The identity user signed in now, as the provider of that platform type sees it.
struct ProviderUser {
    bool signedIn = false;
    std::string userId;
};

// Type "2" asks Google and "3" asks Apple. Another type, or a provider without a manager, gives a
// result that is not signed in and has an empty id.
ProviderUser CurrentProviderUser(const std::string& type) {
    platform::IdentityService* auth = nullptr;
    bool signedIn = false;
    if (type == "2") {
        if (auto* google = GoogleSignInManager::_this.get()) {
            auth = google->auth;
            signedIn = google->IsSignIn();
        }
    } else if (type == "3") {
        if (auto* apple = AppleSignInManager::_this.get()) {
            auth = apple->auth;
            signedIn = apple->IsSignIn();
        }
    }
    ProviderUser out;
    if (!signedIn || !auth) return out;
    if (auto user = auth->CurrentUser()) {
        // An empty id counts as not signed in. Otherwise it would equal the empty saved id that
        // SignedInAsSavedAccount uses when there is no AppPlayManager, and the check would pass.
        out.signedIn = !user->userId.empty();
        out.userId = user->userId;
    }
    return out;
}

}  // namespace

void TitleManager::Awake() { _this = this; }

void TitleManager::OnDestroy() {
    // The host is cleared only while it is still this object, so one that has been set since is
    // left in place.
    if (auto* server = ServerManager::_this.get())
        if (&server->Host() == this) server->SetHost(nullptr);
    if (_this.get() == this) _this = nullptr;
}

void TitleManager::Start() {
    if (auto* server = ServerManager::_this.get()) {
        server->SetHost(this);
        server->Init();
    }
    // Has to come before GetAppData is read below, since that flag decides between the intro and
    // the sign-in chain.
    if (auto* store = ServerDataManager::_this.get()) store->Init();
    if (auto* back = BackBtnManager::_this.get()) back->Init_Title();

    // The popups are hidden before either branch runs; done later, this would close the intro that
    // has just been opened.
    Hide(_scrPopup_Intro.get());
    Hide(_scrPopup_Login.get());
    Hide(_scrPopup_Issue.get());
    Hide(_scrPopup_Update.get());
    Hide(_scrPopupNormal.get());
    if (auto* loading = _goPopupLoading.get()) loading->SetActive(false);

    auto* store = ServerDataManager::_this.get();
    // With no data store the intro is shown, as on a first start.
    if (store && store->GetAppData()._bIntroCheck) {
        Screen("sign-in chain");
        if (auto* client = AppPlayManager::_this.get()) client->Send_Issue();
    } else {
        PopupOpen_Intro();
    }
}

void TitleManager::Screen(const std::string& name) {
    world().trace().Add(world().time().frameCount, "title: " + name);
}

void TitleManager::PopupOpen_Intro() {
    Hide(_scrPopup_Login.get());
    Hide(_scrPopup_Issue.get());
    Hide(_scrPopup_Update.get());
    Popup_Intro* intro = _scrPopup_Intro.get();
    if (!intro) return;
    intro->gameObject()->SetActive(true);
    intro->SetData();
    Screen("intro");
}

void TitleManager::PopupOpen_Login() {
    Popup_Login* login = _scrPopup_Login.get();
    if (!login) return;
    login->gameObject()->SetActive(true);
    if (auto* audio = AudioManager::_this.get())
        audio->PlayBGM(std::string(ToString(SoundNameBGM::bgm_title)), MusicTransition::Swift, 1, 1.0f, 1, 0, true);
    Screen("login popup");
}

void TitleManager::PopupOpen_Issue(bool bOk, const std::string& strUrl) {
    Popup_Issue* issue = _scrPopup_Issue.get();
    if (!issue) return;
    issue->SetData(bOk, strUrl);
    Screen(fmt::format("issue popup ({}) {}", bOk ? "ok" : "game play", strUrl));
}

void TitleManager::PopupOpen_Update(const std::string& strUrl) {
    // The issue popup does not hide itself when its game-play button is pressed, so it can still
    // be up here. Hiding it first also lets its OnDisable remove its back action before the update
    // popup sets its own.
    Hide(_scrPopup_Issue.get());
    Popup_Update* update = _scrPopup_Update.get();
    if (!update) return;
    update->gameObject()->SetActive(true);
    update->_strUrl = strUrl;
    Screen("update popup " + strUrl);
}

void TitleManager::PopupOpen_LoadingScene() { LoadScene(); }

// The title mode is the default, also when there is no account data. The tutorial battle is chosen
// only when the account exists and its InGame_Portal step is not done.
Mode TitleManager::LoadScene() {
    Mode mode = Mode::MAIN_SCENE_TITLE;
    GameDataManager* account = GameDataManager::_this.get();
    if (account && !account->IsTutorial(TUTORIAL_TYPE::InGame_Portal)) {
        mode = Mode::TUTORIAL_BATTLE;
        for (const auto& character : account->GetSaveData_Server_Inven_Char()) {
            // The first character marked as in use becomes the player's, and the loop stops there.
            // If none is marked, the player data is left as it was.
            if (!character || !character->_bUse) continue;
            if (auto* players = qm::PlayerDataManager::_this.get()) players->SetPlayerNormalData(character->_strNo);
            break;
        }
    }
    // Stored before the load starts, so the mode is in place whichever of the two ways below loads
    // the scene.
    GameDataDefine::_eMode = mode;
    Screen(fmt::format("loading scene, mode {}", static_cast<int>(mode)));
    if (CoroutineManager* scheduler = CoroutineManager::_this.get())
        scheduler->StartUpdateCoroutine(IELoadLoadingScene(&world()), gameObject());
    else
        world().scenes().LoadScene("LoadingScene");
    return mode;
}

void TitleManager::PopupOpen_Normal_YesOk(const std::string& strTitle, const std::string& strText,
                                          std::function<void()> actionYes, std::function<void()> actionNo,
                                          const std::string& strYes, const std::string& strNo) {
    PopupNormal* popup = _scrPopupNormal.get();
    if (!popup) return;
    popup->gameObject()->SetActive(true);
    popup->SetPopup_YesNo(strTitle, strText, std::move(actionYes), std::move(actionNo), strYes, strNo);
    Screen("message " + strText);
}

void TitleManager::StopBack() {
    if (auto* back = BackBtnManager::_this.get()) back->StopBack();
}

void TitleManager::StartBack() {
    if (auto* back = BackBtnManager::_this.get()) back->StartBack();
}

void TitleManager::OpenURL(const std::string& url) { world().Get<platform::Services>().apps().OpenURL(url); }

// There are three outcomes. Nobody signed in gives false, and the next SignIn asks the provider.
// The saved user gives true. Another user, say "B" when "A" is saved, is signed out and gives
// false with signInMismatch_ set, so the next SignIn opens the login popup instead.
bool TitleManager::IsSignIn(const std::string& strPlatformType) {
    signInMismatch_ = false;
    if (!CurrentProviderUser(strPlatformType).signedIn) return false;
    if (SignedInAsSavedAccount(strPlatformType)) return true;
    signInMismatch_ = true;
    return false;
}

// More than a test: when the users differ it also signs the provider out, so a second call would
// then find nobody signed in.
bool TitleManager::SignedInAsSavedAccount(const std::string& strPlatformType) {
    const ProviderUser current = CurrentProviderUser(strPlatformType);
    const AppPlayManager* client = AppPlayManager::_this.get();
    const std::string saved = client ? client->_strPlatformID : std::string();
    if (current.signedIn && current.userId == saved) return true;
    // Someone else (or nobody) is signed in to the identity service: not the saved account.
    if (strPlatformType == "2") {
        if (auto* google = GoogleSignInManager::_this.get()) google->SignOut();
    } else if (auto* apple = AppleSignInManager::_this.get()) {
        apple->SignOut();
    }
    Screen("signed-in user is not the saved account; signed out");
    return false;
}

void TitleManager::SignIn(const std::string& strPlatformType, std::function<void(bool, std::string)> done) {
    // The mismatch is used up here, so a later call reaches the provider again. The done callback
    // is not called on this path, as the login popup takes over.
    if (signInMismatch_) {
        signInMismatch_ = false;
        PopupOpen_Login();
        return;
    }
    Screen(strPlatformType == "2" ? "Google sign-in" : "Apple sign-in");
    // The account found at SEARCH is only entered for its own user: whoever signs in now is
    // checked against it, as a user already signed in is.
    platform::Ref<TitleManager> self = this;
    // A failed sign-in goes straight on to done. A successful one by a user other than the saved
    // one ends in the login popup, and done is not called.
    auto checked = [self, strPlatformType, done = std::move(done)](bool bSuccess, std::string strMessage) {
        TitleManager* title = self.get();
        if (bSuccess && title && !title->SignedInAsSavedAccount(strPlatformType)) {
            title->PopupOpen_Login();
            return;
        }
        if (done) done(bSuccess, std::move(strMessage));
    };
    if (strPlatformType == "2") {
        // Returning at once means that checked is moved only once. When the manager is missing, it
        // is still intact for the base class call at the end.
        if (auto* google = GoogleSignInManager::_this.get()) return google->SignIn(std::move(checked));
    } else if (strPlatformType == "3") {
        if (auto* apple = AppleSignInManager::_this.get()) return apple->SignIn(std::move(checked));
    }
    ServerHost::SignIn(strPlatformType, std::move(checked));
}

}  // namespace qm
