// The package shop popup: four tabs (limited sale, today's packages, the week's packages, first
// purchase bonuses), its package row template and the world screen's button that opens it.
#include <fmt/format.h>

#include "content/lobby/LobbyScreens.hpp"
#include "content/lobby/ShopUi.hpp"
#include "equipment_shop/MainScene_Popup_PopupShop.hpp"
#include "foundation/core/PopupNormal.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_World.hpp"
#include "platform/core/Transform.hpp"

namespace content::lobby {

namespace {

using namespace shop_ui;
using qm::MainScene_Popup_PopupShop;
using qm::MainScene_Popup_PopupShop_Slot;

constexpr const char* kRowTemplate = "PopupShop_Slot";
constexpr int kRewardCells = 3;
// Divides the row count in BuildRow: the first four rows get y 200, 50, -100 and -250, and the
// fifth starts again at 200.
constexpr int kRowsShown = 4;
// The buy button's forms by cost type: [0] gold, [1] cash, [2] ad, [3] unused, [4] bonus claim.
constexpr const char* kForms[] = {"Gold", "Cash", "Ad", "Unused", "Bonus"};

// Builds one package row and hands its parts to the slot component, which fills them in later. The
// parent's child count decides the height, so the parent should hold nothing but rows; without a
// parent the row is at y 0.
platform::GameObject* BuildRow(platform::World& w, platform::Transform* parent) {
    // Rows stack down the tab; the next free place is below the rows already there.
    const float y = parent ? 200.0f - 150.0f * static_cast<float>(parent->childCount() % kRowsShown) : 0;
    platform::GameObject* go = UiFactory::CreateObject(w, kRowTemplate, parent, UiRect{{0, y}, {1400, 140}});
    auto* slot = go->AddComponent<MainScene_Popup_PopupShop_Slot>();
    platform::Transform* t = go->transform();
    Icon(w, "Bg", t, 0, 0, 130);
    slot->_txtProductName = Caption(w, "TxtProductName", t, -500, 0, 360);
    // The four lists grow together, so index i means the same reward cell in each of them. Keeping
    // the cell object itself lets an unneeded cell be hidden with its icon and quantity.
    for (int i = 0; i < kRewardCells; ++i) {
        platform::GameObject* cell = Area(w, fmt::format("Reward{}", i), t, -150.0f + 150 * i, 0, 120, 120);
        slot->_goReward.emplace_back(cell);
        slot->_imgRewardIconBg.emplace_back(Icon(w, "Bg", cell->transform(), 0, 0, 120));
        slot->_imgRewardIcon.emplace_back(Icon(w, "Icon", cell->transform(), 0, 0, 90));
        slot->_txtRewardQty.emplace_back(Caption(w, "Qty", cell->transform(), 0, -45, 120));
    }
    platform::Button* buy =
        Bind(w, "BtnPurchase", t, 520, 0, slot, &MainScene_Popup_PopupShop_Slot::BtnPurchase);
    slot->_goBtnBg = Icon(w, "BtnBg", buy->transform(), 0, 0, 90)->gameObject();
    // The forms lie on the same spot and are added in the order of kForms, so the list index is
    // the cost type. The unused entry has to stay, or the bonus form would slip from 4 to 3.
    for (const char* form : kForms)
        slot->_goBtn.emplace_back(Icon(w, form, buy->transform(), -70, 0, 50)->gameObject());
    slot->_txtBtnCost = Caption(w, "TxtBtnCost", buy->transform(), 40, 0, 140);
    return go;
}

}  // namespace

// Registers the row template, builds the popup with its tabs, then adds the button that opens it.
// No package rows are made here; the tab areas start empty.
void BuildPackageShop(LobbyScene& s) {
    platform::World& w = s.w;
    // A second build on the same World keeps the template already registered.
    if (!w.HasTemplate(kRowTemplate))
        w.RegisterTemplate(kRowTemplate, [](platform::World& world, platform::Transform* parent) {
            return BuildRow(world, parent);
        });

    platform::GameObject* go = Group(w, "Popup_PopupShop", s.popupCanvas);
    go->SetActive(false);  // its tabs are built when it is opened
    auto* popup = go->AddComponent<MainScene_Popup_PopupShop>();
    // This is the template's name and not an object: rows are created from it on demand, so it
    // must match the name registered above.
    popup->_scrSlot = kRowTemplate;
    platform::Transform* t = go->transform();
    UiFactory::CreateImage(w, "Bg", t, UiRect{{0, 0}, {1600, 900}});
    popup->_txtTitle = Caption(w, "TxtTitle", t, 0, 400, 800);
    popup->_txtRemainTime = Caption(w, "TxtRemainTime", t, 500, 400, 400);
    platform::GameObject* tabs = Area(w, "Tabs", t, 0, 320, 1400, 100);
    auto* anim = tabs->AddComponent<platform::Animator>();
    anim->SetController("Animation/MainScene_Popup_PopupShop");
    popup->_animBtn = anim;
    static constexpr const char* kTabNames[] = {"Limit", "Daily", "Weekly", "First"};
    // The index is sent to BtnCategory and is the tab's place in _goNew, _goCategory and
    // _goSlotParent alike, so kTabNames must have a name for each of the kTabs tabs. The buttons
    // start at x -480 and go right by 320.
    for (int i = 0; i < MainScene_Popup_PopupShop::kTabs; ++i) {
        platform::Button* tab =
            Bind(w, fmt::format("BtnCategory_{}", kTabNames[i]).c_str(), tabs->transform(), -480.0f + 320 * i,
                 0, popup, &MainScene_Popup_PopupShop::BtnCategory, i);
        popup->_goNew.emplace_back(Icon(w, "New", tab->transform(), 100, 40, 30)->gameObject());
        // The areas of the tabs share one rectangle, so showing two at once would draw their rows
        // over each other.
        platform::GameObject* content =
            Area(w, fmt::format("Category_{}", kTabNames[i]), t, 0, -80, 1400, 640);
        popup->_goCategory.emplace_back(content);
        // The same object as in _goCategory: hiding a tab hides its rows, and its child count
        // gives the next row its height in BuildRow.
        popup->_goSlotParent.emplace_back(content);
    }
    // Lies over the middle of the tab areas and belongs to none of them, so it can be shown
    // whichever tab is open.
    popup->_goNoPakage = Caption(w, "NoPackage", t, 0, -80, 600)->gameObject();
    Bind(w, "BtnExit", t, 720, 400, popup, &MainScene_Popup_PopupShop::BtnExit);
    s.popups->_scrPopup_PopupShop = popup;
    s.popups->JoinPopup(go);
    // Keeps the shop beneath the message popup so that messages raised from it stay visible; if
    // there is no message popup, the order is left as it is.
    if (s.popups->_scrPopupNormal) BelowMessages(go, s.popups->_scrPopupNormal->gameObject());

    // The world screen's package-shop button, beside its badge.
    if (platform::GameObject* badge = s.main->_arrNewBadge[2].get())
        if (platform::Transform* side = badge->transform()->parent())
            Bind(w, "BtnPopupShop", side, 0, 200, s.popups, &qm::MainScene_PopupManager::PopupOpen_PopupShop);
}

}  // namespace content::lobby
