// The lobby's scrolled lists as content/ ships them: a finger's drag on each list moves its rows
// and its bar, the bar (as the code sets it) moves the rows, and rows scrolled out of the list's
// view take no taps.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "devserver/DevServer.hpp"
#include "devserver/DevStore.hpp"
#include "foundation/tables/CharacterRows.hpp"
#include "foundation/tables/JsonData_Total.hpp"
#include "online/ServerDefine.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/InputQueue.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Scrollbar.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/InGameData.hpp"
#include "progress/SaveGameData.hpp"
#include "support/LobbyFixture.hpp"

namespace qm::test {
namespace {

struct ScrollListTest : LobbyFixture {
    platform::Rect RectOf(const std::string& path) const {
        platform::GameObject* go = w->Find(path);
        return go ? go->GetComponent<platform::RectTransform>()->screenRect() : platform::Rect{};
    }
    platform::Scrollbar* Bar(const std::string& path) const {
        platform::GameObject* go = w->Find(path);
        return go ? go->GetComponent<platform::Scrollbar>() : nullptr;
    }
    // A finger's drag from the middle of `view`, `dy` pixels up over ten frames, then the release.
    void Drag(const std::string& view, float dy) {
        auto& q = w->Get<platform::InputQueue>();
        const platform::Vector2 from = RectOf(view).center();
        q.PointerDown(from);
        Frame();
        for (int i = 1; i <= 10; ++i) {
            q.PointerDrag({from.x, from.y + dy * static_cast<float>(i) / 10});
            Frame();
        }
        q.PointerUp({from.x, from.y + dy});
        Frame();
    }
    // Opens a screen by its button and lets its tutorial and its list build finish.
    bool Open(const std::string& button) {
        if (!Tap(button)) return false;
        Seconds(0.5f);
        FinishTutorials();
        Seconds(1.5f);
        FinishTutorials();
        return Settle();
    }
    // Seven friends who entered this account's code: two more than the invitation places.
    void AddFriends() {
        const std::int64_t me = std::stoll(ServerDefine::_gUserId);
        dev->WithStore([&](devserver::Store& s) {
            for (int n = 1; n <= 7; ++n) {
                devserver::Account a = s.CreateAccount("0", fmt::format("friend-{}", n),
                                                       fmt::format("FRIEND{:02}", n), "en", kStartTime);
                s.SetRecommendedBy(a.userId, me);
            }
        });
    }
};

TEST_F(ScrollListTest, EveryListMovesUnderADragAndWithItsBar) {
    seedAccount = [](GameDataManager& g) {
        g._saveGameDataProgress->_iFinalClearChapter = 5;
        for (TUTORIAL_TYPE t : {TUTORIAL_TYPE::Hell_Unlock, TUTORIAL_TYPE::TimeAttack_Unlock,
                                TUTORIAL_TYPE::DailyDungeon_Unlock, TUTORIAL_TYPE::Telant_Unlock})
            g.ClearTutorial(t);
        // Enough gear for more rows than the inventory's grid and the forge's list show at once:
        // three copies each of the first 30 items of class 1 to 5.
        int kinds = 0;
        for (const EquipmentData& row : g.Tables()->listEquipmentData) {
            if (row.Class < 1 || row.Class > 5 || kinds == 30) continue;
            ++kinds;
            for (int copy = 0; copy < 3; ++copy)
                if (auto e = InGameData_Equip_Info::Create(row.No, *g.Tables()))
                    g.GetGameData_Inven_Equip().push_back(e);
        }
    };
    ASSERT_TRUE(ReachQuietLobby());
    AddFriends();

    struct Case {
        const char* list;
        std::vector<std::string> open;  // the buttons that lead to it, in turn
        std::string view, content, bar;
        float dy;           // the drag, pixels up
        std::string close;  // the button that leaves it ("" to stay for the next)
    };
    const std::string side = "MainCanvas/Mid/Mid_World/SideButtons/";
    const std::string book = "PopupCanvas3D/Popup_SlimeLogBook/";
    const std::string inven = "MainCanvas/Mid/Mid_Inven/";
    const std::vector<Case> cases = {
        {"log book",
         {side + "BtnSlimeLogBook"},
         book + "Scroll",
         book + "Scroll/Content",
         book + "Scrollbar",
         300,
         book + "BtnExit"},
        {"season pass",
         {side + "BtnSeason"},
         "PopupCanvas/Popup_Season/Scroll",
         "PopupCanvas/Popup_Season/Scroll/Content",
         "PopupCanvas/Popup_Season/Scrollbar",
         300,
         "PopupCanvas/Popup_Season/BtnExit"},
        {"invitations",
         {side + "BtnInvite"},
         "PopupCanvas/Popup_Invite/List",
         "PopupCanvas/Popup_Invite/List/Content",
         "PopupCanvas/Popup_Invite/Scrollbar",
         150,
         "PopupCanvas/Popup_Invite/BtnExit"},
        {"achievements",
         {side + "BtnAchievement"},
         "PopupCanvas/Popup_Achievement/Scroll",
         "PopupCanvas/Popup_Achievement/Scroll/Content",
         "PopupCanvas/Popup_Achievement/Scrollbar",
         300,
         "PopupCanvas/Popup_Achievement/BtnExit"},
        // The shop opens at its bottom (the products): the drag pulls the page down.
        {"shop",
         {"MainCanvas/Bottom_2/BtnShop"},
         "MainCanvas/Mid/Mid_Shop",
         "MainCanvas/Mid/Mid_Shop/Shop",
         "MainCanvas/Mid/Mid_Shop/Scrollbar",
         -150,
         ""},
        {"inventory",
         {"MainCanvas/Bottom_2/BtnEquip"},
         inven + "Inventory/GridView",
         inven + "Inventory/GridView/Grid",
         inven + "Inventory/Scroll",
         300,
         ""},
        {"forge",
         {inven + "Inventory/BtnForge"},
         inven + "InventoryScreen/Forge/ListView",
         inven + "InventoryScreen/Forge/ListView/List",
         inven + "InventoryScreen/Forge/Scroll",
         150,
         ""},
    };
    // Each case on its own: a list that fails leaves the next to be tried.
    auto play = [&](const Case& c) {
        bool opened = true;
        for (const std::string& b : c.open) opened = opened && Open(b);
        ASSERT_TRUE(opened && Shown(c.content)) << "could not open it";
        platform::Scrollbar* bar = Bar(c.bar);
        ASSERT_NE(bar, nullptr);
        const platform::Rect view = RectOf(c.view);
        const float top = RectOf(c.content).yMax(), value = bar->value();
        ASSERT_GT(RectOf(c.content).height, view.height) << "the list is longer than its view";

        Drag(c.view, c.dy);
        const float moved = RectOf(c.content).yMax() - top;
        EXPECT_GT(moved * c.dy, 0) << "the rows follow the finger (moved " << moved << ")";
        EXPECT_LE(std::abs(moved), std::abs(c.dy) + 0.5f);
        // Rows moving up bring the bottom into view: the bar goes down, and the other way round.
        EXPECT_GT((value - bar->value()) * c.dy, 0)
            << "the bar follows (" << value << " -> " << bar->value() << ")";

        // A row past the view's lower edge takes no tap there.
        platform::GameObject* hit =
            w->Get<platform::EventSystem>().Raycast({view.center().x, view.yMin() - 5});
        for (platform::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
            EXPECT_NE(t->gameObject(), w->Find(c.content)) << "a row out of view took a tap";

        // The bar, set as the code sets it, takes the rows back.
        bar->SetValue(value);
        Frame();
        EXPECT_NEAR(RectOf(c.content).yMax(), top, 0.5f);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        play(c);
        if (!c.close.empty() && Tap(c.close)) Settle();
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace qm::test
