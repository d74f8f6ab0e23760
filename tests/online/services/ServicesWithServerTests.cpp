// The service wrappers with the game-server client and the account model of a signed-in player.
#include <gtest/gtest.h>

#include "foundation/core/CoroutineManager.hpp"
#include "online/OnlineTestSupport.hpp"
#include "online/services/AdManager.hpp"
#include "online/services/AnalyticsManager.hpp"
#include "online/services/OnlineAccountServices.hpp"
#include "online/services/PushManager.hpp"
#include "online/services/ReviewManager.hpp"
#include "platform/render/Screen.hpp"
#include "platform/services/Services.hpp"
#include "progress/QuestManager.hpp"

namespace qm::test {
namespace {

// Joins the service wrappers to the account and the fake server of OnlineTest. SetUp leaves an
// account that is built, with its start-up traffic finished, so a test that counts uploads has to
// compare with a count taken at its own start.
class ServicesWithServerTest : public OnlineTest {
protected:
    platform::Services* services = nullptr;
    OnlineAccountServices hooks;

    void SetUp() override {
        OnlineTest::SetUp();
        services = &world->Get<platform::Services>();
        auto* go = world->CreateObject("Managers");
        go->AddComponent<CoroutineManager>()->StartCo();
        go->AddComponent<AnalyticsManager>();
        // The hooks are installed before InitData because the account calls them while it is being
        // built; the first ad load depends on this.
        account->SetServices(&hooks);
        ServerDefine::_gGameSvr = "http://game.test/";
        // The answer is registered before any step can send an upload, and it also serves the
        // later uploads of the tests.
        AnswerPage(Page(SERVER_STATE::SET_GAMEDATA), R"({"result":"1","game_data":[],"err_no":"0"})");
        ASSERT_TRUE(account->InitData());
        ASSERT_TRUE(StepUntilIdle());
    }
    void Frame() {
        // As in the tests without a server, the worker is drained first so that its results are
        // there when the main thread takes its step.
        services->WaitForWorker();
        Step();
    }
    static std::string Page(SERVER_STATE s) { return ServerDefine::GetPage(s); }
};

// The account's start-up in the running game: the render resolution comes from the device's
// screen and is set on it, and the invitation count of the sign-in reaches the achievements.
TEST_F(OnlineTest, SignInEndSetsTheScreenResolutionAndTheInvitationCountReachesAchievements) {
    // Both values are static, so they are cleared here against earlier tests and again at the end
    // for later ones.
    GameDataDefine::_gScreenResolution = GameDataDefine::_gScreenOriResolution = platform::Vector3(0, 0, 0);
    auto& screen = world->Get<platform::Screen>();
    ASSERT_TRUE(screen.SetSize(1000, 2000));
    OnlineAccountServices hooks(world.get());
    account->SetServices(&hooks);
    // Option 0 halves both sides, so the 1000 by 2000 screen set above must end at 500 by 1000.
    store->GetSettingData()._iOption_Resolution = 0;  // half resolution
    ServerDefine::_gGameSvr = "http://game.test/";
    // The three answers cover the sign-in's requests: an empty save, a list of two invited
    // players, and the upload.
    AnswerPage(ServerDefine::GetPage(SERVER_STATE::CHECK_GAMEDATA), Reply("1", "0", {{"game_data", platform::OrderedJson::array()}}));
    AnswerPage(ServerDefine::GetPage(SERVER_STATE::RECOMMEND_POPUP),
               Reply("1", "0", {{"recommendee_list", {{{"user_code", "A"}}, {{"user_code", "B"}}}}}));
    AnswerPage(ServerDefine::GetPage(SERVER_STATE::SET_GAMEDATA), R"({"result":"1","game_data":[],"err_no":"0"})");
    app->Send_CheckGameData();
    ASSERT_TRUE(StepUntilIdle());
    ASSERT_EQ(host.Count("loading scene"), 1u);

    EXPECT_EQ(screen.width(), 500);
    EXPECT_EQ(screen.height(), 1000);
    EXPECT_TRUE(screen.fullScreen());
    EXPECT_EQ(GameDataDefine::_gScreenResolution, platform::Vector3(500, 1000, 0));
    EXPECT_EQ(GameDataDefine::_gScreenOriResolution, platform::Vector3(500, 1000, 0)) << "as the screen reports it after";

    auto* quests = world->CreateObject("Quests")->AddComponent<QuestManager>();
    AchievementData invited;
    invited.Type = 16;
    // With two invited players a goal of 2 is reached and a goal of 3 is not, which shows that the
    // list's length arrived and not just a flag.
    for (auto [goal, clear] : {std::pair{2, true}, {3, false}}) {
        invited.Goal = goal;
        EXPECT_EQ(quests->IsClear_Achievement(invited), clear) << goal;
    }
    // The hooks are a local object, so the account must let go of the pointer before they are
    // destroyed.
    account->SetServices(nullptr);
    GameDataDefine::_gScreenResolution = GameDataDefine::_gScreenOriResolution = platform::Vector3(0, 0, 0);
}

// No AdManager is created here, so the one ad comes from the account's build calling the installed
// hooks.
TEST_F(ServicesWithServerTest, AccountBuildLoadsTheFirstAd) {
    EXPECT_EQ(services->headlessAds().adsCreated(), 1);
}

TEST_F(ServicesWithServerTest, TokenBeforeTheUserIdIsUploadedOnceTheIdIsSet) {
    world->CreateObject("Push")->AddComponent<PushManager>();
    ServerDefine::_gUserId.clear();
    Frame();  // dependency check
    Frame();  // subscribed
    services->headlessPush().PushToken("token-1");
    // Several frames pass with the token known and the user id empty, which shows that the upload
    // is held back and not merely slow.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(transport->Count(Page(SERVER_STATE::PUSH_INFO)), 0u);
    ServerDefine::_gUserId = "u-1";
    Frame();
    Frame();
    // Exactly one upload is expected although two frames ran after the id was set, so the token
    // must not be sent again on each frame.
    ASSERT_EQ(transport->Count(Page(SERVER_STATE::PUSH_INFO)), 1u);
    for (const auto& s : transport->sent)
        if (s.page == Page(SERVER_STATE::PUSH_INFO)) {
            EXPECT_NE(s.json.find("\"push_id\":\"token-1\""), std::string::npos) << s.json;
            EXPECT_NE(s.json.find("\"push_type\":\"3\""), std::string::npos) << s.json;
        }
}

TEST_F(ServicesWithServerTest, EnergyReminderFiresWhenTheEnergyIsFull) {
    auto* push = world->CreateObject("Push")->AddComponent<PushManager>();
    world->Step(0.02f);
    // The first entry has no delay of its own, as its time is worked out from the energy. The
    // second is a plain reminder after 86400 seconds, which is one day.
    push->_listPushData = {PushData{0, "energy title", "energy text", 1}, PushData{86400, "come back", "x", 2}};
    account->_iMaxEnergy = 5;
    account->_iEnergyRegenTime = 600;
    account->_inGameData_Energy._iEnergy = 3;
    account->_inGameData_Energy._strUseEnergyTime = "2024-03-10 10:00:00";
    hooks.AllPush_Local();
    auto sent = services->headlessNotifications().notifications();
    ASSERT_EQ(sent.size(), 2u);
    // Two of five energy are missing at 600 seconds each, so 1200 seconds after the last use at
    // 10:00:00 gives 10:20:00.
    EXPECT_EQ(sent[0].notification.fireTime.ToString(), "2024-03-10 10:20:00");
    EXPECT_EQ(sent[0].notification.title, "energy title") << "a title without a text row is shown as it is";
    EXPECT_EQ(sent[0].channelId, "Tarblen_Quenmark");

    // At 5 of 5 nothing is missing, so of the two entries just the one-day reminder may remain.
    account->_inGameData_Energy._iEnergy = 5;
    push->DeleteBadge();
    hooks.AllPush_Local();
    ASSERT_EQ(services->headlessNotifications().notifications().size(), 1u) << "full energy: no energy reminder";
}

TEST_F(ServicesWithServerTest, RewardCountsTheAdAndUploadsTheAchievements) {
    auto* ads = world->CreateObject("Ads")->AddComponent<AdManager>();
    Frame();  // the first ad loads; callbacks set
    // Both starting values are read after the set-up, which may already have uploaded, so the
    // checks below measure this one ad.
    int before = account->_saveGameDataAcheivement->_iShowAdCount;
    std::size_t saves = transport->Count(Page(SERVER_STATE::SET_GAMEDATA));
    int rewards = 0;
    ads->ShowAd([&] { ++rewards; }, nullptr, AdRewardType::BOX_SPECIAL);
    Frame();
    // The reward action has run by now, but the upload it causes still needs steps to be sent and
    // answered.
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(account->_saveGameDataAcheivement->_iShowAdCount, before + 1);
    EXPECT_EQ(transport->Count(Page(SERVER_STATE::SET_GAMEDATA)), saves + 1);
    auto events = services->headlessAnalytics().events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), (platform::AnalyticsEvent{"ad_reward_claime", {{"adType", std::string("boxSpecial")}}}));
}

TEST_F(ServicesWithServerTest, ReviewQuestionComesAfterThreeDaysAndStopsOnAnAnswer) {
    auto* review = world->CreateObject("Review")->AddComponent<ReviewManager>();
    int asked = 0;
    // The popup's three actions are kept so that the test can play the player's choice later.
    // Nothing is answered until one of them is called.
    std::function<void()> yes, no, exit;
    review->_funcPopupReview = [&](std::function<void()> y, std::function<void()> n, std::function<void()> e) {
        ++asked;
        yes = y, no = n, exit = e;
    };
    auto& progress = *account->_saveGameDataProgress;
    // Despite its name, the field acts as the earliest time for the next question: the clock is
    // still before it here, so the first request asks nothing.
    progress._strReviewLastRequestTime = "2024-03-13 09:00:00";  // 72 hours after the first start

    review->ConditionCheck(0);  // within the first 72 hours
    review->RequestReview();
    EXPECT_EQ(asked, 0);

    // The clock is now one hour past the limit. Two triggers and two requests follow, and together
    // they must open one popup.
    FunctionManager::TimerStart("2024-03-13 10:00:00");
    review->ConditionCheck(0);
    review->ConditionCheck(1);
    review->RequestReview();
    review->RequestReview();
    EXPECT_EQ(asked, 1) << "several triggers ask once";

    exit();  // closed without an answer: not before 72 hours from now
    // Closing moves the limit to 72 hours from the present clock, not from the old limit: 10:00 on
    // the 13th gives 10:00 on the 16th, not 09:00.
    EXPECT_EQ(progress._strReviewLastRequestTime, "2024-03-16 10:00:00");
    // This is 24 hours short of the new limit, so the trigger must not lead to a question.
    FunctionManager::TimerStart("2024-03-15 10:00:00");
    review->ConditionCheck(2);
    review->RequestReview();
    EXPECT_EQ(asked, 1);

    FunctionManager::TimerStart("2024-03-16 11:00:00");
    review->ConditionCheck(2);
    review->RequestReview();
    ASSERT_EQ(asked, 2);
    no();
    EXPECT_EQ(progress._iReviewState, 2);
    // A month later the time limit has long passed, so only the stored answer, state 2, can be
    // what keeps the question away.
    FunctionManager::TimerStart("2024-04-16 11:00:00");
    review->ConditionCheck(0);
    review->RequestReview();
    EXPECT_EQ(asked, 2) << "an answer is final";
}

}  // namespace
}  // namespace qm::test
