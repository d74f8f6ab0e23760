// The shop in the lobby scene through the real path: the title, the development server, taps.
#include <gtest/gtest.h>

#include <algorithm>

#include "devserver/DevServer.hpp"
#include "online/ServerDefine.hpp"
#include "platform/io/Json.hpp"
#include "progress/GameDataManager.hpp"
#include "support/LobbyFixture.hpp"

namespace qm::test {
namespace {

constexpr const char* kShopTab = "MainCanvas/Bottom_2/BtnShop";
constexpr const char* kOnceOnlyRow = "MainCanvas/Mid/Mid_Shop/Shop/Products/Product_71005";
constexpr const char* kYes = "PopupCanvas/PopupNormal/BtnYesNo/BtnYes";

struct ShopLobby : LobbyFixture {
    void SetUp() override {
        LobbyFixture::SetUp();
        // Past chapter 1 (the shop tab is open), with cash to spend.
        seedAccount = [](GameDataManager& a) {
            a._saveGameDataProgress->_iFinalClearChapter = 1;
            a._inGameData_Normal._iCash = 1000;
        };
    }
    bool InLobby() { return ReachLobby() && Settle() && FinishTutorials() && Settle(); }
    // The server's copy of a save part.
    std::string ServerPart(SaveDataType type) {
        std::string data;
        const int64_t user = std::stoll(ServerDefine::_gUserId);
        dev->WithStore([&](devserver::Store& s) { data = s.GetPart(user, static_cast<int>(type)).data; });
        return data;
    }
    const std::vector<std::string>& OnceOnly() {
        return Account().GetSaveGameData_Purchase()->_listPurchaseOneChancePackage;
    }
};

TEST_F(ShopLobby, AOnceOnlyProductStaysBoughtWhenTheNextPurchaseSaveFailsAndTheAppRestarts) {
    ASSERT_TRUE(InLobby());
    ASSERT_TRUE(Tap(kShopTab));
    Frame();
    ASSERT_TRUE(Shown(kOnceOnlyRow));
    ASSERT_TRUE(Tap(std::string(kOnceOnlyRow) + "/BtnPurchase"));
    Frame();
    ASSERT_TRUE(Tap(kYes));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Account().GetTotalCash(), 700);
    EXPECT_FALSE(Shown(kOnceOnlyRow));
    EXPECT_NE(ServerPart(SaveDataType::PURCHASE).find("71005"), std::string::npos)
        << "the bought mark reached the server with the grant";

    // The next PURCHASE save never gets through; the app is killed and starts again.
    devserver::Fault down = devserver::Fault::Status(500);
    dev->InjectFault("5_set_gamedata.php", down);
    Account().SaveData({SaveDataType::PURCHASE});
    Frames(30);
    dev->ClearFaults();
    Restart();
    ASSERT_TRUE(ReachLobby() && Settle());
    EXPECT_NE(std::find(OnceOnly().begin(), OnceOnly().end(), "71005"), OnceOnly().end());
    ASSERT_TRUE(Tap(kShopTab));
    Frame();
    EXPECT_FALSE(Shown(kOnceOnlyRow)) << "a bought once-only product is not offered again";
}

TEST_F(ShopLobby, ADoubleTapOnABonusPackageGrantsItOnce) {
    ASSERT_TRUE(InLobby());
    ASSERT_TRUE(Tap("MainCanvas/Mid/Mid_World/SideButtons/BtnPopupShop"));
    Frame();
    ASSERT_TRUE(Tap("PopupCanvas/Popup_PopupShop/Tabs/BtnCategory_First"));
    Frame();
    const std::string row = "PopupCanvas/Popup_PopupShop/Category_First/Package_75002/BtnPurchase";
    const int64_t cash = Account().GetTotalCash();
    ASSERT_TRUE(Tap(row));
    Frame();
    ASSERT_TRUE(Tap(row)) << "the row is still there during the purchase's pause";
    Frame();
    ASSERT_TRUE(Settle());
    Seconds(0.5f);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(TraceWith("shop: package 75002 bought").size(), 1u);
    const auto& bought = Account().GetSaveGameData_Purchase()->_listPurchasePopupShopList_First;
    EXPECT_EQ(std::count(bought.begin(), bought.end(), "75002"), 1);
    const platform::Json normal = platform::Json::parse(ServerPart(SaveDataType::NORMAL), nullptr, false);
    ASSERT_FALSE(normal.is_discarded());
    EXPECT_GT(Account().GetTotalCash(), cash);
    EXPECT_EQ(normal.value("_iCash", int64_t{-1}), Account().GetTotalCash()) << "one grant, saved";
}

}  // namespace
}  // namespace qm::test
