// The shop's box result popups: the one-box popup (the item's icon, name and description) and the
// ten-box popup (a grid of ten cells), each with its box and reveal animations, one more and exit.
#include <fmt/format.h>

#include "content/lobby/ShopScreens.hpp"
#include "content/lobby/ShopUi.hpp"
#include "equipment_shop/MainScene_Shop.hpp"
#include "equipment_shop/MainScene_ShopBoxPopup.hpp"
#include "foundation/core/PopupNormal.hpp"
#include "foundation/ui/AnimationFunction.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "platform/anim/Animator.hpp"

namespace content::lobby {

namespace {

using namespace shop_ui;
using qm::MainScene_ShopBoxPopup;

// Builds either variant. The flag picks the handler that opens the box and decides whether the
// grid or the single item's icon and texts are made. Fields of the other variant are not set here:
// the one-box popup gets no slots, the ten-box popup no item icon, name or description.
MainScene_ShopBoxPopup* BuildPopup(LobbyScene& s, const char* name, bool ten) {
    platform::World& w = s.w;
    platform::GameObject* go = Group(w, name, s.popupCanvas);
    go->SetActive(false);  // shown by the shop; its back-key hold starts only then
    auto* popup = go->AddComponent<MainScene_ShopBoxPopup>();
    platform::Transform* t = go->transform();
    // The background takes the taps the popup's buttons leave (and shows the top bar again).
    platform::Button* bg = UiFactory::CreateButton(w, "BtnBg", t, UiFactory::Stretch());
    // Shared by the background and the reveal relay below. Both check it first, so a late tap or
    // animation event does nothing once the popup is gone.
    platform::Ref<MainScene_ShopBoxPopup> ref(popup);
    bg->AddListener([ref] {
        if (ref) ref->BtnBg();
    });

    // The normal and special pictures lie on the same spot, and neither is hidden here.
    popup->_goNormal = Icon(w, "Normal", t, 0, 200, 300)->gameObject();
    popup->_goSpecial = Icon(w, "Special", t, 0, 200, 300)->gameObject();

    platform::GameObject* box = Area(w, "Box", t, 0, 200, 300, 300);
    auto* boxAnim = box->AddComponent<platform::Animator>();
    boxAnim->SetController("Animation/ShopBox_Open");
    popup->_animBox = boxAnim;
    popup->_animFuncBox = box->AddComponent<qm::AnimationFunction>();
    Bind(w, "BtnBox", box->transform(), 0, 0, popup,
         ten ? &MainScene_ShopBoxPopup::BoxOpen10 : &MainScene_ShopBoxPopup::BoxOpen);

    platform::GameObject* reveal = Area(w, "Reveal", t, 0, 0, 10, 10);
    auto* revealAnim = reveal->AddComponent<platform::Animator>();
    revealAnim->SetController("Animation/ShopBox_Reveal");
    popup->_anim = revealAnim;
    // The relay sits on the same object as the reveal animator and passes the finish on to the
    // popup. The box's own AnimationFunction gets no action here, just a place in the popup's
    // field.
    auto* relay = reveal->AddComponent<qm::AnimationFunction>();
    relay->SetActionFinish([ref] {
        if (ref) ref->AnimationFinish();
    });

    if (ten) {
        platform::GameObject* grid = Area(w, "Grid", t, 0, -50, 1500, 320);
        for (int i = 0; i < 10; ++i) {
            // Two rows of five, 300 apart across and 160 down. Cell 0 stands at (-600, 80), cell 4
            // at (600, 80), and cell 7 is column 2 of the lower row, at (0, -80).
            platform::GameObject* cellGo = Area(w, fmt::format("Cell{}", i), grid->transform(),
                                                -600.0f + 300 * (i % 5), i < 5 ? 80.0f : -80.0f, 140, 140);
            auto* cell = cellGo->AddComponent<qm::LootBoxSlot>();
            cell->_imgBg = Icon(w, "Bg", cellGo->transform(), 0, 0, 140);
            cell->_imgIcon = Icon(w, "Icon", cellGo->transform(), 0, 0, 110);
            // Rarity1 goes to index 0 and Rarity6 to index 5, all stacked on the cell and slightly
            // larger than its background.
            for (int c = 1; c <= 6; ++c)
                cell->_goEffectRarity.emplace_back(
                    Icon(w, fmt::format("Rarity{}", c), cellGo->transform(), 0, 0, 150)->gameObject());
            popup->_listSlot.emplace_back(cell);
        }
    } else {
        popup->_imgItemIcon = Icon(w, "ItemIcon", t, 0, -20, 160);
        popup->_txtName = Caption(w, "TxtName", t, 0, -130, 800);
        popup->_txtDesc = Caption(w, "TxtDesc", t, 0, -190, 1200);
    }
    platform::Button* more = Bind(w, "BtnOneMore", t, -200, -380, popup, &MainScene_ShopBoxPopup::BtnOneMore);
    popup->_imgBtnIcon = Icon(w, "Icon", more->transform(), -70, 0, 50);
    popup->_txtBtnText = Caption(w, "TxtPrice", more->transform(), 40, 0, 140);
    Bind(w, "BtnExit", t, 200, -380, popup, &MainScene_ShopBoxPopup::BtnExit);
    s.popups->JoinPopup(go);
    // The message popup has to be built earlier for this ordering to happen; without it the step
    // is skipped.
    if (s.popups->_scrPopupNormal) BelowMessages(go, s.popups->_scrPopupNormal->gameObject());
    return popup;
}

}  // namespace

// Both popups exist side by side, each with its own animators, and the shop keeps one pointer to
// each.
void BuildBoxResultPopups(LobbyScene& s, qm::MainScene_Shop& shop) {
    shop._scrShopBoxPopup_One = BuildPopup(s, "Popup_ShopBox_One", false);
    shop._scrShopBoxPopup_Ten = BuildPopup(s, "Popup_ShopBox_Ten", true);
}

}  // namespace content::lobby
