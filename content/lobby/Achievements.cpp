// The achievements popup: three tab buttons with their red dots and the tab look's animator, a
// scrolled column of cells (made from the cell template as the list needs them), the claim-all
// button with its inactive look, and the close button. The single-achievement popup the lobby
// carries beside it (nothing opens it). The lobby's achievements button sits on the world
// screen's side bar, the achievements badge on it.
#include <fmt/format.h>

#include "content/lobby/LobbyScreens.hpp"
#include "content/lobby/LobbyUi.hpp"
#include "content/lobby/PopupOrder.hpp"
#include "content/lobby/ScrollView.hpp"
#include "foundation/lookups/QuestDataManager.hpp"
#include "lobby/MainScene_ItemSlot_Common.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_Popup_Achievement.hpp"
#include "lobby/MainScene_World.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Transform.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/LayoutGroup.hpp"
#include "platform/ui/Scrollbar.hpp"
#include "progress/QuestManager.hpp"

namespace content::lobby {

namespace {

// Serves both as the key the template is registered under and as the name of each built cell.
constexpr const char* kCell = "MainScene_Popup_AchievementSlot";
constexpr int kConditionKinds = 18;  // the goal kinds of the table, icon per kind
constexpr int kSingleRewardCells = 3;

// Makes a fixed-size picture that starts hidden. The cells' state pictures, the tabs' red dots and
// the single popup's inactive button look come from here, so they stay invisible until something
// activates them.
platform::GameObject* Look(platform::World& w, const char* name, platform::Transform* parent, float x,
                           float y) {
    platform::GameObject* go =
        UiFactory::CreateImage(w, name, parent, UiRect{{x, y}, {120, 80}})->gameObject();
    go->SetActive(false);
    return go;
}

// Builds one empty row and wires its parts into the slot component. Nothing here depends on which
// achievement the row will show, so the same builder serves every cell.
platform::GameObject* BuildCell(platform::World& w, platform::Transform* parent) {
    platform::GameObject* go = UiFactory::CreateObject(w, kCell, parent, UiRect{{0, 0}, {1100, 150}});
    auto* cell = go->AddComponent<qm::MainScene_Popup_AchievementSlot>();
    platform::Transform* t = go->transform();
    UiFactory::CreateImage(w, "Bg", t, UiRect{{0, 0}, {1100, 150}});
    cell->_imgIcon = UiFactory::CreateImage(w, "Icon", t, UiRect{{-480, 0}, {110, 110}});
    cell->_txtContent = Label(w, "TxtContent", t, -180, 30);
    for (int k = 0; k < qm::MainScene_Popup_AchievementSlot::kRewardPlaces; ++k) {
        // Places are 110 wide and 130 apart, which leaves a gap of 20: place 0 stands at -300,
        // place 1 at -170.
        platform::GameObject* place = UiFactory::CreateObject(w, fmt::format("Reward{}", k).c_str(), t,
                                                              UiRect{{-300.0f + 130.0f * k, -35}, {110, 70}});
        cell->_goRewards[static_cast<size_t>(k)] = place;
        cell->_imgRewards[static_cast<size_t>(k)] =
            UiFactory::CreateImage(w, "Icon", place->transform(), UiRect{{-25, 0}, {60, 60}});
        cell->_imgRewardsCount[static_cast<size_t>(k)] = Label(w, "TxtCount", place->transform(), 35, 0);
    }
    // The claim button and the Clear picture share the same spot at 420, so they would cover each
    // other if both were shown. Both begin hidden.
    cell->_goReward =
        Bind(w, "BtnReward", t, 420, 0, cell, &qm::MainScene_Popup_AchievementSlot::BtnSlot)->gameObject();
    cell->_goReward->SetActive(false);
    cell->_goClear = Look(w, "Clear", t, 420, 0);
    cell->_goLock = Look(w, "Lock", t, 0, 0);
    return go;
}

// Builds the popup with a fixed set of reward cells, in contrast to the list popup, whose cells
// come from a template. It needs the popup canvas and the popup manager to be set in the scene
// already.
void BuildSingleReward(LobbyScene& s) {
    platform::World& w = s.w;
    platform::GameObject* go = Group(w, "Popup_AchievementReward", s.popupCanvas);
    auto* p = go->AddComponent<qm::MainScene_Popup_AchievementReward>();
    platform::Transform* root = go->transform();
    UiFactory::CreateImage(w, "Frame", root, UiRect{{0, 0}, {900, 600}});
    platform::GameObject* icons = UiFactory::CreateObject(w, "Icons", root, UiRect{{0, 180}, {140, 140}});
    // Icon names count from 1 but the list counts from 0: icon_ac_1 lands at index 0 and
    // icon_ac_18 at index 17. The icons are stacked on one spot and all start hidden, so creation
    // order has to stay in step with the kinds.
    for (int k = 1; k <= kConditionKinds; ++k) {
        platform::GameObject* icon = UiFactory::CreateImage(w, fmt::format("icon_ac_{}", k).c_str(),
                                                            icons->transform(), UiFactory::Stretch())
                                         ->gameObject();
        icon->SetActive(false);
        p->_listAchievementIcon.emplace_back(icon);
    }
    p->_txtDesc = Label(w, "TxtDesc", root, 0, 60);
    for (int k = 0; k < kSingleRewardCells; ++k) {
        // The three cells stand at -150, 0 and 150, centred under the description.
        auto* bg = UiFactory::CreateImage(w, fmt::format("Item{}", k).c_str(), root,
                                          UiRect{{-150.0f + 150.0f * k, -80}, {120, 120}});
        // The slot component sits on the background's own object, and the icon and text are its
        // children, so deactivating that one object hides the whole cell.
        auto* slot = bg->gameObject()->AddComponent<qm::MainScene_ItemSlot_Common>();
        slot->_imgBg = bg;
        slot->_imgIcon = UiFactory::CreateImage(w, "Icon", bg->transform(), UiRect{{0, 0}, {100, 100}});
        slot->_txtContent =
            UiFactory::CreateText(w, "Content", bg->transform(), "", UiRect{{0, -40}, {120, 40}});
        bg->gameObject()->SetActive(false);
        p->_rewardSlot.emplace_back(slot);
    }
    p->_goBtnReward = Bind(w, "BtnRewardAcquire", root, 0, -230, p,
                           &qm::MainScene_Popup_AchievementReward::BtnRewardAcquire)
                          ->gameObject();
    // Lies exactly where the real button is. Just this look is hidden here, so showing it means
    // hiding the button as well.
    p->_goBtnReward_Nope = Look(w, "BtnRewardNope", root, 0, -230);
    Bind(w, "BtnExit", root, 400, 260, p, &qm::MainScene_Popup_AchievementReward::BtnExit);
    s.popups->_scrPopup_AchievementReward = p;
    s.popups->JoinPopup(go);
    UnderMessagePopups(*s.popups, go);
}

}  // namespace

// Registers the cell template, builds the list popup, makes sure the achievement data exists, adds
// the single-achievement popup and finally hangs the opening button on the side bar. The scene's
// main screen, popup manager and popup canvas must be set before the call.
void BuildAchievements(LobbyScene& s) {
    platform::World& w = s.w;
    // A lobby built again in the same world finds the template and skips this. The lambda captures
    // nothing and builds in the world it is handed, so the template does not hold on to this
    // scene's data.
    if (!w.HasTemplate(kCell))
        w.RegisterTemplate(kCell, [](platform::World& world, platform::Transform* parent) {
            return BuildCell(world, parent);
        });

    platform::GameObject* go = Group(w, "Popup_Achievement", s.popupCanvas);
    auto* p = go->AddComponent<qm::MainScene_Popup_Achievement>();
    platform::Transform* root = go->transform();
    UiFactory::CreateImage(w, "Frame", root, UiRect{{0, 0}, {1300, 950}});

    platform::GameObject* tabs = UiFactory::CreateObject(w, "Tabs", root, UiRect{{0, 380}, {1200, 110}});
    auto* anim = tabs->AddComponent<platform::Animator>();
    anim->SetController("Animation/MainScene_Popup_Achievement");
    p->_animTab = anim;
    // Tabs are numbered from 1 for their name and the handler's argument, while the red dots are
    // stored from 0. Tab 1 stands at -400 with its dot at index 0, tab 2 at 0 with index 1, and
    // tab 3 at 400 with index 2.
    for (int t = 1; t <= qm::MainScene_Popup_Achievement::kCategories; ++t) {
        platform::Button* tab =
            Bind(w, fmt::format("BtnTab{}", t).c_str(), tabs->transform(), -400.0f + 400.0f * (t - 1), 0, p,
                 &qm::MainScene_Popup_Achievement::BtnTab, t);
        p->_goAlarm[static_cast<size_t>(t - 1)] = Look(w, "Alarm", tab->transform(), 100, 40);
    }

    platform::GameObject* view = UiFactory::CreateObject(w, "Scroll", root, UiRect{{0, -20}, {1150, 650}});
    platform::GameObject* content =
        UiFactory::CreateObject(w, "Content", view->transform(), UiRect{{0, 0}, {1150, 650}});
    auto* column = content->AddComponent<platform::VerticalLayoutGroup>();
    column->padding.top = 10;
    column->padding.bottom = 10;
    p->_transContent = content;
    platform::GameObject* bar = UiFactory::CreateObject(w, "Scrollbar", root, UiRect{{610, -20}, {30, 650}});
    p->_scroll = bar->AddComponent<platform::Scrollbar>();
    // Ties the view, its content and the bar together, so all three have to exist by now. The bar
    // is a child of the popup root, not of the view, and stands just right of it.
    VerticalScrollView(view, content, p->_scroll.get());

    // Entry 0 is the clickable button and entry 1 the picture for the state with nothing to claim.
    // They share one place and neither is hidden here, so the popup has to switch between them.
    p->_goBtnAll[0] =
        Bind(w, "BtnRewardAll", root, 0, -410, p, &qm::MainScene_Popup_Achievement::BtnRewardAll)
            ->gameObject();
    p->_goBtnAll[1] =
        UiFactory::CreateImage(w, "BtnRewardAllOff", root, UiRect{{0, -410}, {240, 100}})->gameObject();
    Bind(w, "BtnExit", root, 610, 440, p, &qm::MainScene_Popup_Achievement::BtnExit);
    s.popups->_scrPopup_Achievement = p;
    // The achievement table and its evaluation (also the badge's).
    if (!qm::QuestDataManager::_this)
        w.CreateObject("QuestDataManager")->AddComponent<qm::QuestDataManager>();
    // The badge rules create this pair under the same tests, so whichever build runs first makes
    // them and the other reuses them.
    if (!qm::QuestManager::_this) w.CreateObject("QuestManager")->AddComponent<qm::QuestManager>();
    s.popups->JoinPopup(go);
    UnderMessagePopups(*s.popups, go);

    BuildSingleReward(s);

    // Entry 3 is the achievements badge. If the main screen has none there, no opening button is
    // built either, because the button's parent is found through the badge.
    if (platform::GameObject* badge = s.main->_arrNewBadge[3].get()) {
        // The parent must be read before the badge is moved, since afterwards it would be the new
        // button itself.
        platform::Transform* side = badge->transform()->parent();
        platform::Button* btn = Bind(w, "BtnAchievement", side, 0, -100, s.popups,
                                     &qm::MainScene_PopupManager::PopupOpen_Achievement);
        // Passing false keeps the badge's local offset, which now counts from the button instead
        // of the side bar.
        badge->transform()->SetParent(btn->transform(), false);
    }
}

}  // namespace content::lobby
