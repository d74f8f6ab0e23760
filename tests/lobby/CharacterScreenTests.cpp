// The character screen as it ships, reached through the equipment tab and dragged and tapped where
// it is drawn: the carousel starts in step with its bar, and the exit takes its tap.
#include <gtest/gtest.h>

#include <string>

#include "foundation/lookups/PlayerDataManager.hpp"
#include "foundation/tables/CharacterRows.hpp"
#include "lobby/MainScene_PC_Select.hpp"
#include "lobby/MainScene_World.hpp"
#include "platform/render/Screen.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/InputQueue.hpp"
#include "platform/ui/RectTransform.hpp"
#include "support/LobbyFixture.hpp"

namespace qm::test {
namespace {

constexpr const char* kScreen = "MainCanvas/Mid/PCSelect";

struct CharacterScreenTest : LobbyFixture {
    MainScene_PC_Select& Pc() {
        return *MainScene_World::_this->_goPCSelect->GetComponent<MainScene_PC_Select>();
    }
    void Open() { ASSERT_TRUE(OpenCharacterScreen()); }
    platform::Rect SlotRect(size_t i) {
        return Pc()._listPCSlot.at(i)->GetComponent<platform::RectTransform>()->screenRect();
    }
    float Middle() const { return static_cast<float>(w->Get<platform::Screen>().width()) / 2; }
    std::string Centred() {
        return PlayerDataManager::_this->_listPlayerNormalData.at(Pc()._iCurrentCharacter)->No;
    }
};

TEST_F(CharacterScreenTest, ADragOnTheFirstOpeningMovesFromTheCharacterShownAndSnapsBack) {
    Open();
    ASSERT_GE(Pc()._listPCSlot.size(), 3u);
    EXPECT_EQ(Centred(), "10001");
    EXPECT_NEAR(SlotRect(0).center().x, Middle(), 1) << "the slot shown is the one in the middle";
    // 50 pixels toward the next slot: less than half a step, so the first stays centred.
    auto& q = w->Get<platform::InputQueue>();
    const platform::Vector2 from = SlotRect(0).center();
    q.PointerDown(from);
    Frame();
    for (int i = 1; i <= 5; ++i) {
        q.PointerDrag({from.x - 10.0f * static_cast<float>(i), from.y});
        Frame();
        EXPECT_EQ(Centred(), "10001") << "frame " << i;
    }
    q.PointerUp({from.x - 50, from.y});
    Seconds(2);
    EXPECT_EQ(Centred(), "10001");
    EXPECT_FALSE(Traced("centred")) << "no other character came to the middle";
    EXPECT_NEAR(Pc()._scrollbar->value(), 0, 0.002f);
    EXPECT_NEAR(SlotRect(0).center().x, Middle(), 1);

    // A tap on the right arrow centres the next slot, with its information.
    ASSERT_TRUE(Tap(std::string(kScreen) + "/BtnRight"));
    Seconds(2);
    EXPECT_EQ(Pc()._iCurrentCharacter, 1);
    EXPECT_TRUE(Traced("characters: " + Centred() + " centred"));
    EXPECT_NEAR(SlotRect(1).center().x, Middle(), 2);
}

TEST_F(CharacterScreenTest, TheExitTakesItsTapBackToTheEquipmentTab) {
    Open();
    const platform::Rect exit =
        w->Find(std::string(kScreen) + "/BtnExit")->GetComponent<platform::RectTransform>()->screenRect();
    platform::GameObject* hit = w->Get<platform::EventSystem>().Raycast(exit.center());
    platform::GameObject* taker = platform::EventSystem::GetEventHandler<platform::IPointerClickHandler>(hit);
    ASSERT_NE(taker, nullptr);
    EXPECT_EQ(taker->name(), "BtnExit") << "nothing of the top bar lies over it";
    ASSERT_TRUE(Tap(std::string(kScreen) + "/BtnExit"));
    Frame();
    EXPECT_FALSE(Shown(kScreen));
    EXPECT_TRUE(Shown("MainCanvas/Mid/Mid_Inven/Inventory"));
    EXPECT_TRUE(Shown("MainCanvas/Bottom_2"));
    EXPECT_TRUE(Traced("characters: closed, back to the equipment tab"));
}

}  // namespace
}  // namespace qm::test
