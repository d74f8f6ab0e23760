// The shop tab (the lobby's middle screen SHOP): the normal and special boxes with their one-box,
// ten-box and ad forms and ad timers, the product rows, and the shop badges of the main screen.
#include <fmt/format.h>

#include "content/lobby/LobbyScreens.hpp"
#include "content/lobby/ShopScreens.hpp"
#include "content/lobby/ShopUi.hpp"
#include "equipment_shop/MainScene_Popup_PopupShop.hpp"
#include "equipment_shop/MainScene_Shop.hpp"
#include "equipment_shop/MainScene_ShopInAppProduct.hpp"
#include "equipment_shop/ShopSupport.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/lookups/ShopDataManager.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_World.hpp"
#include "online/AppPlayManager.hpp"
#include "online/services/AdManager.hpp"
#include "online/services/ReviewManager.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Scrollbar.hpp"
#include "progress/GameDataManager.hpp"

namespace content::lobby {

namespace {

using namespace shop_ui;
using qm::MainScene_Shop;
using qm::MainScene_World;

// The normal box's ad uses of a day: at once after the daily reset, then an hour after the first.
const std::vector<int32_t> kNormalBoxRegenTime = {0, 3600};
// The product rows of the tab: gold for cash, and the once-only starter offer.
constexpr const char* kProducts[] = {"71001", "71002", "71003", "71005"};
// The lobby's layout (MainWorld.cpp): its size, the top bar's and the tab bar's height, and
// the page's: a little taller than the band between the bars.
constexpr float kLayoutWidth = 1920;
constexpr float kLayoutHeight = 1080;
constexpr float kBarHeight = 120;
constexpr float kPageHeight = 880;

struct BoxUi {
    int32_t chest;
    const char* name;
    float x;
};

void BuildBox(platform::World& w, MainScene_Shop* shop, platform::Transform* parent, const BoxUi& b,
              bool normal) {
    platform::GameObject* box = Area(w, b.name, parent, b.x, 120, 700, 560);
    Icon(w, "Art", box->transform(), 0, 120, 300);

    platform::Button* one = Bind(w, normal ? "BtnOne_1" : "BtnOne_2", box->transform(), -170, -120, shop,
                                 &MainScene_Shop::BtnBoxOpen_One, b.chest);
    platform::GameObject* price = Area(w, "Price", one->transform(), 0, 0, 240, 100);
    platform::Image* priceIcon = Icon(w, "Icon", price->transform(), -70, 0, 60);
    platform::Text* priceText = Caption(w, "Text", price->transform(), 40, 0, 140);
    platform::GameObject* ad = Area(w, "Ad", one->transform(), 0, 0, 240, 100);
    Icon(w, "AdIcon", ad->transform(), 0, 0, 60);

    platform::Button* ten = Bind(w, normal ? "BtnTen_1" : "BtnTen_2", box->transform(), 170, -120, shop,
                                 &MainScene_Shop::BtnBoxOpen_Ten, b.chest);
    platform::GameObject* tenPrice = Area(w, "Price", ten->transform(), 0, 0, 240, 100);
    platform::Image* tenIcon = Icon(w, "Icon", tenPrice->transform(), -70, 0, 60);
    platform::Text* tenText = Caption(w, "Text", tenPrice->transform(), 40, 0, 140);

    platform::GameObject* timer = Area(w, "Timer", box->transform(), 0, -220, 600, 60);
    platform::Text* timerText = Caption(w, "Text", timer->transform(), 0, 0, 600);
    if (normal) {
        shop->_imgBtnBox_One_1 = priceIcon, shop->_txtBtnBox_One_1 = priceText, shop->_goAdBox_Normal = ad;
        shop->_imgBtnBox_Ten_1 = tenIcon, shop->_txtBtnBox_Ten_1 = tenText,
        shop->_txtAdTime_Normal = timerText;
    } else {
        shop->_imgBtnBox_One_2 = priceIcon, shop->_txtBtnBox_One_2 = priceText, shop->_goAdBox_Special = ad;
        shop->_imgBtnBox_Ten_2 = tenIcon, shop->_txtBtnBox_Ten_2 = tenText,
        shop->_txtAdTime_Special = timerText;
    }
}

void BuildProductRow(platform::World& w, MainScene_Shop* shop, platform::Transform* parent, const char* no,
                     float x) {
    platform::GameObject* go = Area(w, fmt::format("Product_{}", no), parent, x, 0, 400, 300);
    auto* row = go->AddComponent<qm::MainScene_ShopInAppProduct>();
    row->_strProductNo = no;
    Icon(w, "Bg", go->transform(), 0, 0, 380);
    row->_txtReward = Caption(w, "TxtReward", go->transform(), 0, 90);
    row->_txtRemainTime = Caption(w, "TxtRemainTime", go->transform(), 0, 130);
    for (int i = 0; i < 3; ++i) {
        platform::GameObject* cellGo =
            Area(w, fmt::format("Reward{}", i), go->transform(), -120.0f + 120 * i, 20, 100, 100);
        auto* cell = cellGo->AddComponent<qm::MainScene_ShopInAppProductRewardSlot>();
        cell->_imgBg = Icon(w, "Bg", cellGo->transform(), 0, 0, 100);
        cell->_imgIcon = Icon(w, "Icon", cellGo->transform(), 0, 0, 80);
        cell->_textRewardQty = Caption(w, "Qty", cellGo->transform(), 0, -40, 100);
        cellGo->SetActive(false);
        row->_listPackageSlot.emplace_back(cell);
    }
    platform::Button* buy =
        Bind(w, "BtnPurchase", go->transform(), 0, -90, row, &qm::MainScene_ShopInAppProduct::BtnPurchase);
    row->_goTypes = {Icon(w, "Gold", buy->transform(), -70, 0, 50)->gameObject(),
                     Icon(w, "Cash", buy->transform(), -70, 0, 50)->gameObject()};
    row->_txtPrice = Caption(w, "TxtPrice", buy->transform(), 40, 0, 140);
    shop->_listInAppProduct.emplace_back(row);
}

// The main screen's badge 6 (a free box or a key waits) and its per-frame raise of a free box.
bool FreeNormalBox() {
    const qm::GameDataManager* gdm = qm::GameDataManager::_this.get();
    const auto p = gdm ? gdm->GetSaveGameData_Purchase() : nullptr;
    if (!p) return false;
    const auto n = static_cast<std::size_t>(std::max(0, p->_iNormalAdTimeCount));
    return n < gdm->_listNormalBoxRegenTime.size() &&
           qm::FunctionManager::TimeOverCheck(p->_strPurchaseEquipNormalAdTime,
                                              gdm->_listNormalBoxRegenTime[n]);
}
bool FreeSpecialBox() {
    const qm::GameDataManager* gdm = qm::GameDataManager::_this.get();
    const auto p = gdm ? gdm->GetSaveGameData_Purchase() : nullptr;
    return p &&
           qm::FunctionManager::TimeOverCheck(p->_strPurchaseEquipSpecialAdTime, gdm->_iSpecialBoxRegenTime);
}
bool Locked(MainScene_World* m) {
    return m->_goBtnShopLock && m->_goBtnShopLock->activeSelf();
}

void JoinBadges(MainScene_World* m) {
    platform::Ref<MainScene_World> main(m);
    m->_arrNewCheck[6] = [main] {
        if (!main || Locked(main.get())) return false;
        return FreeNormalBox() || FreeSpecialBox() || qm::shop::KeysOwned(qm::shop::kChestNormal) > 0 ||
               qm::shop::KeysOwned(qm::shop::kChestSpecial) > 0;
    };
    m->_arrNewCheck[2] = [] {
        for (auto tab : {qm::PopupShopIndex::LIMIT, qm::PopupShopIndex::DAILY, qm::PopupShopIndex::WEEKLY,
                         qm::PopupShopIndex::FIRST})
            if (qm::NewCheck_PopupShop(tab)) return true;
        return false;
    };
    m->_screens.shopBoxBadgeCheck = [main] {
        MainScene_World* w = main.get();
        if (!w) return;
        if (Locked(w)) {
            w->SetNewBadge(6, false);
            return;
        }
        // Each kind raises the badge once a visit, on its own: with both boxes free both marks are
        // set in the same frame. A badge already lit (by the rule at the screen's switch) stands
        // for the boxes free then, so they are marked too: once the shop was opened, neither
        // lights it again.
        const bool shown = w->IsNewBadge(6);
        if (!w->_bOnceNormalBox && FreeNormalBox()) {
            if (!shown) w->SetNewBadge(6, true);
            w->_bOnceNormalBox = true;
        }
        if (!w->_bOnceSpecialBox && FreeSpecialBox()) {
            if (!shown) w->SetNewBadge(6, true);
            w->_bOnceSpecialBox = true;
        }
    };
}

}  // namespace

void BuildShopTab(LobbyScene& s) {
    platform::World& w = s.w;
    // The shop tables' lookups live with the lobby scene.
    if (!qm::ShopDataManager::_this) w.CreateObject("ShopDataManager")->AddComponent<qm::ShopDataManager>();
    // The rewarded ads of the boxes, the energy and the packages; the ad manager outlives the lobby
    // once made. Its failure message is the registry's OK popup.
    if (!qm::AdManager::_this) w.CreateObject("AdManager")->AddComponent<qm::AdManager>();
    if (qm::AdManager* ads = qm::AdManager::_this.get(); ads && !ads->_funcPopupOk_Lobby) {
        platform::Ref<qm::MainScene_PopupManager> popups(s.popups);
        ads->_funcPopupOk_Lobby = [popups](const std::string& text) {
            if (popups) popups->PopupOpen_Normal_Ok("", text, nullptr);
        };
    }
    if (qm::GameDataManager* gdm = qm::GameDataManager::_this.get();
        gdm && gdm->_listNormalBoxRegenTime.empty())
        gdm->_listNormalBoxRegenTime = kNormalBoxRegenTime;

    // The shop's middle area is the page's viewport: the band between the top bar and the tab
    // bar, clipping the page.
    platform::GameObject* mid = s.main->_arrMid[static_cast<int>(MainScene_World::Mid::SHOP)].get();
    mid->GetComponent<platform::RectTransform>()->SetLayout(
        {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {kLayoutWidth, kLayoutHeight - 2 * kBarHeight}, {0, 0});
    mid->AddComponent<platform::RectMask2D>();
    // The page hangs from the band's top; boxes above, products below. Both ends keep every
    // button's centre in the band (the shop opens at the bottom and comes back to the top).
    platform::GameObject* go =
        UiFactory::CreateImage(w, "Shop", mid->transform(),
                               UiRect{{0, 0}, {0, kPageHeight}, {0, 1}, {1, 1}, {0.5f, 1}})
            ->gameObject();
    auto* shop = go->AddComponent<MainScene_Shop>();
    BuildBox(w, shop, go->transform(), {qm::shop::kChestNormal, "BoxNormal", -400}, true);
    BuildBox(w, shop, go->transform(), {qm::shop::kChestSpecial, "BoxSpecial", 400}, false);
    platform::GameObject* products = Area(w, "Products", go->transform(), 0, -300, 1800, 320);
    float x = -660;
    for (const char* no : kProducts) {
        BuildProductRow(w, shop, products->transform(), no, x);
        x += 440;
    }
    // The bar stands beside the page, in the band.
    auto* bar = UiFactory::CreateObject(w, "Scrollbar", mid->transform(), UiRect{{920, 0}, {20, 800}})
                    ->AddComponent<platform::Scrollbar>();
    shop->_scrollbar = bar;
    // The review prompt lives with the game-server client (none in a walk without a server).
    if (qm::AppPlayManager* app = qm::AppPlayManager::_this.get()) shop->_review = app->GetReviewManager();
    // The page scrolls itself: a drag anywhere on it moves it within the band.
    auto* scroll = go->AddComponent<platform::ScrollRect>();
    scroll->content = go->GetComponent<platform::RectTransform>();
    scroll->viewport = mid->GetComponent<platform::RectTransform>();
    scroll->horizontal = false;
    scroll->movementType = platform::ScrollRect::MovementType::Clamped;
    scroll->SetVerticalScrollbar(bar);
    BuildBoxResultPopups(s, *shop);

    platform::Ref<MainScene_Shop> ref(shop);
    s.main->_screens.shopSetData = [ref](int32_t iType) {
        if (ref) ref->SetData(iType);
    };
    JoinBadges(s.main);
}

}  // namespace content::lobby
