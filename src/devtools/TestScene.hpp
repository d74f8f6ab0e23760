#pragma once
// TestScene: a harness screen for the platform services: tab pages, a log panel, web addresses
// opened in the system browser or the in-app web view, a test request to the game server
// (without the connecting overlay), rewarded-ad load and show, a local notification in 10 s, the
// share sheet and quitting. Nothing of the game refers to it.
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/Dropdown.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/Text.hpp"

namespace qm {

enum class VideoShowFail;

class TestScene : public platform::Component {
public:
    std::vector<platform::Ref<platform::GameObject>> _goTabs;
    platform::Ref<platform::GameObject> _goLog;
    platform::Ref<platform::Text> _log;
    platform::Ref<platform::InputField> _inputUrl;
    platform::Ref<platform::Dropdown> _dropDown;
    // Settings: the outside address the share test sends.
    std::string _strShareUrl;

    void Start() override;

    void BtnTab(int index);
    void BtnLobBg();
    void BtnExit();
    void BtnDropDownList();
    void BtnOpenUrl();
    void BtnStartWebview();
    void BtnSendServer();
    void BtnLoadAd();
    void BtnShowAd();
    void BtnPushLocal();
    void BtnShare();
    void Test();

    void OpenLog(const std::string& message);
    void ShowSuccess();
    void ShowFail(VideoShowFail reason, const std::string& message);
    void Send_Issue();
    void Request_Issue(const std::string& reply);
};

}  // namespace qm
