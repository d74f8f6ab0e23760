#pragma once
// What the equipment screens and the character screen ask of the lobby frame (its registry of
// popups, the main screen's bars, the lobby models, the toast). Every call is a no-op when the
// frame is not there, and each is noted to the observer a test or the player installs.
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/core/GameState.hpp"
#include "progress/InGameData.hpp"

namespace platform {
class Transform;
}

namespace qm {

class Inventory_Slot;
class Player_Inven;

namespace lobbylinks {

// "what detail" lines, in call order.
inline std::function<void(const std::string&)> _observer;
inline const bool _resetWithWorld = GameState::AddReset(+[] { _observer = nullptr; });
void Note(const std::string& line);

// Registry
void OpenEquipInfo(Inventory_Slot* slot, bool bEquiped);
void OpenMaterialInfo(Inventory_Slot* slot);
void OpenEquipDismantle(const EquipPtr& item, const MatPtr& mat, int32_t coin, std::function<void()> actionYes);
void OpenInvenMat();
void DisablePopup();
void DisableSafeAreaMid();
void OpenYesNo(const std::string& title, const std::string& text, std::function<void()> yes, std::function<void()> no,
               const std::string& yesText, const std::string& noText);
void OpenPCLvUp(const std::string& charNo, std::function<void()> closeAction);
void Toast(const std::string& text);

// Main screen
Player_Inven* SetInvenChar_Return(const std::string& charNo, platform::Transform* parent, int32_t anim, int32_t weapon);
void ModelEffects(Player_Inven* model, bool change, bool upgrade);
void ShowModel(Player_Inven* model, bool on);
void DisableTop();
void EnableTop();
void ShowBottom2(bool on);
void OpenMid_PCSelect();
// Back from the character screen: the tab's middle area shown again.
void ShowInventoryMid();
void SetUnderBarAnim(int32_t tab);
void SetTouchTop(bool on);
void SetTopGold();
void SetTopCash();
float CanvasWidth();
void NewCheckIndividual(int32_t dot);
void StartMainTutorial(int32_t type);

}  // namespace lobbylinks
}  // namespace qm
