/*
 * Each button handler here forwards one platform service call and checks first that the widget or
 * manager it needs exists, so a missing one makes the press do nothing. Results that arrive later,
 * from the rewarded ad or the server, come back through callbacks into ShowSuccess, ShowFail or
 * Request_Issue, which all end in OpenLog. OpenLog shows the log panel and also writes the message
 * to the world trace. The address field is the shared input of the browser and web view buttons,
 * and the dropdown fills it.
 */
#include "devtools/TestScene.hpp"

#include <array>

#include "foundation/core/FunctionManager.hpp"
#include "online/AppPlayManager.hpp"
#include "online/ServerDefine.hpp"
#include "online/ServerManager.hpp"
#include "online/services/AdXManager.hpp"
#include "online/services/GeneralShareManager.hpp"
#include "online/services/PushManager.hpp"
#include "online/services/WebView.hpp"
#include "platform/core/DateTime.hpp"
#include "platform/core/World.hpp"
#include "platform/io/Json.hpp"
#include "platform/services/Services.hpp"
#include "platform/services/SystemApps.hpp"

namespace qm {

void TestScene::Start() {
    if (_goLog) _goLog->SetActive(false);
    // The field takes the first option's text directly, because setting the dropdown without
    // notifying runs no change handler that would copy it.
    if (_dropDown && !_dropDown->options.empty()) {
        if (_inputUrl) _inputUrl->SetText(_dropDown->options[0].text);
        _dropDown->SetValueWithoutNotify(0);
    }
    BtnTab(0);
}

// Hides all tabs first and then shows one, so an index outside the list, such as -1, leaves every
// page hidden.
void TestScene::BtnTab(int index) {
    for (const auto& tab : _goTabs)
        if (tab) tab->SetActive(false);
    if (index >= 0 && static_cast<std::size_t>(index) < _goTabs.size() && _goTabs[static_cast<std::size_t>(index)])
        _goTabs[static_cast<std::size_t>(index)]->SetActive(true);
}

void TestScene::BtnLobBg() {
    if (_goLog) _goLog->SetActive(false);
}

void TestScene::BtnExit() { world().Get<platform::Services>().Quit(); }

void TestScene::BtnDropDownList() {
    if (!_dropDown || !_inputUrl) return;
    const int at = _dropDown->value();
    if (at >= 0 && static_cast<std::size_t>(at) < _dropDown->options.size())
        _inputUrl->SetText(_dropDown->options[static_cast<std::size_t>(at)].text);
}

void TestScene::BtnOpenUrl() {
    if (_inputUrl) world().Get<platform::Services>().apps().OpenURL(_inputUrl->text());
}

void TestScene::BtnStartWebview() {
    WebView* view = WebView::_this.get();
    if (!view || !_inputUrl) return;
    std::array<float, 4> margins{10, 10, 10, 10};
    view->StartWebView(_inputUrl->text(), margins);
}

void TestScene::BtnSendServer() { Send_Issue(); }

void TestScene::BtnLoadAd() {
    AdXManager* ads = AdXManager::_this();
    if (!ads) return;
    // The callbacks may run after this screen is gone, so they hold a Ref and test it instead of
    // using a bare this.
    platform::Ref<TestScene> self(this);
    // The callbacks are set before the load starts, so that its outcome finds them in place.
    ads->SetAction(
        [self] {
            if (self) self->ShowSuccess();
        },
        [self](VideoShowFail reason, std::string message) {
            if (self) self->ShowFail(reason, message);
        });
    ads->LoadRewardedAd_ADX();
}

void TestScene::BtnShowAd() {
    if (AdXManager* ads = AdXManager::_this()) ads->ShowRewardedAd_ADX();
}

void TestScene::BtnPushLocal() {
    PushManager* push = PushManager::_this.get();
    if (!push) return;
    // The device clock, as the phone's notification service counts.
    const platform::DateTime at = platform::DateTime::FromUnixTicks(world().wall().UnixTicks()).AddSeconds(10);
    push->CreateNotification(PushChannel::LOCAL_ENERGY, at, "test push title", "test push text");
}

void TestScene::BtnShare() {
    if (GeneralShareManager* share = GeneralShareManager::_this.get()) share->ShareText("share test", _strShareUrl);
}

void TestScene::Test() { FunctionManager::Log("testt"); }

void TestScene::OpenLog(const std::string& message) {
    if (_goLog) _goLog->SetActive(true);
    if (_log) _log->SetText(message);
    world().trace().Add(world().time().frameCount, "testscene: " + message);
}

void TestScene::ShowSuccess() { OpenLog("Reward Success"); }

void TestScene::ShowFail(VideoShowFail, const std::string& message) { OpenLog("Load Fail. " + message); }

void TestScene::Send_Issue() {
    platform::OrderedJson body;
    body["app_version"] = ServerDefine::GetAppVersion();
    // Without a dropdown the option counts as 0, which sends nothing.
    const int option = _dropDown ? _dropDown->value() : 0;
    // Only the game-server options have a page; the others stand for no request.
    if (option != 3 && option != 4) return;
    ServerManager* server = ServerManager::_this.get();
    if (!server) return;
    platform::Ref<TestScene> self(this);
    server->POST(
        SERVER_STATE::TIME, body.dump(), AppPlayManager::_strServer,
        [self](const std::string& reply) {
            if (self) self->Request_Issue(reply);
        },
        10, false);
}

void TestScene::Request_Issue(const std::string& reply) {
    auto json = platform::ParseJson(reply);
    // A reply that does not parse, is no object or has no "result" is dropped, and the log panel
    // stays as it was.
    if (!json || !json->is_object() || !json->contains("result")) return;
    OpenLog(json->dump());
}

}  // namespace qm
