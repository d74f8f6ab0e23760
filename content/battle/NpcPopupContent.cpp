/*
 * Builds the NPC popups in code and connects them to the popup registry. BuildNpcPopups runs one
 * builder per popup under the NPC canvas; each creates the widgets, stores them in the popup
 * component's fields and binds the buttons to that component's methods. The finished popups are
 * put in the PopupManager's fields and then switched off. Relic cards come from a template that
 * has to be registered before the builders run, and the tomb raider's list icon is a template
 * registered here. Button listeners hold a Ref to their component and test it at each click.
 */
#include "content/battle/NpcPopupContent.hpp"

#include <string>

#include "abilities/RelicIconButton.hpp"
#include "battle_ui/PopupManager.hpp"
#include "battle_ui/PopupNpc_Ad.hpp"
#include "battle_ui/PopupNpc_Devil.hpp"
#include "battle_ui/PopupNpc_Store.hpp"
#include "battle_ui/PopupNpc_Store_Btn.hpp"
#include "battle_ui/PopupNpc_Tomb_Raider.hpp"
#include "online/services/AdManager.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiFactory.hpp"

namespace content::battle {

namespace {

using platform::UiFactory;
using platform::UiRect;

constexpr const char* kCard = "RelicIconButton";  // the relic card of the relic popups
// Serves as the template's key, as the name of the button it builds and as the value
// BuildTombRaider gives to the popup, so registration and use stay in step.
constexpr const char* kTombIcon = "NpcTombRelicIcon";
constexpr int kStoreOffers = 3;

// T is deduced from both the target and the method, so the method has to be declared in the
// target's own class; a pointer to an inherited one would not compile without naming T.
template <typename T>
platform::Button* Bind(platform::World& w, const char* name, platform::Transform* parent, float x, float y, T* target,
                       void (T::*fn)()) {
    platform::Button* b = UiFactory::CreateButton(w, name, parent, UiRect{{x, y}, {240, 100}}, name);
    platform::Ref<T> ref(target);
    // The click goes through the Ref rather than the raw pointer, so it does nothing once the
    // target can no longer be reached.
    b->AddListener([ref, fn] {
        if (T* t = ref.get()) (t->*fn)();
    });
    return b;
}

// The root fills its parent, and the Dim image is created before any of the popup's own content.
// Also used for the tomb raider's confirmation, which is nested inside its popup.
platform::GameObject* Popup(platform::World& w, const char* name, platform::Transform* canvas) {
    platform::GameObject* go = UiFactory::CreateObject(w, name, canvas, UiFactory::Stretch());
    UiFactory::CreateImage(w, "Dim", go->transform(), UiFactory::Stretch());
    return go;
}

// Gives null when the card template cannot be instantiated, and the popup's card field is then
// null too. The copy is renamed so that cards under one parent can be told apart.
qm::RelicIconButton* Card(platform::World& w, const char* name, platform::Transform* parent, float x, float y) {
    platform::GameObject* go = w.Instantiate(kCard, parent);
    if (!go) return nullptr;
    go->SetName(name);
    go->transform()->SetLocalPosition({x, y, 0});
    return go->GetComponent<qm::RelicIconButton>();
}

// Builder of the tomb raider's list icon. It reuses the relic card component with fewer widgets,
// and the text object named Count is what fills the component's _txtName.
platform::GameObject* BuildTombIcon(platform::World& w, platform::Transform* parent) {
    platform::Button* button = UiFactory::CreateButton(w, kTombIcon, parent, UiRect{{0, 0}, {140, 140}});
    platform::GameObject* go = button->gameObject();
    auto* icon = go->AddComponent<qm::RelicIconButton>();
    icon->_imgIconBg = UiFactory::CreateImage(w, "IconBg", go->transform(), UiRect{{0, 0}, {140, 140}});
    icon->_imgIcon = UiFactory::CreateImage(w, "Icon", go->transform(), UiRect{{0, 0}, {120, 120}});
    icon->_txtName = UiFactory::CreateText(w, "Count", go->transform(), "", UiRect{{40, -50}, {60, 40}});
    platform::Ref<qm::RelicIconButton> ref(icon);
    button->AddListener([ref] {
        if (ref) ref->PointClick();
    });
    return go;
}

void BuildStore(platform::World& w, platform::Transform* canvas, qm::PopupManager& popups) {
    platform::GameObject* go = Popup(w, "PopupNpc_Store", canvas);
    auto* store = go->AddComponent<qm::PopupNpc_Store>();
    store->_txtGold = UiFactory::CreateText(w, "TxtGold", go->transform(), "0", UiRect{{-300, 420}, {300, 60}});
    store->_txtCash = UiFactory::CreateText(w, "TxtCash", go->transform(), "0", UiRect{{300, 420}, {300, 60}});
    for (int i = 0; i < kStoreOffers; ++i) {
        const std::string name = "Offer" + std::to_string(i);
        // The offers stand 450 apart, at x -450, 0 and 450, and are 400 wide, which leaves 50
        // between them. Changing the number of offers also needs new positions, since the row is
        // centred for three.
        platform::Button* b =
            UiFactory::CreateButton(w, name, go->transform(), UiRect{{-450.0f + 450.0f * i, 0}, {400, 520}});
        platform::Transform* t = b->transform();
        auto* offer = b->gameObject()->AddComponent<qm::PopupNpc_Store_Btn>();
        offer->_btn = b;
        offer->_imgBg = UiFactory::CreateImage(w, "Bg", t, UiRect{{0, 100}, {200, 200}});
        offer->_imgIcon = UiFactory::CreateImage(w, "Icon", t, UiRect{{0, 100}, {180, 180}});
        offer->_txtSub = UiFactory::CreateText(w, "TxtSub", t, "", UiRect{{60, 30}, {120, 40}});
        offer->_txtName = UiFactory::CreateText(w, "TxtName", t, "", UiRect{{0, -40}, {380, 60}});
        offer->_imgCostIcon = UiFactory::CreateImage(w, "CostIcon", t, UiRect{{-80, -180}, {60, 60}});
        offer->_txtCost = UiFactory::CreateText(w, "TxtCost", t, "", UiRect{{40, -180}, {200, 60}});
        // Covers the whole offer and is created after the icon and texts. It starts switched off,
        // unlike the Down bar.
        offer->_goSoldOut = UiFactory::CreateImage(w, "SoldOut", t, UiFactory::Stretch())->gameObject();
        offer->_goDown = UiFactory::CreateImage(w, "Down", t, UiRect{{0, -240}, {380, 40}})->gameObject();
        offer->_goSoldOut->SetActive(false);
        platform::Ref<qm::PopupNpc_Store_Btn> ref(offer);
        b->AddListener([ref] {
            if (ref) ref->Click();
        });
        // Added in order from left to right, so the index in this list matches the number in the
        // object's name.
        store->_scrBtn.emplace_back(offer);
    }
    Bind(w, "BtnExit", go->transform(), 0, -420, store, &qm::PopupNpc_Store::Exit);
    popups._scrPopupNpc_Store = store;
}

// Builds both the devil and the doctor, which share one component class and layout. The popup is
// returned instead of stored because each belongs in a different field of the registry.
qm::PopupNpc_Devil* BuildDevil(platform::World& w, platform::Transform* canvas, const char* name) {
    platform::GameObject* go = Popup(w, name, canvas);
    auto* devil = go->AddComponent<qm::PopupNpc_Devil>();
    devil->_relic[0] = Card(w, "Card0", go->transform(), -250, 0);
    devil->_relic[1] = Card(w, "Card1", go->transform(), 250, 0);
    Bind(w, "BtnExit", go->transform(), 0, -420, devil, &qm::PopupNpc_Devil::Exit);
    return devil;
}

void BuildTombRaider(platform::World& w, platform::Transform* canvas, qm::PopupManager& popups) {
    platform::GameObject* go = Popup(w, "PopupNpc_Tomb_Raider", canvas);
    auto* tomb = go->AddComponent<qm::PopupNpc_Tomb_Raider>();
    tomb->_relicReward = Card(w, "Reward", go->transform(), 0, 250);
    // An empty holder for the list; no icon is created here. The popup gets the name of the icon
    // template on the next line.
    tomb->_rectContent = UiFactory::CreateObject(w, "Content", go->transform(), UiRect{{0, -150}, {1400, 300}});
    tomb->_scrBtn = kTombIcon;
    Bind(w, "BtnExit", go->transform(), 0, -420, tomb, &qm::PopupNpc_Tomb_Raider::Exit);
    // A child of the popup, so hiding the popup hides it as well. It starts switched off by
    // itself, because showing the popup again must not bring up the question.
    platform::GameObject* confirm = Popup(w, "Confirm", go->transform());
    tomb->_relicTradeCheck = Card(w, "Trade", confirm->transform(), -250, 50);
    tomb->_relicRewardCheck = Card(w, "Reward", confirm->transform(), 250, 50);
    Bind(w, "BtnYes", confirm->transform(), -200, -350, tomb, &qm::PopupNpc_Tomb_Raider::TradeYes);
    Bind(w, "BtnNo", confirm->transform(), 200, -350, tomb, &qm::PopupNpc_Tomb_Raider::TradeNo);
    confirm->SetActive(false);
    tomb->_goPopup = confirm;
    popups._scrPopupNpc_TombRaider = tomb;
}

void BuildAd(platform::World& w, platform::Transform* canvas, qm::PopupManager& popups) {
    platform::GameObject* go = Popup(w, "PopupNpc_Ad", canvas);
    auto* ad = go->AddComponent<qm::PopupNpc_Ad>();
    ad->_relic = Card(w, "Card", go->transform(), 0, 100);
    Bind(w, "BtnAd", go->transform(), 0, -250, ad, &qm::PopupNpc_Ad::BtnAd);
    Bind(w, "BtnExit", go->transform(), 0, -420, ad, &qm::PopupNpc_Ad::Exit);
    popups._scrPopupNpc_Ad = ad;
    // The hook is a static member, so it applies to the class and not only to the popup built
    // here. The ad manager is looked up at each call and may therefore be created after the
    // popups.
    qm::PopupNpc_Ad::_showAd = [](std::function<void()> reward, std::function<void()> fail, int32_t reason) {
        if (auto* ads = qm::AdManager::_this.get())
            ads->ShowAd(std::move(reward), std::move(fail), static_cast<qm::AdRewardType>(reason));
    };
}

}  // namespace

// Has to run before anything instantiates the tomb raider's icon by its name.
void RegisterNpcPopupTemplates(platform::World& world) { world.RegisterTemplate(kTombIcon, BuildTombIcon); }

void BuildNpcPopups(platform::World& w, qm::PopupManager& popups) {
    platform::GameObject* canvasGo = popups._goPopupCanvas_Npc.get();
    // Without an NPC canvas no popup is built and the registry's popup fields stay as they were.
    if (!canvasGo) return;
    platform::Transform* canvas = canvasGo->transform();
    // All five popups must be built and stored before the loop at the end, which reads them back
    // from the registry to switch them off.
    BuildStore(w, canvas, popups);
    popups._scrPopupNpc_Devil = BuildDevil(w, canvas, "PopupNpc_Devil");
    popups._scrPopupNpc_Doctor = BuildDevil(w, canvas, "PopupNpc_Doctor");
    BuildTombRaider(w, canvas, popups);
    BuildAd(w, canvas, popups);
    // Hidden until an NPC is walked into.
    for (platform::GameObject* go :
         {popups._scrPopupNpc_Store->gameObject(), popups._scrPopupNpc_Devil->gameObject(),
          popups._scrPopupNpc_Doctor->gameObject(), popups._scrPopupNpc_TombRaider->gameObject(),
          popups._scrPopupNpc_Ad->gameObject()})
        go->SetActive(false);
}

}  // namespace content::battle
