// The season pass popup: the season number and time left, the two kill gauges with their
// complete marks, a scrolled column of one slot per tier (both tracks' rewards, each with its
// claimed, claimable and locked looks), and the close button. The lobby's season button sits on
// the world screen's side bar, the season badge on it.
#include <fmt/format.h>

#include "content/lobby/LobbyScreens.hpp"
#include "content/lobby/LobbyUi.hpp"
#include "content/lobby/PopupOrder.hpp"
#include "content/lobby/ScrollView.hpp"
#include "foundation/tables/JsonData_Total.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_Popup_Season.hpp"
#include "lobby/MainScene_World.hpp"
#include "platform/core/Transform.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/LayoutGroup.hpp"
#include "platform/ui/Scrollbar.hpp"
#include "foundation/lookups/QuestDataManager.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/QuestManager.hpp"
#include "progress/ServerDataManager.hpp"

namespace content::lobby {

namespace {
// The slots are built once, up front, and this count is not read from the reward table, so a tier
// past the thirtieth gets no slot here.
constexpr int kTiers = 30;

// Makes an image that starts inactive, so a state mark stays unseen until other code turns it on.
// With no offset, it sits centred on its parent.
platform::GameObject* Look(platform::World& w, const char* name, platform::Transform* parent) {
    platform::GameObject* go = UiFactory::CreateImage(w, name, parent, UiRect{{0, 0}, {200, 100}})->gameObject();
    go->SetActive(false);
    return go;
}
}  // namespace

// Needs the popup canvas, the popup registry and the main screen already in the LobbyScene. The
// reward list must be registered too, or the popup keeps its place as the canvas's newest child,
// above the messages.
void BuildSeasonPass(LobbyScene& s) {
    platform::World& w = s.w;
    platform::GameObject* go = Group(w, "Popup_Season", s.popupCanvas);
    auto* p = go->AddComponent<qm::MainScene_Popup_Season>();
    platform::Transform* root = go->transform();
    UiFactory::CreateImage(w, "Frame", root, UiRect{{0, 0}, {1400, 900}});
    p->_txtSeasonCount = Label(w, "TxtSeasonCount", root, -500, 400);
    p->_txtRemainTime = Label(w, "TxtRemainTime", root, 0, 400);
    p->_rectNormalGage = UiFactory::CreateImage(w, "NormalGage", root, UiRect{{-300, 320}, {500, 30}})
                             ->gameObject()
                             ->GetComponent<platform::RectTransform>();
    p->_txtRemainNormalCount = Label(w, "TxtRemainNormalCount", root, -300, 280);
    p->_goComplete_Normal = Look(w, "CompleteNormal", root);
    p->_rectBossGage = UiFactory::CreateImage(w, "BossGage", root, UiRect{{300, 320}, {500, 30}})
                           ->gameObject()
                           ->GetComponent<platform::RectTransform>();
    p->_txtRemainBossCount = Label(w, "TxtRemainBossCount", root, 300, 280);
    p->_goComplete_Boss = Look(w, "CompleteBoss", root);

    platform::GameObject* view = UiFactory::CreateObject(w, "Scroll", root, UiRect{{0, -80}, {1200, 640}});
    p->_rectScroll = view->GetComponent<platform::RectTransform>();
    // This rectangle is only a start: VerticalScrollView later anchors the content to the view's
    // top and full width, and the size fitter takes over its height.
    platform::GameObject* content = UiFactory::CreateObject(w, "Content", view->transform(), UiRect{{0, 0}, {1200, 640}});
    auto* grid = content->AddComponent<platform::VerticalLayoutGroup>();
    grid->padding.top = 10;
    grid->padding.bottom = 10;
    p->_grid = grid;
    for (int i = 0; i < kTiers; ++i) {
        // Names count from 1 while the list counts from 0, so Slot_1 is _listSlot[0] and Slot_30
        // is _listSlot[29].
        platform::GameObject* sg = UiFactory::CreateObject(w, fmt::format("Slot_{}", i + 1), content->transform(),
                                                           UiRect{{0, 0}, {1200, 120}});
        auto* slot = sg->AddComponent<qm::MainScene_Popup_SeasonSlot>();
        platform::Transform* st = sg->transform();
        slot->_txtTier = Label(w, "TxtTier", st, -540, 0);
        // Both tracks share one handler; the last argument tells them apart, 0 for the free track
        // and 1 for the battle track.
        platform::Button* free = Bind(w, "BtnFree", st, -250, 0, slot, &qm::MainScene_Popup_SeasonSlot::BtnSlot, 0);
        platform::Button* second = Bind(w, "BtnBattle", st, 250, 0, slot, &qm::MainScene_Popup_SeasonSlot::BtnSlot, 1);
        const char* kStates[3] = {"Claimed", "Claimable", "Locked"};
        // The position in the arrays is the state: 0 claimed, 1 claimable, 2 locked. The badge
        // check below also takes 1 as claimable, so reordering the names would break that match.
        for (int k = 0; k < 3; ++k) {
            slot->_goState_Free[k] = Look(w, kStates[k], free->transform());
            slot->_goState_Battle[k] = Look(w, kStates[k], second->transform());
        }
        // Made after the three looks, so the icon and the quantity are later siblings and draw
        // over whichever look is active.
        slot->_imgRewardIcon_Free = UiFactory::CreateImage(w, "Icon", free->transform(), UiRect{{-60, 0}, {80, 80}});
        slot->_imgRewardIcon_Battle = UiFactory::CreateImage(w, "Icon", second->transform(), UiRect{{-60, 0}, {80, 80}});
        slot->_txtRewardQty_Free = Label(w, "TxtQty", free->transform(), 60, 0);
        slot->_txtRewardQty_Battle = Label(w, "TxtQty", second->transform(), 60, 0);
        p->_listSlot.emplace_back(slot);
    }
    // A child of the popup, not of the view, whose mask would clip it: the view ends at x 600 and
    // the bar begins at 625. Its height and centre match the view's.
    platform::GameObject* bar = UiFactory::CreateObject(w, "Scrollbar", root, UiRect{{640, -80}, {30, 640}});
    p->_scroll = bar->AddComponent<platform::Scrollbar>();
    VerticalScrollView(view, content, p->_scroll.get());
    Bind(w, "BtnExit", root, 660, 420, p, &qm::MainScene_Popup_Season::BtnExit);
    s.popups->_scrPopup_Season = p;
    // The season's points and reward states (also the badge's).
    if (!qm::QuestDataManager::_this) w.CreateObject("QuestDataManager")->AddComponent<qm::QuestDataManager>();
    if (!qm::QuestManager::_this) w.CreateObject("QuestManager")->AddComponent<qm::QuestManager>();
    s.popups->JoinPopup(go);
    // The new popup is the canvas's last child, over the messages and toasts. This gives it the
    // reward list's index and moves the list up one: with the list at 3, the popup takes 3 and the
    // list 4.
    UnderMessagePopups(*s.popups, go);

    qm::MainScene_World* main = s.main;
    // Without a badge object there is no side bar to find, so no season button is made; the popup
    // itself is still registered.
    if (platform::GameObject* badge = main->_arrNewBadge[4].get()) {
        platform::Transform* side = badge->transform()->parent();
        platform::Button* btn = Bind(w, "BtnSeason", side, 0, 0, s.popups, &qm::MainScene_PopupManager::PopupOpen_Season);
        // The parent was read before this move, so the button takes a place on the side bar and
        // the badge then hangs from it. Passing false keeps the badge's local offset, now measured
        // from the button.
        badge->transform()->SetParent(btn->transform(), false);
    }
    // A reward of the season's group is claimable.
    main->_arrNewCheck[4] = [] {
        // The managers are looked up on every call instead of captured, so the check holds no
        // pointer that could outlive them.
        const qm::ServerDataManager* server = qm::ServerDataManager::_this.get();
        const qm::GameDataManager* gdm = qm::GameDataManager::_this.get();
        const qm::QuestManager* quests = qm::QuestManager::_this.get();
        const qm::ConfigData* row = server ? server->FindConfigData(qm::ConfigDataType::SEASON_PACK) : nullptr;
        if (!row || !gdm || !quests) return false;
        // The config row holds the season's group as text, so the number is turned into text to
        // compare: group 3 matches "3" but not "03". The first claimable reward ends the search.
        for (const qm::SeasonRewardData& r : gdm->Tables()->listSeasonRewardData)
            if (std::to_string(r.Group) == row->_strValue2 && quests->GetSeasonRewardState(r) == 1) return true;
        return false;
    };
}

}  // namespace content::lobby
