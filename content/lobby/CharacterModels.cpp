// The lobby character models: one per character row, each with its weapon models (index = weapon
// group - 100, 0 the bare weapon), its animation controller and its change and upgrade effects.
#include <fmt/format.h>

#include "content/lobby/LobbyScreens.hpp"
#include "equipment_shop/Player_Inven.hpp"
#include "foundation/tables/JsonDataManager.hpp"
#include "foundation/tables/JsonData_Total.hpp"
#include "lobby/MainScene_World.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/World.hpp"

namespace content::lobby {

namespace {
constexpr int kWeaponModels = 7;  // bare weapon and groups 101 to 106
}

// Creates every model up front, inactive, and appends it to the main screen's list in the order of
// the character table. The main screen must exist already, and the list is not cleared first.
void BuildCharacterModels(LobbyScene& s) {
    platform::World& w = s.w;
    platform::GameObject* root = w.CreateObject("InvenChars");
    std::vector<std::string> numbers;
    if (auto tables = qm::JsonDataManager::CurrentTables())
        for (const auto& row : tables->listCharacterData) numbers.push_back(row.No);
    // Without loaded tables, or with an empty character table, one model numbered 10001 is still
    // made, so the list gets at least one entry.
    if (numbers.empty()) numbers.push_back("10001");
    for (const std::string& no : numbers) {
        platform::GameObject* go = w.CreateObject("Player_Inven_" + no, root->transform());
        auto* model = go->AddComponent<qm::Player_Inven>();
        model->_strNo = no;
        auto* anim = go->AddComponent<platform::Animator>();
        anim->SetController("Animation/Player_Inven");
        model->_anim = anim;
        for (int i = 0; i < kWeaponModels; ++i) {
            // The loop index is the weapon's place in the array: Weapon_0 is the bare weapon and
            // Weapon_3 belongs to group 103. All start hidden.
            platform::GameObject* weapon = w.CreateObject(fmt::format("Weapon_{}", i), go->transform());
            weapon->SetActive(false);
            model->_arrWeapon.emplace_back(weapon);
        }
        model->_goChangeEffect = w.CreateObject("ChangeEffect", go->transform());
        model->_goUpgradeEffect = w.CreateObject("UpgradeEffect", go->transform());
        // The effects are switched off on their own, so activating the model later does not show
        // them.
        model->_goChangeEffect->SetActive(false);
        model->_goUpgradeEffect->SetActive(false);
        go->SetActive(false);
        s.main->_arrInvenChars.emplace_back(model);
    }
}

}  // namespace content::lobby
