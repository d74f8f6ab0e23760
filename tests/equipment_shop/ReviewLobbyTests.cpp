// The store review prompt as the shipped lobby arms and shows it: a special box opened by ad
// (shown when its result popup closes), a fusion to class 5 (shown when the forge is left) and a
// cleared chapter (shown when the lobby's main screen is entered), each answered on the review
// popup; and nothing within the first 72 hours of a new account.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/GameManager.hpp"
#include "devserver/DevServer.hpp"
#include "equipment_shop/MainScene_Forge.hpp"
#include "foundation/GameDataDefine.hpp"
#include "lobby/MainSceneManager.hpp"
#include "online/AppPlayManager.hpp"
#include "online/ServerDefine.hpp"
#include "online/services/ReviewManager.hpp"
#include "platform/io/Json.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/UiDriver.hpp"
#include "progress/AccountClock.hpp"
#include "progress/GameDataManager.hpp"
#include "support/LobbyFixture.hpp"

namespace qm::test {
namespace {

constexpr const char* kReview = "PopupCanvas/PopupReview";
constexpr const char* kShopTab = "MainCanvas/Bottom_2/BtnShop";
constexpr const char* kOne = "PopupCanvas/Popup_ShopBox_One";
constexpr const char* kForge = "MainCanvas/Mid/Mid_Inven/InventoryScreen/Forge";
constexpr const char* kForging = "MainCanvas/Mid/Mid_Inven/InventoryScreen/Forging";

struct ReviewLobby : LobbyFixture {
    // False: the account keeps a new player's first 72 hours without a prompt.
    bool pastTheWait = true;
    // Extra shaping of the account (after the common one).
    std::function<void(GameDataManager&)> shape;

    void SetUp() override {
        LobbyFixture::SetUp();
        seedAccount = [this](GameDataManager& a) {
            a._saveGameDataProgress->_iFinalClearChapter = 1;
            a.ClearTutorial(TUTORIAL_TYPE::Inven);
            a.ClearTutorial(TUTORIAL_TYPE::Forge);
            // The special box's wait is over.
            a.GetSaveGameData_Purchase()->_strPurchaseEquipSpecialAdTime =
                AccountClock::Write(AccountClock::Now().AddHours(-100));
            if (pastTheWait)
                a._saveGameDataProgress->_strReviewLastRequestTime =
                    AccountClock::Write(AccountClock::Now().AddHours(-1));
            if (shape) shape(a);
        };
    }
    void Lobby() { ASSERT_TRUE(ReachQuietLobby()); }
    platform::Json ServerProgress() {
        std::string data;
        const int64_t user = std::stoll(ServerDefine::_gUserId);
        dev->WithStore([&](devserver::Store& s) {
            data = s.GetPart(user, static_cast<int>(SaveDataType::PROGRESS)).data;
        });
        return platform::Json::parse(data, nullptr, false);
    }
    std::vector<std::string> ReviewPagesOpened() {
        std::vector<std::string> out;
        for (const auto& url : w->Get<platform::Services>().headlessApps().openedUrls())
            if (url.find("8_set_review.php") != std::string::npos) out.push_back(url);
        return out;
    }
    // The special box by ad, opened and closed.
    void SpecialBoxByAd() {
        ASSERT_TRUE(Tap(kShopTab));
        Frame();
        ASSERT_TRUE(Tap("MainCanvas/Mid/Mid_Shop/Shop/BoxSpecial/BtnOne_2"));
        ASSERT_TRUE(Settle());
        ASSERT_GE(FramesUntil([&] { return Shown(kOne); }, 120), 0);
        ASSERT_TRUE(Tap(std::string(kOne) + "/Box/BtnBox"));
        ASSERT_GE(FramesUntil([&] { return Traced("shop: box result shown"); }, 300), 0);
        Frame();
        ASSERT_TRUE(Tap(std::string(kOne) + "/BtnExit"));
        ASSERT_TRUE(Settle());
    }
    void Answer(const char* button) {
        ASSERT_TRUE(Tap(std::string(kReview) + "/BtnYesNo/" + button));
        ASSERT_TRUE(Settle());
        EXPECT_FALSE(Shown(kReview));
    }
};

TEST_F(ReviewLobby, ASpecialBoxByAdAsksWhenItsResultClosesAndYesOpensTheReviewPage) {
    Lobby();
    ASSERT_NE(w->FindObjectOfType<ReviewManager>(true), nullptr) << "the game-server client's review manager";
    SpecialBoxByAd();
    ASSERT_TRUE(Shown(kReview)) << "reason 1 armed by the ad, asked when the result closes";
    Answer("BtnYes");
    EXPECT_EQ(ReviewPagesOpened().size(), 1u);
    EXPECT_EQ(ServerProgress().value("_iReviewState", -1), 1);

    // Answered: never again.
    AdvanceWall(100 * 3600.0);
    SpecialBoxByAd();
    EXPECT_FALSE(Shown(kReview));
    EXPECT_EQ(ReviewPagesOpened().size(), 1u);
}

TEST_F(ReviewLobby, NothingIsAskedInANewAccountsFirstSeventyTwoHours) {
    pastTheWait = false;
    Lobby();
    SpecialBoxByAd();
    EXPECT_FALSE(Shown(kReview));
    EXPECT_EQ(ServerProgress().value("_iReviewState", -1), 0);
}

TEST_F(ReviewLobby, AFusionToClassFiveAsksWhenTheForgeIsLeft) {
    shape = [](GameDataManager& a) {
        auto& items = a.GetGameData_Inven_Equip();
        for (int i = 0; i < 3; ++i) items.push_back(InGameData_Equip_Info::Create("41010104", *a.Tables()));
    };
    Lobby();
    ASSERT_TRUE(Tap("MainCanvas/Bottom_2/BtnEquip"));
    Seconds(0.5f);
    ASSERT_TRUE(Tap("MainCanvas/Mid/Mid_Inven/Inventory/BtnForge"));
    auto& forge = *platform::UiDriver(*w).Get<MainScene_Forge>(kForge);
    ASSERT_GE(FramesUntil([&] { return !forge.ListBuilding(); }), 0);
    Frame();
    // The three class-4 copies lead the list (class descending within the part and group).
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Tap(std::string(kForge) + "/ListView/List/Slot" + std::to_string(i)));
    ASSERT_TRUE(Tap(std::string(kForge) + "/FuseArea/BtnForge"));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Traced("forge: three copies fused into 41010105 class 5"));
    ASSERT_GE(FramesUntil([&] { return Shown(kForging); }, 300), 0);
    Seconds(1.5f);
    ASSERT_TRUE(Tap(std::string(kForging) + "/BtnExit"));
    ASSERT_GE(FramesUntil([&] { return !forge.ListBuilding(); }), 0);
    EXPECT_FALSE(Shown(kReview)) << "asked when the forge is left";
    ASSERT_TRUE(Tap(std::string(kForge) + "/BtnExit"));
    ASSERT_TRUE(Shown(kReview));
    Answer("BtnNo");
    EXPECT_TRUE(ReviewPagesOpened().empty());
    EXPECT_EQ(ServerProgress().value("_iReviewState", -1), 2);
}

TEST_F(ReviewLobby, AClearedChapterAsksWhenTheLobbyIsEnteredAgain) {
    Lobby();
    ASSERT_TRUE(Tap("MainCanvas/Bottom_1/BtnGameStart"));
    ASSERT_GE(
        FramesUntil([] { return GameManager::_this && GameDataDefine::_eMode == Mode::GAME_SCENE; }, 3000),
        0);
    Seconds(2.0f);
    // The chapter's last room ends the run with a clear.
    GameManager::_this->FinishGame(true, false);
    ASSERT_TRUE(Settle());
    ReviewManager* review = w->FindObjectOfType<ReviewManager>(true);
    ASSERT_TRUE(review && review->_bChapterClear);
    GameManager::_this->ReturnMainScene();
    ASSERT_GE(FramesUntil([&] { return MainSceneManager::_this && Shown(kReview); }, 3000), 0)
        << "reason 0 armed by the clear, asked at the lobby's set-up";
    ASSERT_TRUE(Settle());
    Seconds(1.0f);
    ASSERT_TRUE(Shown(kReview));
    Answer("BtnNo");
    EXPECT_EQ(ServerProgress().value("_iReviewState", -1), 2);
}

}  // namespace
}  // namespace qm::test
