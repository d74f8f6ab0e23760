#include "equipment_shop/EquipLobbyLinks.hpp"

#include <fmt/format.h>

#include "battle_ui/TutorialManager.hpp"

namespace qm::lobbylinks {

void Note(const std::string& line) {
    if (_observer) _observer(line);
}

void OpenEquipInfo(Inventory_Slot*, bool bEquiped) { Note(fmt::format("open equip info {}", bEquiped)); }
void OpenMaterialInfo(Inventory_Slot*) { Note("open material info"); }
void OpenEquipDismantle(const EquipPtr& item, const MatPtr& mat, int32_t coin, std::function<void()>) {
    Note(fmt::format("open dismantle {} {}x{} gold {}", item ? item->_strNo : "", mat ? mat->_strNo : "",
                     mat ? mat->_iCount : 0, coin));
}
void OpenInvenMat() { Note("open materials"); }
void DisablePopup() { Note("dim off"); }
void DisableSafeAreaMid() { Note("safe area off"); }
void OpenYesNo(const std::string& title, const std::string& text, std::function<void()>, std::function<void()>,
               const std::string&, const std::string&) {
    Note(fmt::format("yes/no {} {}", title, text));
}
void OpenPCLvUp(const std::string& charNo, std::function<void()>) { Note("open level-up " + charNo); }
void Toast(const std::string& text) { Note("toast " + text); }

Player_Inven* SetInvenChar_Return(const std::string& charNo, platform::Transform*, int32_t anim, int32_t weapon) {
    Note(fmt::format("model {} anim {} weapon {}", charNo, anim, weapon));
    return nullptr;
}
void ModelEffects(Player_Inven*, bool change, bool upgrade) { Note(fmt::format("model effects {} {}", change, upgrade)); }
void ShowModel(Player_Inven*, bool on) { Note(fmt::format("model shown {}", on)); }
void DisableTop() { Note("top off"); }
void EnableTop() { Note("top on"); }
void ShowBottom2(bool on) { Note(fmt::format("bottom {}", on)); }
void OpenMid_PCSelect() { Note("open character select"); }
void SetUnderBarAnim(int32_t tab) { Note(fmt::format("tab {}", tab)); }
void SetTouchTop(bool on) { Note(fmt::format("top touch {}", on)); }
void SetTopGold() { Note("top gold"); }
void SetTopCash() { Note("top cash"); }
float CanvasWidth() { return 1080; }
void NewCheckIndividual(int32_t dot) { Note(fmt::format("red dot {}", dot)); }
void StartMainTutorial(int32_t type) {
    if (auto* t = TutorialManager::_this.get()) t->StartMainTutorial(static_cast<TUTORIAL_TYPE>(type));
    Note(fmt::format("tutorial {}", type));
}

}  // namespace qm::lobbylinks
