// The lobby's frame: its canvases, the hub, the popup registry and the scene's manager.
#include "content/battle/GameScene.hpp"
#include "content/lobby/LobbyScreens.hpp"
#include "content/title/TitleScreens.hpp"
#include "content/lobby/LobbyUi.hpp"
#include "lobby/MainSceneManager.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_World.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "progress/GameDataManager.hpp"

namespace content::lobby {

namespace {
constexpr int kPopupCanvasOrder = 10;
// Under the registry's popups: the toasts and messages a 3D popup asks for show over it.
constexpr int kPopup3DCanvasOrder = 5;
}  // namespace

void BuildLobbyFrame(LobbyScene& s) {
    platform::World& w = s.w;
    // A developer walk into the lobby has signed in nowhere: the walk's local account answers it.
    if (!qm::GameDataManager::_this && !content::title::SignInTitle()) content::battle::EnsureDevelopmentAccount(w);
    platform::Canvas* main = UiFactory::CreateCanvas(w, "MainCanvas");
    s.mainCanvas = main->transform();
    platform::Canvas* popup = UiFactory::CreateCanvas(w, "PopupCanvas");
    popup->sortingOrder = kPopupCanvasOrder;
    s.popupCanvas = popup->transform();
    platform::Canvas* popup3D = UiFactory::CreateCanvas(w, "PopupCanvas3D");
    popup3D->sortingOrder = kPopup3DCanvasOrder;
    s.popup3D = popup3D->transform();

    s.main = w.CreateObject("MainScene_World")->AddComponent<qm::MainScene_World>();
    s.main->_rectCanvas = main->gameObject()->GetComponent<platform::RectTransform>();
    s.popups = w.CreateObject("MainScene_PopupManager")->AddComponent<qm::MainScene_PopupManager>();
    s.popups->_transPopupRoot = popup->gameObject();
    s.popups->_goCanvasPopup3D = popup3D->gameObject();
    s.manager = w.CreateObject("MainSceneManager")->AddComponent<qm::MainSceneManager>();
}

}  // namespace content::lobby
