#include "content/battle/TutorialContent.hpp"

#include <string>

#include "battle/BattleSeam.hpp"
#include "battle_ui/PopupTutorial.hpp"
#include "battle_ui/TutorialManager.hpp"
#include "enemy_projectiles/Bullet_Action_Collision_Disable.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "lobby/MainScene_World.hpp"
#include "online/services/AnalyticsManager.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiFactory.hpp"
#include "progress/GameDataManager.hpp"

namespace content::battle {

namespace {

using platform::UiFactory;
using platform::UiRect;

constexpr int kTutorialCanvasOrder = 50;  // above the HUD and the popups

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
    platform::Ref<qm::TutorialManager> ref(&t);
    tap->AddListener([ref, skip] {
        if (qm::TutorialManager* m = ref.get()) (m->*skip)();
    });
    popup->_goBgDown = UiFactory::CreateImage(w, "BgDown", box->transform(), UiRect{{0, -380}, {1600, 240}})->gameObject();
    popup->_txtDescDown = UiFactory::CreateText(w, "TxtDesc", popup->_goBgDown->transform(), "", UiRect{{0, 0}, {1500, 200}});
    popup->_goBgUp = UiFactory::CreateImage(w, "BgUp", box->transform(), UiRect{{0, 380}, {1600, 240}})->gameObject();
    popup->_txtDescUp = UiFactory::CreateText(w, "TxtDesc", popup->_goBgUp->transform(), "", UiRect{{0, 0}, {1500, 200}});
    popup->_goAction = UiFactory::CreateImage(w, "Action", box->transform(), UiRect{{0, -250}, {1000, 80}})->gameObject();
    popup->_txtAction = UiFactory::CreateText(w, "TxtAction", popup->_goAction->transform(), "", UiRect{{0, 0}, {950, 70}});
    t._popup_Tutorial = popup;
    canvas->gameObject()->SetActive(false);  // hidden until a step shows
    t._logEvent = [](const std::string& eventName) {
        if (auto* analytics = qm::AnalyticsManager::_this.get()) analytics->LogEvent(eventName);
    };
}

// The lobby's start-up (until the lobby lands): the start-button step for a new player.
class LobbyStartUpStandIn : public platform::Component {
  public:
    void Start() override {
        // Leaving the battle cleared the routine runners.
        if (auto* scheduler = qm::CoroutineManager::_this.get()) scheduler->StartCo();
        const qm::GameDataManager* gdm = qm::GameDataManager::_this.get();
        qm::TutorialManager* t = qm::TutorialManager::_this.get();
        if (!gdm || !t || gdm->IsTutorial(qm::TUTORIAL_TYPE::GameStartBtn)) return;
        qm::battle::Trace(world(), "seam: the lobby start-up queues the start-button tutorial");
        t->StartMainTutorial(qm::TUTORIAL_TYPE::GameStartBtn);
        t->SetFinishAction([w = &world()] { qm::battle::Trace(*w, "seam: the lobby's tutorials are done"); });
    }
};

void BuildLobbyStandIn(platform::World& w, platform::Scene&) {
    platform::Canvas* canvas = UiFactory::CreateCanvas(w, "MainCanvas");
    auto* hub = w.CreateObject("MainScene_World")->AddComponent<qm::MainScene_World>();
    hub->_goModeBtn = UiFactory::CreateButton(w, "BtnMode", canvas->transform(), UiRect{{600, -300}, {240, 100}}, "Mode")
                          ->gameObject();
    hub->_goModeBtn->SetActive(false);
    auto* tutorial = w.CreateObject("TutorialManager")->AddComponent<qm::TutorialManager>();
    BuildLobbyTutorial(w, *tutorial);
    w.CreateObject("LobbyStartUp")->AddComponent<LobbyStartUpStandIn>();
}

}  // namespace

void BuildBattleTutorial(platform::World& w) {
    auto* t = w.FindObjectOfType<qm::TutorialManager>(true);
    if (!t) return;
    BuildCanvas(w, *t, &qm::TutorialManager::BtnSkip);
    platform::Transform* canvas = t->_tutorialCanvaRaycaster->transform();
    t->_goIndicator = Mark(w, "HighLight_Attack", canvas, -600, -300);
    t->_goSp = Mark(w, "HighLight_Skill", canvas, 600, -300);
    t->_goExp = Mark(w, "HighLight_RelicExp", canvas, 0, 420);
    // The flag and the portal marker stand in the room.
    platform::GameObject* flag = w.CreateObject("TutorialFlag");
    auto* col = flag->AddComponent<platform::SphereCollider>();
    col->SetIsTrigger(true);
    col->SetRadius(1.0f);
    flag->AddComponent<qm::Bullet_CollisionAction>();
    flag->SetActive(false);
    t->_goFlag = flag;
    platform::GameObject* portal = w.CreateObject("TutorialPortalMarker");
    portal->SetActive(false);
    t->_goPortal = portal;
}

void BuildLobbyTutorial(platform::World& w, qm::TutorialManager& tutorial) {
    BuildCanvas(w, tutorial, &qm::TutorialManager::BtnSkipMain);
    tutorial._actionOpenModeMenu = [] {
        if (auto* hub = qm::MainScene_World::_this.get()) hub->OpenModeMenu();
    };
    platform::Transform* canvas = tutorial._tutorialCanvaRaycaster->transform();
    const float x[qm::TutorialManager::kLobbyHighlights] = {0, -600, -300, 300, 600, -600, 600, 600};
    const float y[qm::TutorialManager::kLobbyHighlights] = {-380, -450, 0, -450, 0, 200, -300, -150};
    for (int i = 0; i < qm::TutorialManager::kLobbyHighlights; ++i) {
        const std::string name = "HighLight_Main" + std::to_string(i);
        tutorial._goHighLight_Main.emplace_back(Mark(w, name.c_str(), canvas, x[i], y[i]));
    }
}

void RegisterLobbyStandIn(platform::World& world) {
    if (!world.scenes().IsRegistered("MainScene")) world.scenes().Register("MainScene", BuildLobbyStandIn);
}

}  // namespace content::battle
