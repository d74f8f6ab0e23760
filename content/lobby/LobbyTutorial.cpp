// The lobby tutorials' canvas: the text box (a tap anywhere advances it) and the eight lobby
// highlights, wired into the scene's TutorialManager.
#include <string>

#include "battle_ui/PopupTutorial.hpp"
#include "battle_ui/TutorialManager.hpp"
#include "content/lobby/LobbyScreens.hpp"
#include "content/lobby/LobbyUi.hpp"
#include "lobby/MainScene_World.hpp"
#include "online/services/AnalyticsManager.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"

namespace content::lobby {

namespace {
constexpr int kTutorialCanvasOrder = 50;  // above the popups
}

void BuildLobbyTutorial(LobbyScene& s) {
    s.tutorial = s.w.CreateObject("TutorialManager")->AddComponent<qm::TutorialManager>();
    BuildLobbyTutorialCanvas(s.w, *s.tutorial);
}

void BuildLobbyTutorialCanvas(platform::World& w, qm::TutorialManager& tutorial) {
    qm::TutorialManager* t = &tutorial;
    platform::Canvas* canvas = UiFactory::CreateCanvas(w, "TutorialCanvas");
    canvas->sortingOrder = kTutorialCanvasOrder;
    // The steps switch the canvas's own raycaster, so touches pass an action prompt.
    t->_tutorialCanvaRaycaster = canvas->gameObject()->GetComponent<platform::GraphicRaycaster>();
    platform::GameObject* box = UiFactory::CreateObject(w, "PopupTutorial", canvas->transform(), UiFactory::Stretch());
    auto* popup = box->AddComponent<qm::PopupTutorial>();
    platform::Ref<qm::TutorialManager> ref(t);
    UiFactory::CreateButton(w, "BtnSkip", box->transform(), UiFactory::Stretch(), "")->AddListener([ref] {
        if (qm::TutorialManager* m = ref.get()) m->BtnSkipMain();
    });
    popup->_goBgDown = UiFactory::CreateImage(w, "BgDown", box->transform(), UiRect{{0, -380}, {1600, 240}})->gameObject();
    popup->_txtDescDown = UiFactory::CreateText(w, "TxtDesc", popup->_goBgDown->transform(), "", UiRect{{0, 0}, {1500, 200}});
    popup->_goBgUp = UiFactory::CreateImage(w, "BgUp", box->transform(), UiRect{{0, 380}, {1600, 240}})->gameObject();
    popup->_txtDescUp = UiFactory::CreateText(w, "TxtDesc", popup->_goBgUp->transform(), "", UiRect{{0, 0}, {1500, 200}});
    popup->_goAction = UiFactory::CreateImage(w, "Action", box->transform(), UiRect{{0, -250}, {1000, 80}})->gameObject();
    popup->_txtAction = UiFactory::CreateText(w, "TxtAction", popup->_goAction->transform(), "", UiRect{{0, 0}, {950, 70}});
    t->_popup_Tutorial = popup;
    canvas->gameObject()->SetActive(false);  // hidden until a step shows
    t->_logEvent = [](const std::string& eventName) {
        if (auto* analytics = qm::AnalyticsManager::_this.get()) analytics->LogEvent(eventName);
    };
    t->_actionOpenModeMenu = [] {
        if (auto* hub = qm::MainScene_World::_this.get()) hub->OpenModeMenu();
    };
    // The highlights sit over what each step points at (0 the start button, 3 the talent tab,
    // 6 the mode button).
    const float x[qm::TutorialManager::kLobbyHighlights] = {0, -600, -300, 380, 600, -600, 600, 600};
    const float y[qm::TutorialManager::kLobbyHighlights] = {-300, -450, 0, -480, 0, 200, -300, -150};
    for (int i = 0; i < qm::TutorialManager::kLobbyHighlights; ++i) {
        const std::string name = "HighLight_Main" + std::to_string(i);
        platform::GameObject* mark =
            UiFactory::CreateImage(w, name, canvas->transform(), UiRect{{x[i], y[i]}, {200, 200}})->gameObject();
        mark->SetActive(false);
        t->_goHighLight_Main.emplace_back(mark);
    }
}

}  // namespace content::lobby
