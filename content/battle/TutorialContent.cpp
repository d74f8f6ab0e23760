/*
 * Creates the battle tutorial's objects in code and stores references to them in the scene's
 * TutorialManager. BuildCanvas makes the canvas with its text box, panels and tap button, and
 * hands the manager its raycaster, its popup and a logging callback. BuildBattleTutorial then
 * hangs the highlight marks on that canvas, which it reaches through the stored raycaster, so the
 * canvas has to be built first. The flag and the portal marker are world objects outside the
 * canvas. The canvas, the marks, the flag and the portal marker are all left inactive.
 */
#include "content/battle/TutorialContent.hpp"

#include <string>

#include "battle/BattleSeam.hpp"
#include "battle_ui/PopupTutorial.hpp"
#include "battle_ui/TutorialManager.hpp"
#include "enemy_projectiles/Bullet_Action_Collision_Disable.hpp"
#include "online/services/AnalyticsManager.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiFactory.hpp"

namespace content::battle {

namespace {

using platform::UiFactory;
using platform::UiRect;

constexpr int kTutorialCanvasOrder = 50;  // above the HUD and the popups

// x and y are the offset within the parent. The object comes back switched off, so a highlight
// stays unseen until something activates it.
platform::GameObject* Mark(platform::World& w, const char* name, platform::Transform* parent, float x, float y) {
    platform::GameObject* go = UiFactory::CreateImage(w, name, parent, UiRect{{x, y}, {200, 200}})->gameObject();
    go->SetActive(false);
    return go;
}

// The canvas, its raycaster and the text box; a tap anywhere on the box advances it.
void BuildCanvas(platform::World& w, qm::TutorialManager& t, void (qm::TutorialManager::*skip)()) {
    platform::Canvas* canvas = UiFactory::CreateCanvas(w, "TutorialCanvas");
    canvas->sortingOrder = kTutorialCanvasOrder;
    // The canvas comes with its raycaster: the steps switch that one, so touches pass an action prompt.
    t._tutorialCanvaRaycaster = canvas->gameObject()->GetComponent<platform::GraphicRaycaster>();
    platform::GameObject* box = UiFactory::CreateObject(w, "PopupTutorial", canvas->transform(), UiFactory::Stretch());
    auto* popup = box->AddComponent<qm::PopupTutorial>();
    platform::Button* tap = UiFactory::CreateButton(w, "BtnSkip", box->transform(), UiFactory::Stretch(), "");
    // The listener can outlive the manager, so it holds a Ref and resolves it at each tap; once
    // the manager is gone the tap does nothing.
    platform::Ref<qm::TutorialManager> ref(&t);
    tap->AddListener([ref, skip] {
        if (qm::TutorialManager* m = ref.get()) (m->*skip)();
    });
    // The lower and upper panels mirror each other at y -380 and 380. Each text is 100 units
    // narrower and 40 lower than its panel, which leaves a margin on every side.
    popup->_goBgDown = UiFactory::CreateImage(w, "BgDown", box->transform(), UiRect{{0, -380}, {1600, 240}})->gameObject();
    popup->_txtDescDown = UiFactory::CreateText(w, "TxtDesc", popup->_goBgDown->transform(), "", UiRect{{0, 0}, {1500, 200}});
    popup->_goBgUp = UiFactory::CreateImage(w, "BgUp", box->transform(), UiRect{{0, 380}, {1600, 240}})->gameObject();
    popup->_txtDescUp = UiFactory::CreateText(w, "TxtDesc", popup->_goBgUp->transform(), "", UiRect{{0, 0}, {1500, 200}});
    popup->_goAction = UiFactory::CreateImage(w, "Action", box->transform(), UiRect{{0, -250}, {1000, 80}})->gameObject();
    popup->_txtAction = UiFactory::CreateText(w, "TxtAction", popup->_goAction->transform(), "", UiRect{{0, 0}, {950, 70}});
    t._popup_Tutorial = popup;
    canvas->gameObject()->SetActive(false);  // hidden until a step shows
    // The analytics manager is looked up at each event instead of being captured, so an event
    // logged while none exists is simply dropped.
    t._logEvent = [](const std::string& eventName) {
        if (auto* analytics = qm::AnalyticsManager::_this.get()) analytics->LogEvent(eventName);
    };
}

}  // namespace

// Needs the TutorialManager to be in the scene already; without one it returns and builds nothing.
void BuildBattleTutorial(platform::World& w) {
    auto* t = w.FindObjectOfType<qm::TutorialManager>(true);
    if (!t) return;
    BuildCanvas(w, *t, &qm::TutorialManager::BtnSkip);
    platform::Transform* canvas = t->_tutorialCanvaRaycaster->transform();
    // As children of the canvas these marks show only while both the mark and the canvas are
    // active.
    t->_goIndicator = Mark(w, "HighLight_Attack", canvas, -600, -300);
    t->_goSp = Mark(w, "HighLight_Skill", canvas, 600, -300);
    t->_goExp = Mark(w, "HighLight_RelicExp", canvas, 0, 420);
    // The flag and the portal marker stand in the room.
    platform::GameObject* flag = w.CreateObject("TutorialFlag");
    auto* col = flag->AddComponent<platform::SphereCollider>();
    // A trigger reports that something entered the flag's radius without blocking its way.
    col->SetIsTrigger(true);
    col->SetRadius(1.0f);
    flag->AddComponent<qm::Bullet_CollisionAction>();
    flag->SetActive(false);
    t->_goFlag = flag;
    platform::GameObject* portal = w.CreateObject("TutorialPortalMarker");
    portal->SetActive(false);
    t->_goPortal = portal;
}

}  // namespace content::battle
