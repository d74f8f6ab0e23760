// The services harness: the server test posts one TIME request (only for the game-server
// options) without the connecting overlay, and its reply shows in the log panel only when it has
// a "result"; the tab pages and the address list.
#include <gtest/gtest.h>

#include "devtools/TestScene.hpp"
#include "online/OnlineTestSupport.hpp"
#include "online/services/AdXManager.hpp"
#include "platform/ui/Dropdown.hpp"
#include "platform/ui/InputField.hpp"

namespace qm::test {
namespace {

// Runs the harness on top of the online fixture, whose transport records requests instead of
// sending them. The references are assigned before the frame at the end of SetUp, because start-up
// picks the first tab and copies the first address into the input field.
class TestSceneTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        auto* go = world->CreateObject("TestScene");
        test = go->AddComponent<TestScene>();
        for (int i = 0; i < 3; ++i) test->_goTabs.emplace_back(world->CreateObject("Tab" + std::to_string(i)));
        test->_goLog = world->CreateObject("Log");
        test->_log = test->_goLog->AddComponent<platform::Text>();
        test->_inputUrl = world->CreateObject("Url")->AddComponent<platform::InputField>();
        test->_dropDown = world->CreateObject("Urls")->AddComponent<platform::Dropdown>();
        // Tests select by index, so the order counts: 0 to 2 are plain addresses, and the
        // game-server options begin at 3.
        test->_dropDown->AddOptions(std::vector<std::string>{"http://a.test/", "http://b.test/", "c", "server", "server 2"});
        Step();
    }
    TestScene* test = nullptr;
};

TEST_F(TestSceneTest, StartsOnTheFirstTabAndAddress) {
    EXPECT_FALSE(test->_goLog->activeSelf());
    EXPECT_EQ(test->_inputUrl->text(), "http://a.test/");
    EXPECT_TRUE(test->_goTabs[0]->activeSelf());
    EXPECT_FALSE(test->_goTabs[1]->activeSelf());
    test->BtnTab(2);
    EXPECT_FALSE(test->_goTabs[0]->activeSelf());
    EXPECT_TRUE(test->_goTabs[2]->activeSelf());
    test->_dropDown->SetValueWithoutNotify(1);
    test->BtnDropDownList();
    EXPECT_EQ(test->_inputUrl->text(), "http://b.test/");
}

// The plain options are tried first and must leave the sent list empty, which makes the single
// request found later attributable to option 3.
TEST_F(TestSceneTest, ServerTestPostsOneTimeRequestWithoutTheOverlayForTheServerOptionsOnly) {
    for (int option : {0, 1, 2}) {
        test->_dropDown->SetValueWithoutNotify(option);
        test->BtnSendServer();
    }
    // A frame passes before the check, so a request that was merely queued would show up too.
    Step();
    EXPECT_TRUE(transport->sent.empty());

    test->_dropDown->SetValueWithoutNotify(3);
    test->BtnSendServer();
    ASSERT_EQ(transport->sent.size(), 1u);
    const auto& sent = transport->sent[0];
    EXPECT_EQ(sent.page, ServerDefine::GetPage(SERVER_STATE::TIME));
    // A match at position 0 means the address begins with the configured server.
    EXPECT_EQ(sent.url.rfind(serverUrl, 0), 0u);
    EXPECT_EQ(sent.timeoutSeconds, 10);
    auto body = platform::ParseJson(sent.json);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->at("app_version").get<std::string>(), ServerDefine::GetAppVersion());
    EXPECT_FALSE(server->_transCanvas) << "no connecting overlay takes the touches";
    EXPECT_FALSE(server->_goServerConnecting);
    EXPECT_EQ(host.Count("stop back"), 0u);
}

// Two rejected replies come first: valid JSON without the key, then text that is not JSON at all.
// Both must leave the panel closed; the accepted reply is shown word for word.
TEST_F(TestSceneTest, ReplyShowsInTheLogOnlyWithAResult) {
    test->Request_Issue(R"({"time":"2024-03-10 09:00:00"})");
    EXPECT_FALSE(test->_goLog->activeSelf());
    test->Request_Issue("not json");
    EXPECT_FALSE(test->_goLog->activeSelf());
    test->Request_Issue(R"({"result":"1","time":"x"})");
    EXPECT_TRUE(test->_goLog->activeSelf());
    EXPECT_EQ(test->_log->text(), R"({"result":"1","time":"x"})");
    test->BtnLobBg();
    EXPECT_FALSE(test->_goLog->activeSelf());
    // A failed video reports through the same log text, replacing the earlier reply.
    test->ShowFail(VideoShowFail::Unloaded, "");
    EXPECT_EQ(test->_log->text(), "Load Fail. ");
}

}  // namespace
}  // namespace qm::test
