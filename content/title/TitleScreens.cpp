/*
 * Builds the title scene in code: first the managers that outlive it, then its canvas, the
 * TitleManager and the popups, and last the references from the TitleManager to those popups. The
 * kept managers are guarded by their _this references, so a return to the title reuses the living
 * ones and rebuilds only the scene's own objects. Popup buttons hold a weak link to their target,
 * while the transport popup's buttons look up the current ServerManager at each click. The sign-in
 * switch is only stored here and has to be set before the title scene is built.
 */
#include "content/title/TitleScreens.hpp"

#include "content/title/ServerPopupDrawer.hpp"
#include "foundation/core/BackBtnManager.hpp"
#include "foundation/core/GameState.hpp"
#include "foundation/core/PopupNormal.hpp"
#include "foundation/lookups/PlayerDataManager.hpp"
#include "foundation/ui/AnimationFunction.hpp"
#include "online/AppPlayManager.hpp"
#include "online/ServerManager.hpp"
#include "online/services/AnalyticsManager.hpp"
#include "online/services/AppleSignInManager.hpp"
#include "online/services/GoogleSignInManager.hpp"
#include "online/services/OnlineAccountServices.hpp"
#include "online/services/WebView.hpp"
#include "online/title/Popup_Intro.hpp"
#include "online/title/Popup_Issue.hpp"
#include "online/title/Popup_Login.hpp"
#include "online/title/Popup_Update.hpp"
#include "online/title/TitleManager.hpp"
#include "online/title/TracingServerTransport.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiFactory.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/ServerDataManager.hpp"

namespace content::title {

namespace {

// False means the developer walk. A new World starts from false again, so the choice has to be
// made once for each World.
bool g_signInTitle = false;
// The title's choice goes with the World it was made for.
const bool kResetWithWorld = qm::GameState::AddReset(+[] { g_signInTitle = false; });

using platform::UiFactory;
using platform::UiRect;

platform::GameObject* Kept(platform::World& w, const char* name) {
    auto* go = w.CreateObject(name);
    w.DontDestroyOnLoad(go);
    return go;
}

template <typename C>
platform::Button* Bind(platform::World& w, const char* name, platform::Transform* parent, const UiRect& rect, C* target,
                       void (C::*fn)()) {
    platform::Button* button = UiFactory::CreateButton(w, name, parent, rect, name);
    // The listener keeps a Ref instead of the raw pointer, so a click that comes after the target
    // is destroyed does nothing.
    platform::Ref<C> ref(target);
    button->AddListener([ref, fn] {
        if (C* c = ref.get()) (c->*fn)();
    });
    return button;
}

// Holds the account's calls into the phone services (first ad load, quit reminders) and the
// screen for as long as the account object lives.
struct AccountServicesHolder : platform::Component {
    // Empty until Awake, because the real object needs this component's World. The account holds a
    // plain pointer to this field, so the holder has to stay alive as long as that pointer is set.
    qm::OnlineAccountServices services;
    void Awake() override {
        services = qm::OnlineAccountServices(&world());
        // The account is looked up on the same object, which is why AddKeptManagers adds this
        // holder after GameDataManager. Without an account the services stay unused.
        if (auto* account = GetComponent<qm::GameDataManager>()) account->SetServices(&services);
    }
    void OnDestroy() override {
        // Takes the pointer back before the services it points to go away with this component.
        if (auto* account = GetComponent<qm::GameDataManager>()) account->SetServices(nullptr);
    }
};

// Above every scene's canvas: the transport's overlay and popup.
constexpr int kServerCanvasOrder = 100;

// The managers that outlive the title, made on the app's first title start.
void AddKeptManagers(platform::World& w) {
    if (!qm::BackBtnManager::_this) Kept(w, "BackBtnManager")->AddComponent<qm::BackBtnManager>();
    if (!qm::PlayerDataManager::_this) Kept(w, "PlayerDataManager")->AddComponent<qm::PlayerDataManager>();
    // ServerDataManager stands for the whole group: the store, the account and the services holder
    // share one object and are made together, so one check covers them.
    if (!qm::ServerDataManager::_this) {
        auto* go = Kept(w, "GameData");
        go->AddComponent<qm::ServerDataManager>();
        go->AddComponent<qm::GameDataManager>();
        go->AddComponent<AccountServicesHolder>();
    }
    if (!qm::AnalyticsManager::_this) Kept(w, "AnalyticsManager")->AddComponent<qm::AnalyticsManager>();
    if (!qm::GoogleSignInManager::_this) Kept(w, "GoogleSignInManager")->AddComponent<qm::GoogleSignInManager>();
    if (!qm::AppleSignInManager::_this) Kept(w, "AppleSignInManager")->AddComponent<qm::AppleSignInManager>();
    if (!qm::WebView::_this) Kept(w, "WebViewManager")->AddComponent<qm::WebView>();
    // Remembers a ServerManager made in this call, so that the overlay built further down can be
    // attached to it at once.
    qm::ServerManager* made = nullptr;
    if (!qm::ServerManager::_this) {
        auto* go = Kept(w, "ServerObject");
        auto* server = go->AddComponent<qm::ServerManager>();
        made = server;
        go->AddComponent<qm::AppPlayManager>();
        // The tracing transport wraps the HTTP one, so requests pass through it on their way out.
        server->SetTransport(
            std::make_shared<qm::TracingServerTransport>(w, std::make_shared<qm::HttpServerTransport>(w)));
    }
    // The transport's message popup; kept once, it answers whichever transport is current
    // (an app restart makes a new one).
    if (!ServerPopupDrawer::_this) {
        platform::Canvas* canvas = UiFactory::CreateCanvas(w, "ServerCanvas");
        canvas->sortingOrder = kServerCanvasOrder;
        w.DontDestroyOnLoad(canvas->gameObject());
        // The drawer sits on the canvas and not on the popup, which it switches on and off itself.
        auto* drawer = canvas->gameObject()->AddComponent<ServerPopupDrawer>();
        // Under the popup: the connecting overlay, hidden until a request is pending.
        // Sized past any screen: the kept canvas keeps the size of the screen it was made on,
        // and a later resolution change must leave no edge to tap through.
        platform::GameObject* connecting =
            UiFactory::CreateImage(w, "Connecting", canvas->transform(), UiRect{{0, 0}, {100000, 100000}})->gameObject();
        connecting->SetActive(false);
        drawer->_goConnecting = connecting;
        // Applies when manager and canvas are made in the same call. If the canvas was kept from
        // before, made stays unattached here and ServerPopupDrawer::LateUpdate gives it the
        // overlay.
        if (made) made->_goTransCanvas = connecting;
        platform::GameObject* popup = UiFactory::CreateObject(w, "ServerPopup", canvas->transform(), UiFactory::Stretch());
        drawer->_goPopup = popup;
        drawer->_txtTitle = UiFactory::CreateText(w, "Title", popup->transform(), "", UiRect{{0, 300}, {800, 100}});
        drawer->_txtText = UiFactory::CreateText(w, "Text", popup->transform(), "", UiRect{{0, 80}, {800, 300}});
        platform::GameObject* ok = UiFactory::CreateObject(w, "BtnOkGroup", popup->transform(), UiRect{{0, -250}, {800, 150}});
        platform::GameObject* yesNo = UiFactory::CreateObject(w, "BtnYesNo", popup->transform(), UiRect{{0, -250}, {800, 150}});
        drawer->_goBtnOk = ok;
        drawer->_goBtnYesNo = yesNo;
        // Differs from the Bind template above in holding no target: the member function is fixed,
        // but the ServerManager is looked up at click time, so these kept buttons go on working
        // after the manager has been replaced.
        auto bind = [&w](const char* name, platform::Transform* parent, const UiRect& rect, void (qm::ServerManager::*fn)()) {
            UiFactory::CreateButton(w, name, parent, rect, name)->AddListener([fn] {
                if (qm::ServerManager* server = qm::ServerManager::_this.get()) (server->*fn)();
            });
        };
        bind("BtnOk", ok->transform(), UiRect{{0, 0}, {300, 120}}, &qm::ServerManager::PopupBtnOk);
        bind("BtnYes", yesNo->transform(), UiRect{{-200, 0}, {300, 120}}, &qm::ServerManager::PopupBtnYes);
        bind("BtnNo", yesNo->transform(), UiRect{{200, 0}, {300, 120}}, &qm::ServerManager::PopupBtnNo);
        popup->SetActive(false);
    }
}

}  // namespace

// The title's scene builder reads this when it runs; a later change has no effect on a title that
// is already built.
void SetSignInTitle(bool on) { g_signInTitle = on; }
bool SignInTitle() { return g_signInTitle; }

void BuildTitleScreens(platform::World& w) {
    AddKeptManagers(w);

    platform::Canvas* canvas = UiFactory::CreateCanvas(w, "Canvas");
    platform::Transform* root = canvas->transform();

    // Its popup references are filled in at the end of this function, so nothing before that point
    // may rely on them.
    auto* title = w.CreateObject("TitleManager")->AddComponent<qm::TitleManager>();

    // Intro: its animation's end acts like the skip button.
    platform::GameObject* introGo = UiFactory::CreateObject(w, "Popup_Intro", root, UiFactory::Stretch());
    auto* intro = introGo->AddComponent<qm::Popup_Intro>();
    intro->_animFunc = introGo->AddComponent<qm::AnimationFunction>();
    Bind(w, "BtnSkip", introGo->transform(), UiRect{{400, 800}, {200, 100}}, intro, &qm::Popup_Intro::BtnSkip);

    platform::GameObject* loginGo = UiFactory::CreateObject(w, "Popup_Login", root, UiFactory::Stretch());
    auto* login = loginGo->AddComponent<qm::Popup_Login>();
    Bind(w, "BtnGuestLogin", loginGo->transform(), UiRect{{0, 0}, {500, 120}}, login, &qm::Popup_Login::BtnGuestLogin);
    Bind(w, "BtnGoogleLogin", loginGo->transform(), UiRect{{0, -160}, {500, 120}}, login,
         &qm::Popup_Login::BtnGoogleLogin);
    Bind(w, "BtnAppleLogin", loginGo->transform(), UiRect{{0, -320}, {500, 120}}, login,
         &qm::Popup_Login::BtnAppleLogin);

    platform::GameObject* issueGo = UiFactory::CreateObject(w, "Popup_Issue", root, UiFactory::Stretch());
    auto* issue = issueGo->AddComponent<qm::Popup_Issue>();
    platform::Image* bg = UiFactory::CreateImage(w, "Bg", issueGo->transform(), UiFactory::Stretch());
    // The offsets are insets from the stretched edges: 60 left and right, 300 at the bottom and
    // 200 at the top. On a parent of 1080 by 1920 that leaves 960 by 1420. Popup_Issue gets the
    // rectangle so it can reach this area later.
    if (auto* rect = bg->gameObject()->GetComponent<platform::RectTransform>()) {
        rect->SetOffsetMin({60, 300});
        rect->SetOffsetMax({-60, -200});
        issue->_rectBg = rect;
    }
    // Both buttons take the same place, and Popup_Issue is handed both objects, so it can switch
    // between them.
    issue->_goBtnOk = Bind(w, "BtnOk", issueGo->transform(), UiRect{{0, -800}, {400, 120}}, issue,
                           &qm::Popup_Issue::BtnOk)->gameObject();
    issue->_goBtnGamePlay = Bind(w, "BtnGamePlay", issueGo->transform(), UiRect{{0, -800}, {400, 120}}, issue,
                                 &qm::Popup_Issue::BtnGamePlay)->gameObject();

    platform::GameObject* updateGo = UiFactory::CreateObject(w, "Popup_Update", root, UiFactory::Stretch());
    auto* update = updateGo->AddComponent<qm::Popup_Update>();
    Bind(w, "BtnExit", updateGo->transform(), UiRect{{0, -300}, {400, 120}}, update, &qm::Popup_Update::BtnExit);

    // Comes from a registered template instead of being built here, and it is not among the popups
    // hidden below. The result may be null, which the last assignment allows for.
    platform::GameObject* normal = w.Instantiate("PopupNormal", root);
    // Hidden until the title opens them.
    for (platform::GameObject* popup : {introGo, loginGo, issueGo, updateGo}) popup->SetActive(false);

    title->_scrPopup_Intro = intro;
    title->_scrPopup_Login = login;
    title->_scrPopup_Issue = issue;
    title->_scrPopup_Update = update;
    title->_scrPopupNormal = normal ? normal->GetComponent<qm::PopupNormal>() : nullptr;
}

}  // namespace content::title
