#pragma once
// The lobby scene "MainScene" is built by one builder per screen, in the order of kLobbyScreens.
// A screen that joins the lobby adds its file beside these, declares its builder here and appends
// it to the list (after the frame's own, which make the canvases, the hub and the registry).
namespace platform {
class World;
class Transform;
}  // namespace platform
namespace qm {
class MainScene_World;
class MainScene_PopupManager;
class MainSceneManager;
class TutorialManager;
}  // namespace qm

namespace content::lobby {

// What every screen builder gets: the lobby's canvases and its hubs, all built by the frame.
struct LobbyScene {
    platform::World& w;
    platform::Transform* mainCanvas = nullptr;   // top bar, tabs and the middle area
    platform::Transform* popupCanvas = nullptr;  // the registry's popups, above the main canvas
    platform::Transform* popup3D = nullptr;      // the 3D popup canvas
    platform::Transform* safeAreaMid = nullptr;  // the safe-area middle panel
    qm::MainScene_World* main = nullptr;
    qm::MainScene_PopupManager* popups = nullptr;
    qm::MainSceneManager* manager = nullptr;
    qm::TutorialManager* tutorial = nullptr;
};

using ScreenBuilder = void (*)(LobbyScene&);

void BuildLobbyFrame(LobbyScene& s);       // LobbyFrame.cpp: canvases, hub, registry, manager
void BuildMainWorld(LobbyScene& s);        // MainWorld.cpp: top bar, tabs, carousel, badges
void BuildPopupLayers(LobbyScene& s);      // PopupLayers.cpp: layers, toast, message popups
void BuildNotices(LobbyScene& s);          // Notices.cpp: notices and the terms page
void BuildLobbyTutorial(LobbyScene& s);    // LobbyTutorial.cpp: the tutorial canvas and highlights
void BuildCharacterModels(LobbyScene& s);  // CharacterModels.cpp: the lobby character models
void BuildOptions(LobbyScene& s);          // Options.cpp: options, language and coupon
void BuildMail(LobbyScene& s);             // Mail.cpp: the mailbox and the mail detail
void BuildTimeReward(LobbyScene& s);       // TimeReward.cpp: the idle time reward
void BuildLogBook(LobbyScene& s);          // LogBook.cpp: the monster log book
void BuildSeasonPass(LobbyScene& s);       // SeasonPass.cpp: the season pass
void BuildAchievements(LobbyScene& s);     // Achievements.cpp: the achievements popup
void BuildEquipmentScreens(LobbyScene& s); // InventoryTab.cpp: equipment tab, forge, item popups, characters
void BuildShopTab(LobbyScene& s);          // ShopTab.cpp: the shop tab, its boxes and results
void BuildShopEnergy(LobbyScene& s);       // ShopEnergy.cpp: the energy shop and its button
void BuildPackageShop(LobbyScene& s);      // PackageShop.cpp: the package shop and its button
void BuildModeMenu(LobbyScene& s);         // ModeMenu.cpp: the mode menu, challenge entries, unlock notice
void BuildTalents(LobbyScene& s);          // Talents.cpp: the talent tab
void BuildInvite(LobbyScene& s);           // Invite.cpp: invitations, the code entry and their button
void BuildLevelUp(LobbyScene& s);          // LevelUp.cpp: the character level-up popup
void BuildBadges(LobbyScene& s);           // Badges.cpp: the badge rules of 0, 3, 5, 7 and 9

inline constexpr ScreenBuilder kLobbyScreens[] = {
    BuildLobbyFrame,
    BuildMainWorld,
    BuildPopupLayers,
    BuildNotices,
    BuildLobbyTutorial,
    BuildCharacterModels,
    BuildOptions,
    BuildMail,
    BuildTimeReward,
    BuildLogBook,
    BuildSeasonPass,
    BuildAchievements,
    BuildEquipmentScreens,
    BuildShopTab,
    BuildShopEnergy,
    BuildPackageShop,
    BuildModeMenu,
    BuildTalents,
    BuildInvite,
    BuildLevelUp,
    BuildBadges,
};

// The lobby tutorials' canvas and highlights, wired into a TutorialManager.
void BuildLobbyTutorialCanvas(platform::World& w, qm::TutorialManager& tutorial);
// Object templates of the lobby (the carousel tiles).
void RegisterLobbyTemplates(platform::World& w);

}  // namespace content::lobby
