// The character level-up on the 3D popup canvas: the model's place, name and level, four stats,
// one row per talent (its level, the unlocked and the locked text, an unlock animator), the cost
// in material and gold, the level-cap notice, the level-up button in its two looks and the exit.
#include <fmt/format.h>

#include "content/lobby/LobbyScreens.hpp"
#include "content/lobby/LobbyUi.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_Popup_PC_LevelUp.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Transform.hpp"
#include "platform/ui/Image.hpp"

namespace content::lobby {

namespace {
// As many rows as the longest talent list of a character.
constexpr int kTalentRows = 10;
}  // namespace

void BuildLevelUp(LobbyScene& s) {
    platform::World& w = s.w;
    platform::GameObject* go = Group(w, "Popup_PC_LevelUp", s.popup3D);
    auto* p = go->AddComponent<qm::MainScene_Popup_PC_LevelUp>();
    platform::Transform* root = go->transform();
    UiFactory::CreateImage(w, "Frame", root, UiRect{{0, 0}, {1600, 960}});
    p->_transChar = UiFactory::CreateObject(w, "Char", root, UiRect{{-520, 60}, {400, 520}});
    p->_txtName = Label(w, "TxtName", root, -520, 380);
    p->_txtLv = Label(w, "TxtLv", root, -520, 320);
    const char* stats[4] = {"TxtHP", "TxtDodge", "TxtAttack", "TxtCritical"};
    for (int i = 0; i < 4; ++i) p->_txtStatValues[i] = Label(w, stats[i], root, -640.0f + 240 * (i % 2), -260.0f - 60 * (i / 2));

    platform::GameObject* talents = UiFactory::CreateObject(w, "Talents", root, UiRect{{300, 120}, {800, 600}});
    for (int i = 0; i < kTalentRows; ++i) {
        platform::GameObject* row = UiFactory::CreateObject(w, fmt::format("Talent_{}", i), talents->transform(),
                                                            UiRect{{0, 270.0f - 60 * i}, {800, 56}});
        auto* anim = row->AddComponent<platform::Animator>();
        anim->SetController("Animation/MainScene_StatUnlock");
        p->_animStatUnlock.emplace_back(anim);
        p->_txtStatLv.emplace_back(Label(w, "TxtLv", row->transform(), -320, 0));
        platform::GameObject* lock = UiFactory::CreateObject(w, "Lock", row->transform(), UiFactory::Stretch());
        p->_arrTelant_Lock.emplace_back(Label(w, "Text", lock->transform(), 80, 0));
        platform::GameObject* unlock = UiFactory::CreateObject(w, "Unlock", row->transform(), UiFactory::Stretch());
        p->_arrTelant_Unlock.emplace_back(Label(w, "Text", unlock->transform(), 80, 0));
        unlock->SetActive(false);
    }

    p->_imgMatIcon = UiFactory::CreateImage(w, "ImgMatIcon", root, UiRect{{160, -260}, {80, 80}});
    p->_txtMaterialCount = Label(w, "TxtMaterialCount", root, 300, -260);
    // Both looks of the level-up button carry the cost and answer a tap: the refused one toasts why.
    p->_goBtnOk = Bind(w, "BtnUpgrade", root, 400, -380, p, &qm::MainScene_Popup_PC_LevelUp::BtnUgrade)->gameObject();
    p->_goBtnNo = Bind(w, "BtnUpgradeOff", root, 400, -380, p, &qm::MainScene_Popup_PC_LevelUp::BtnUgrade)->gameObject();
    p->_txtUpgradeCost[0] = Label(w, "TxtCost", p->_goBtnOk->transform(), 0, -60);
    p->_txtUpgradeCost[1] = Label(w, "TxtCost", p->_goBtnNo->transform(), 0, -60);
    platform::GameObject* limit = UiFactory::CreateObject(w, "LvUpLimit", root, UiRect{{400, -300}, {600, 50}});
    p->_goLvUpLimit = limit;
    p->_txtLvUpLimit = Label(w, "TxtLvUpLimit", limit->transform(), 0, 0);
    limit->SetActive(false);
    Bind(w, "BtnExit", root, 740, 420, p, &qm::MainScene_Popup_PC_LevelUp::BtnExit);

    s.popups->_scrPopup_PC_LevelUp = p;
    s.popups->JoinPopup(go);
}

}  // namespace content::lobby
