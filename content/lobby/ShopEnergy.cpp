// The energy shop in the safe-area middle panel (4 energy for 100 cash, 1 for a watched ad) and the
// energy button of the top bar that opens it.
#include "content/lobby/LobbyScreens.hpp"
#include "content/lobby/ShopUi.hpp"
#include "equipment_shop/MainScene_Popup_Shop_Energy.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_World.hpp"

namespace content::lobby {

void BuildShopEnergy(LobbyScene& s) {
    using namespace shop_ui;
    using qm::MainScene_Popup_Shop_Energy;
    platform::World& w = s.w;
    platform::GameObject* go = Area(w, "Popup_EnergyShop", s.safeAreaMid, 0, 0, 1200, 700);
    go->SetActive(false);
    auto* popup = go->AddComponent<MainScene_Popup_Shop_Energy>();
    platform::Transform* t = go->transform();
    UiFactory::CreateImage(w, "Bg", t, UiFactory::Stretch());
    platform::GameObject* cash = Area(w, "Cash", t, -300, 0, 400, 400);
    Icon(w, "Icon", cash->transform(), 0, 80, 160);
    Bind(w, "BtnPurchase", cash->transform(), 0, -120, popup, &MainScene_Popup_Shop_Energy::BtnPurchase, 0);
    platform::GameObject* ad = Area(w, "Ad", t, 300, 0, 400, 400);
    Icon(w, "Icon", ad->transform(), 0, 80, 160);
    popup->_txtAdCount = Caption(w, "TxtAdCount", ad->transform(), 0, -40, 400);
    Bind(w, "BtnPurchase", ad->transform(), 0, -120, popup, &MainScene_Popup_Shop_Energy::BtnPurchase, 1);
    // Over the ad button while no ad is left today: it takes the taps.
    popup->_goAdLock =
        UiFactory::CreateImage(w, "AdLock", ad->transform(), UiRect{{0, -120}, {240, 100}})->gameObject();
    Bind(w, "BtnExit", t, 520, 300, popup, &MainScene_Popup_Shop_Energy::BtnExit);
    s.popups->_scrPopup_EnergyShop = popup;
    s.popups->JoinPopup(go);

    // The top bar's energy button.
    if (platform::GameObject* tops = s.main->_goTops.get())
        Bind(w, "BtnEnergy", tops->transform(), -40, 0, s.popups,
             &qm::MainScene_PopupManager::PopupOpen_EnergyShop);
}

}  // namespace content::lobby
