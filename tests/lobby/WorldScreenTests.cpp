// The world screen as it ships, tapped and swiped where it is drawn: the chapter tiles and their
// locks in both modes, the record text, the arrows and the swipe of the carousel, the mode buttons,
// the boost labels, the energy timer; and the terms popup the options open.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "devserver/DevServer.hpp"
#include "devserver/DevStore.hpp"
#include "foundation/tables/RewardRows.hpp"
#include "lobby/MainScene_World.hpp"
#include "online/ServerDefine.hpp"
#include "platform/render/Screen.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/InputQueue.hpp"
#include "platform/ui/RectTransform.hpp"
#include "progress/AccountClock.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/SaveGameData.hpp"
#include "support/LobbyFixture.hpp"

namespace qm::test {
namespace {

constexpr const char* kWorldMid = "MainCanvas/Mid/Mid_World";
const std::string kLeft = std::string(kWorldMid) + "/BtnLeft";
const std::string kRight = std::string(kWorldMid) + "/BtnRight";

struct WorldScreenTest : LobbyFixture {
    MainScene_World& Main() { return *MainScene_World::_this; }
    // An account with these final clears (stage: the furthest stage of the chapter after it), the
    // notices of the modes they unlock seen.
    void Cleared(int32_t normal, int32_t stage, int32_t hell) {
        seedAccount = [=](GameDataManager& g) {
            g._saveGameDataProgress->_iFinalClearChapter = normal;
            g._saveGameDataProgress->_iFinalClearStage = stage;
            g._saveGameDataProgress->_iFinalClearChapter_Hell = hell;
            for (TUTORIAL_TYPE t : {TUTORIAL_TYPE::Hell_Unlock, TUTORIAL_TYPE::TimeAttack_Unlock,
                                    TUTORIAL_TYPE::DailyDungeon_Unlock})
                g.ClearTutorial(t);
        };
    }
    // The hell tiles' locks and both mode buttons for an account with these final clears.
    void ModeButtons(int32_t normal, int32_t hell, std::vector<bool> hellTiles) {
        Cleared(normal, 0, hell);
        ASSERT_TRUE(ReachQuietLobby());
        EXPECT_EQ(Unlocked(Main()._listStageUI_Hell), hellTiles);
        ASSERT_TRUE(Shown(std::string(kWorldMid) + "/BtnModeChange"));
        EXPECT_EQ(PressedAt(std::string(kWorldMid) + "/BtnModeChange"), "BtnModeChange");
        ASSERT_TRUE(Tap(std::string(kWorldMid) + "/BtnModeChange"));
        Frame();
        EXPECT_EQ(GameDataDefine::_eGameMode, GameMode::HELL);
        EXPECT_TRUE(Main()._listStageUI_Hell[0]->gameObject()->activeSelf());
        EXPECT_FALSE(Main()._listStageUI[0]->gameObject()->activeSelf());
        EXPECT_EQ(PressedAt(std::string(kWorldMid) + "/BtnModeChange_Hell"), "BtnModeChange_Hell");
        ASSERT_TRUE(Tap(std::string(kWorldMid) + "/BtnModeChange_Hell"));
        Frame();
        EXPECT_EQ(GameDataDefine::_eGameMode, GameMode::NORMAL);
    }
    platform::Rect RectOf(const std::string& path) const {
        platform::GameObject* go = w->Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go ? go->GetComponent<platform::RectTransform>()->screenRect() : platform::Rect{};
    }
    // What a tap at the centre of the object would press: the object that takes the click.
    std::string PressedAt(const std::string& path) const {
        const platform::Rect r = RectOf(path);
        platform::GameObject* hit = w->Get<platform::EventSystem>().Raycast(r.center());
        platform::GameObject* taker =
            platform::EventSystem::GetEventHandler<platform::IPointerClickHandler>(hit);
        return taker ? taker->name() : "nothing";
    }
    std::vector<bool> Unlocked(const std::vector<platform::Ref<MainScene_StageUI>>& tiles) const {
        std::vector<bool> out;
        for (const auto& t : tiles) out.push_back(t->IsUnlock());
        return out;
    }
    std::string Text(const platform::Ref<platform::Text>& t) const { return t ? t->text() : ""; }
    // The screen x of the current mode's tile of the chapter, against the screen's middle.
    float TileOffset(int32_t chapter) {
        const auto& tiles =
            GameDataDefine::_eGameMode == GameMode::HELL ? Main()._listStageUI_Hell : Main()._listStageUI;
        const platform::Rect r = tiles.at(chapter - 1)->GetComponent<platform::RectTransform>()->screenRect();
        return r.center().x - static_cast<float>(w->Get<platform::Screen>().width()) / 2;
    }
    // A drag across the chapter view from its middle, `dx` pixels over `frames` frames, then the release.
    void Swipe(float dx, int frames) {
        auto& q = w->Get<platform::InputQueue>();
        const platform::Vector2 from = RectOf(std::string(kWorldMid) + "/ChapterView").center();
        q.PointerDown(from);
        Frame();
        for (int i = 1; i <= frames; ++i) {
            q.PointerDrag({from.x + dx * static_cast<float>(i) / static_cast<float>(frames), from.y});
            Frame();
        }
        q.PointerUp({from.x + dx, from.y});
        Frame();
    }
};

TEST_F(WorldScreenTest, TilesLockBeyondTheFrontierInBothModesAndTheRecordTellsEachChaptersStages) {
    Cleared(3, 4, 0);
    ASSERT_TRUE(ReachQuietLobby());
    // Normal: 1 .. 4 (the one after the last cleared); hell: only its first, as normal is past it.
    EXPECT_EQ(Unlocked(Main()._listStageUI), (std::vector<bool>{true, true, true, true, false}));
    EXPECT_EQ(Unlocked(Main()._listStageUI_Hell), (std::vector<bool>{true, false, false, false, false}));
    // Up to chapter 3 cleared, no mode button.
    EXPECT_FALSE(Shown(std::string(kWorldMid) + "/BtnModeChange"));
    EXPECT_FALSE(Shown(std::string(kWorldMid) + "/BtnModeChange_Hell"));

    struct Step {
        int32_t chapter;
        const char* record;  // MaxStage 10, 12, 12, 15, 15
        bool left, right;
    };
    const Step steps[] = {{1, "10/10", false, true},
                          {2, "12/12", true, true},
                          {3, "12/12", true, true},
                          {4, "4/15", true, true},
                          {5, "0/15", true, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.chapter);
        if (s.chapter > 1) {
            ASSERT_TRUE(Tap(kRight));
        }
        Frame();
        EXPECT_EQ(Main()._iCurrentChapterNum, s.chapter);
        EXPECT_EQ(Text(Main()._txtChapterNo), "Chapter" + std::to_string(s.chapter));
        EXPECT_EQ(Text(Main()._txtChapterRecord), s.record);
        EXPECT_EQ(Shown(kLeft), s.left);
        EXPECT_EQ(Shown(kRight), s.right);
        // Only the tiles beside the current one show their content.
        for (int32_t n = 1; n <= 5; ++n)
            EXPECT_EQ(Main()._listStageUI[n - 1]->_goChild->activeSelf(), std::abs(n - s.chapter) <= 1) << n;
    }
    EXPECT_TRUE(Traced("lobby: carousel at normal chapter 5 (arrow)"));
    ASSERT_TRUE(Tap("MainCanvas/Bottom_1/BtnGameStart"));
    Frame();
    EXPECT_TRUE(Traced("lobby: toast")) << "chapter 5 lies beyond the frontier";
    EXPECT_FALSE(Traced("lobby: run start"));
}

// Chapter 4 cleared: the mode buttons show; hell opens tile by tile behind the hell frontier.
TEST_F(WorldScreenTest, ModeButtonsShowFromChapterFour) {
    ModeButtons(4, 0, {true, false, false, false, false});
}
TEST_F(WorldScreenTest, HellTilesUnlockUpToTheHellFrontier) {
    ModeButtons(5, 1, {true, true, false, false, false});
}

TEST_F(WorldScreenTest, TheArrowsTakeTheirTapsAndTheCarouselCentresTheChapter) {
    Cleared(5, 0, 0);
    ASSERT_TRUE(ReachQuietLobby());
    // Nothing of the side bar lies over the arrows.
    EXPECT_EQ(PressedAt(kRight), "BtnRight");
    for (const char* side :
         {"BtnPopupShop", "BtnMail", "BtnSeason", "BtnAchievement", "BtnSlimeLogBook", "BtnInvite"})
        EXPECT_EQ(PressedAt(std::string(kWorldMid) + "/SideButtons/" + side), side);
    EXPECT_NEAR(TileOffset(1), 0, 1);
    for (int32_t chapter = 2; chapter <= 5; ++chapter) {
        ASSERT_TRUE(Tap(kRight));
        Seconds(1.5f);
        EXPECT_EQ(Main()._iCurrentChapterNum, chapter);
        EXPECT_NEAR(Main()._scrollbar->value(), 0.25f * static_cast<float>(chapter - 1), 0.002f);
        EXPECT_NEAR(TileOffset(chapter), 0, 2) << "the chapter's tile stands in the middle";
    }
    EXPECT_FALSE(Shown("PopupCanvas/Popup_Season")) << "the arrow's taps are its own";
    EXPECT_FALSE(Shown(kRight));
    EXPECT_EQ(PressedAt(kLeft), "BtnLeft");
    ASSERT_TRUE(Tap(kLeft));
    Seconds(1.5f);
    EXPECT_EQ(Main()._iCurrentChapterNum, 4);
    EXPECT_NEAR(TileOffset(4), 0, 2);
}

TEST_F(WorldScreenTest, AQuickSwipeMovesOneChapterAndASlowDragGlidesBack) {
    Cleared(5, 0, 0);
    ASSERT_TRUE(ReachQuietLobby());
    const float quarter = 0.25f * static_cast<float>(w->Get<platform::Screen>().width());
    Swipe(-quarter, 18);  // 0.3 s, a quarter of the screen to the left
    EXPECT_EQ(Main()._iCurrentChapterNum, 2);
    EXPECT_TRUE(Traced("lobby: carousel at normal chapter 2 (swipe)"));
    Seconds(1.5f);
    EXPECT_NEAR(TileOffset(2), 0, 2);

    Swipe(-quarter, 48);  // 0.8 s: too slow for a swipe
    EXPECT_EQ(Main()._iCurrentChapterNum, 2);
    EXPECT_TRUE(Traced("lobby: carousel at normal chapter 2 (drag, back)"));
    Seconds(1.5f);
    EXPECT_NEAR(Main()._scrollbar->value(), 0.25f, 0.002f);
    EXPECT_NEAR(TileOffset(2), 0, 2);

    Swipe(quarter, 18);  // back to the right
    EXPECT_EQ(Main()._iCurrentChapterNum, 1);
    Swipe(quarter, 18);  // nothing left of the first
    EXPECT_EQ(Main()._iCurrentChapterNum, 1);
    Seconds(1.5f);
    EXPECT_NEAR(TileOffset(1), 0, 2);
}

TEST_F(WorldScreenTest, BoostLabelsShowAboveAHundredPercent) {
    const std::string from = "2023-01-01 00:00:00", to = "2030-01-01 00:00:00";
    dev->PutConfigRow({static_cast<int>(ConfigDataType::COIN_BOOST), "150", "", from, to});
    dev->PutConfigRow({static_cast<int>(ConfigDataType::EXP_BOOST), "100", "", from, to});
    ASSERT_TRUE(ReachQuietLobby());
    const std::string boosts = std::string(kWorldMid) + "/Boosts/Boost_";
    const std::string coin = boosts + std::to_string(static_cast<int>(ConfigDataType::COIN_BOOST));
    ASSERT_TRUE(Shown(coin));
    EXPECT_EQ(w->Find(coin + "/TxtDesc")->GetComponent<platform::Text>()->text(), "150%");
    EXPECT_FALSE(Shown(boosts + std::to_string(static_cast<int>(ConfigDataType::EXP_BOOST))))
        << "100: no boost";
    EXPECT_FALSE(Shown(boosts + std::to_string(static_cast<int>(ConfigDataType::MAT_BOOST)))) << "no row";
}

TEST_F(WorldScreenTest, TheEnergyTimerCountsDownToTheNextPointAndHidesWhenFull) {
    ASSERT_TRUE(ReachQuietLobby());
    GameDataManager& g = Account();
    const std::string timer = "MainCanvas/Tops/TxtStaminaTime";
    EXPECT_FALSE(Shown(timer)) << "full";
    g.UseEnergy(-1);
    // Used 100 s ago (and a frame passes): 2400 s a point.
    g._inGameData_Energy._strUseEnergyTime = AccountClock::Write(AccountClock::Now().AddSeconds(-100));
    Frame();
    ASSERT_TRUE(Shown(timer));
    EXPECT_EQ(Text(Main()._txtStaminaTime), "38:19");
    AdvanceWall(60);
    Frame();
    EXPECT_EQ(Text(Main()._txtStaminaTime), "37:19");
    AdvanceWall(2400 - 160);
    Frame();
    EXPECT_EQ(g._inGameData_Energy._iEnergy, g._iMaxEnergy);
    EXPECT_FALSE(Shown(timer));
    // Above the maximum: the text says so, the bar is full, no timer.
    g.UseEnergy(2);
    Frame();
    EXPECT_EQ(Text(Main()._txtStamina),
              std::to_string(g._iMaxEnergy + 2) + "/" + std::to_string(g._iMaxEnergy));
    EXPECT_FLOAT_EQ(Main()._imgStaminaBar->GetComponent<platform::RectTransform>()->sizeDelta().x,
                    Main()._fOriWidthStamina);
    EXPECT_FALSE(Shown(timer));
}

TEST_F(WorldScreenTest, TheTermsPopupOpensItsPageAndOkOrTheBackKeyClosesIt) {
    ASSERT_TRUE(ReachQuietLobby());
    ASSERT_TRUE(Tap("MainCanvas/Bottom_2/BtnOption"));
    Frame();
    const std::string popup = "PopupCanvas/Popup_Terms_Privacy";
    auto& views = w->Get<platform::Services>().headlessWebViews();
    struct Case {
        const char* button;
        std::string url;
        bool backKey;
    };
    const Case cases[] = {{"BtnTerms", ServerDefine::_gTermsUrl, false},
                          {"BtnPrivacy", ServerDefine::_gPrivacyUrl, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_FALSE(c.url.empty());
        ASSERT_TRUE(Tap(std::string("MainCanvas/Mid/Mid_Option/Option/") + c.button));
        ASSERT_GE(FramesUntil([&] { return views.current() != nullptr; }, 60), 0);
        EXPECT_TRUE(Shown(popup));
        EXPECT_EQ(views.current()->loads, std::vector<std::string>{c.url});
        if (c.backKey)
            w->Get<platform::InputQueue>().PressKey(platform::KeyCode::Escape);
        else
            ASSERT_TRUE(Tap(popup + "/BtnOk"));
        Frames(2);
        EXPECT_FALSE(Shown(popup));
        EXPECT_FALSE(views.current()) << "the page goes with the popup";
    }
    EXPECT_TRUE(Shown("MainCanvas/Mid/Mid_Option/Option")) << "the options stay";
}

}  // namespace
}  // namespace qm::test
