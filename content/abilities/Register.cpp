/*
 * Provides the relic icons and cards as templates and assembles the relic side of a battle scene.
 * Three builders fill the same RelicIconButton component with different sets of images and texts,
 * and two entry points register them under fixed names. AddRelicManager first fills the relic
 * lookup's empty lists, then creates the manager with its strike and field relics, and last the
 * offer popup. The popup's cards are instantiated from the card template, so that template must be
 * registered beforehand.
 */
#include "content/abilities/Register.hpp"

#include "content/abilities/RelicStrikeTemplates.hpp"

#include "abilities/PopupRelicAcquire.hpp"
#include "abilities/RelicIconButton.hpp"
#include "abilities/RelicManager.hpp"
#include "content/abilities/RelicFieldTemplates.hpp"
#include "foundation/lookups/RelicDataManager.hpp"
#include "foundation/tables/JsonDataManager.hpp"
#include "foundation/ui/AnimationFunction.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiFactory.hpp"

namespace content::abilities {

namespace {

constexpr const char* kCard = "RelicIconButton";
constexpr const char* kHudIcon = "RelicIcon_Hud";  // UIManager::_relicIcon
constexpr const char* kSmallButton = "RelicIconButton_Small";  // PopupPause::_scrBtn

// The tutorial battle's three offers, three relic numbers each.
const std::vector<std::string> kTutorialRelics = {"101", "103", "106", "104", "148", "117", "107", "111", "151"};

// The full layout: besides picture and frame it fills the name, the description background and two
// info texts. Both info texts are centred on the same point and differ in height, 160 against 60.
platform::GameObject* BuildCard(platform::World& w, platform::Transform* parent) {
    using platform::UiFactory;
    platform::Button* button = UiFactory::CreateButton(w, kCard, parent, {{0, 0}, {300, 420}});
    platform::GameObject* go = button->gameObject();
    auto* card = go->AddComponent<qm::RelicIconButton>();
    card->_imgIconBg = UiFactory::CreateImage(w, "IconBg", go->transform(), {{0, 90}, {160, 160}});
    card->_imgIcon = UiFactory::CreateImage(w, "Icon", go->transform(), {{0, 90}, {140, 140}});
    card->_imgDescBg = UiFactory::CreateImage(w, "DescBg", go->transform(), {{0, -110}, {280, 180}});
    card->_txtName = UiFactory::CreateText(w, "Name", go->transform(), "", {{0, -20}, {280, 40}});
    card->_txtInfo = UiFactory::CreateText(w, "Info", go->transform(), "", {{0, -110}, {260, 160}});
    card->_txtInfo2 = UiFactory::CreateText(w, "Info2", go->transform(), "", {{0, -110}, {260, 60}});
    // The listener keeps a Ref and tests it at each click, so a click that comes when the card is
    // gone does nothing.
    platform::Ref<qm::RelicIconButton> ref(card);
    button->AddListener([ref] {
        if (ref) ref->PointClick();
    });
    return go;
}

// One icon of the HUD's relic strip: the relic's picture on its rank's frame, and its count.
platform::GameObject* BuildHudIcon(platform::World& w, platform::Transform* parent) {
    using platform::UiFactory;
    platform::GameObject* go = UiFactory::CreateObject(w, kHudIcon, parent, {{0, 0}, {64, 64}});
    // This layout is a plain object without a button, and it leaves the description fields unset.
    // Code in RelicIconButton must allow for that.
    auto* icon = go->AddComponent<qm::RelicIconButton>();
    icon->_imgIconBg = UiFactory::CreateImage(w, "IconBg", go->transform(), {{0, 0}, {64, 64}});
    icon->_imgIcon = UiFactory::CreateImage(w, "Icon", go->transform(), {{0, 0}, {56, 56}});
    // The count is shown through `_txtName`, as there is no separate field for it; the small
    // button does the same.
    icon->_txtName = UiFactory::CreateText(w, "Count", go->transform(), "", {{20, -20}, {40, 30}});
    return go;
}

// A small relic icon that takes taps (the pause popup's list): picture, rank frame, count.
platform::GameObject* BuildSmallButton(platform::World& w, platform::Transform* parent) {
    using platform::UiFactory;
    platform::Button* button = UiFactory::CreateButton(w, kSmallButton, parent, {{0, 0}, {100, 100}});
    platform::GameObject* go = button->gameObject();
    auto* icon = go->AddComponent<qm::RelicIconButton>();
    icon->_imgIconBg = UiFactory::CreateImage(w, "IconBg", go->transform(), {{0, 0}, {100, 100}});
    // The frame starts inactive here, unlike on the HUD icon, and shows only once something
    // activates it.
    icon->_imgIconBg->gameObject()->SetActive(false);
    icon->_imgIcon = UiFactory::CreateImage(w, "Icon", go->transform(), {{0, 0}, {86, 86}});
    icon->_txtName = UiFactory::CreateText(w, "Count", go->transform(), "", {{30, -30}, {50, 36}});
    platform::Ref<qm::RelicIconButton> ref(icon);
    button->AddListener([ref] {
        if (ref) ref->PointClick();
    });
    return go;
}

}  // namespace

// Each name is checked on its own, so this can run after Register, or repeatedly, and adds only
// what is absent. It leaves out the strike templates.
void EnsureRelicCardTemplates(platform::World& world) {
    if (!world.HasTemplate(kCard)) world.RegisterTemplate(kCard, BuildCard);
    if (!world.HasTemplate(kHudIcon)) world.RegisterTemplate(kHudIcon, BuildHudIcon);
    if (!world.HasTemplate(kSmallButton)) world.RegisterTemplate(kSmallButton, BuildSmallButton);
}

// Registers without checking first, and adds the strike templates that EnsureRelicCardTemplates
// does not cover.
void Register(platform::World& world) {
    world.RegisterTemplate(kCard, BuildCard);
    world.RegisterTemplate(kHudIcon, BuildHudIcon);
    world.RegisterTemplate(kSmallButton, BuildSmallButton);
    RegisterRelicStrikeTemplates(world);
}

void AddRelicManager(platform::World& w) {
    // While a scene is built its managers wake only at its end: find the lookups by type.
    qm::RelicDataManager* data = qm::RelicDataManager::_this.get();
    // The lookup may still be absent after this search; the tuning step is then skipped and the
    // manager and popup are built all the same.
    if (!data) data = w.FindObjectOfType<qm::RelicDataManager>(true);
    // Lists that already hold assets are kept. A lookup found by type has yet to wake and will
    // find the lists filled; one that is already `_this` needs the Init below. The tutorial list
    // is filled only in the same pass as the assets.
    if (data && data->_listRelicValueAsset.empty()) {
        data->_listRelicValueAsset = RelicValueAssets();
        if (data->_listTutorialRelic.empty()) data->_listTutorialRelic = kTutorialRelics;
        // Awake already ran: build the tutorial offers from the list now.
        if (qm::RelicDataManager::_this.get() == data) data->Init(qm::JsonDataManager::CurrentTables());
    }
    auto* relicManager = w.CreateObject("RelicManager")->AddComponent<qm::RelicManager>();
    // The strike relics go in first; the next call appends the field relics to the same list by
    // reference.
    for (const qm::RelicPref& pref : RelicStrikePrefs()) relicManager->_listRelicPref.push_back(pref);
    AddRelicFieldTemplates(w, relicManager->_listRelicPref);

    platform::Canvas* canvas = platform::UiFactory::CreateCanvas(w, "RelicPopupCanvas");
    platform::GameObject* popup =
        platform::UiFactory::CreateObject(w, "PopupRelicAcquire", canvas->transform(), platform::UiFactory::Stretch());
    auto* offer = popup->AddComponent<qm::PopupRelicAcquire>();
    offer->_animFunc = popup->AddComponent<qm::AnimationFunction>();
    for (int i = 0; i < 3; ++i) {
        platform::GameObject* card = w.Instantiate(kCard, popup->transform());
        // A card that could not be made is skipped, so `_listRelic` may hold fewer than three. The
        // others keep their places, since the position comes from i and not from the list's size.
        if (!card) continue;
        // The cards stand at x = -320, 0 and 320; at 300 wide that leaves a gap of 20 between
        // neighbours.
        card->transform()->SetLocalPosition({static_cast<float>(i - 1) * 320.0f, 0, 0});
        offer->_listRelic.emplace_back(card->GetComponent<qm::RelicIconButton>());
    }
    // The popup starts hidden, so it is known before its first opening.
    qm::PopupRelicAcquire::_this = offer;
    popup->SetActive(false);
}

}  // namespace content::abilities
