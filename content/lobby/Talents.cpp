// The talent tab in the lobby's middle area: one row per talent (level, effect, name, an
// information panel with the description, a click effect, and its info and minus buttons), the
// points left, the random allocation and reset buttons in their two forms, and the reset effect.
// The talent badge on the tab bar lights while points can be spent.
#include <fmt/format.h>

#include "content/lobby/LobbyScreens.hpp"
#include "content/lobby/LobbyUi.hpp"
#include "foundation/lookups/PlayerDataManager.hpp"
#include "foundation/tables/JsonData_Total.hpp"
#include "lobby/MainScene_PC_CommonStat.hpp"
#include "lobby/MainScene_World.hpp"
#include "platform/core/Transform.hpp"
#include "platform/ui/Image.hpp"
#include "progress/GameDataManager.hpp"

namespace content::lobby {

namespace {

using qm::MainScene_PC_CommonStat;

platform::GameObject* Hidden(platform::World& w, const std::string& name, platform::Transform* parent,
                             UiRect rect) {
    platform::GameObject* go = UiFactory::CreateImage(w, name, parent, rect)->gameObject();
    go->SetActive(false);
    return go;
}

// The inactive form of a button: a look that takes no action.
platform::GameObject* OffForm(platform::World& w, const char* name, platform::Transform* parent, float x,
                              float y) {
    platform::GameObject* go =
        UiFactory::CreateImage(w, name, parent, UiRect{{x, y}, {240, 100}})->gameObject();
    go->SetActive(false);
    return go;
}

size_t TalentCount() {
    if (const qm::PlayerDataManager* pdm = qm::PlayerDataManager::_this.get())
        return pdm->GetPlayerCommonStatList().size();
    const qm::GameDataManager* gdm = qm::GameDataManager::_this.get();
    return gdm && gdm->Tables() ? gdm->Tables()->listCharacterTalentData.size() : 0;
}

}  // namespace

void BuildTalents(LobbyScene& s) {
    platform::World& w = s.w;
    qm::MainScene_World* main = s.main;
    platform::GameObject* screen = main->_goTalent.get();
    if (!screen) return;
    auto* stat = screen->AddComponent<MainScene_PC_CommonStat>();
    platform::Transform* root = screen->transform();

    // Two columns of rows; a row is 500 wide, its info panel opens beside it.
    const size_t count = TalentCount();
    for (size_t i = 0; i < count; ++i) {
        const float x = i < (count + 1) / 2 ? -650.0f : -100.0f;
        const float y = 300.0f - 150.0f * static_cast<float>(i % ((count + 1) / 2));
        platform::GameObject* row =
            UiFactory::CreateObject(w, fmt::format("Stat{}", i), root, UiRect{{x, y}, {500, 130}});
        platform::Transform* r = row->transform();
        stat->_txtStatName.emplace_back(Label(w, "TxtName", r, -120, 30));
        stat->_txtCurrentStatLv.emplace_back(Label(w, "TxtLv", r, -120, -30));
        stat->_txtCurrentStat.emplace_back(Label(w, "TxtStat", r, 60, -30));
        stat->_goClickEffects.emplace_back(Hidden(w, "ClickEffect", r, UiRect{{0, 0}, {500, 130}}));
        const int32_t n = static_cast<int32_t>(i);
        Bind(w, "BtnPlusStat", r, 200, 30, stat, &MainScene_PC_CommonStat::BtnPlusStat, n);
        Bind(w, "BtnMinusStat", r, 200, -30, stat, &MainScene_PC_CommonStat::BtnMinusStat, n);
        platform::GameObject* info = Hidden(w, "Info", r, UiRect{{0, -110}, {500, 100}});
        stat->_txtStatDesc.emplace_back(Label(w, "TxtDesc", info->transform(), 0, 20));
        stat->_txtStatValue.emplace_back(Label(w, "TxtValue", info->transform(), 0, -20));
        stat->_goInfos.emplace_back(info);
    }

    stat->_goInfo = UiFactory::CreateObject(w, "Info", root, UiRect{{600, 300}, {500, 150}});
    stat->_txtPoint = Label(w, "TxtPoint", stat->_goInfo->transform(), 0, 0);
    stat->_goResetEffect = Hidden(w, "ResetEffect", root, UiFactory::Stretch());
    // The random button sits under the talent tutorial's highlight.
    stat->_goBtnRandomStat[0] =
        Bind(w, "BtnRandomStat", root, 600, 0, stat, &MainScene_PC_CommonStat::BtnRandomStat)->gameObject();
    stat->_goBtnRandomStat[1] = OffForm(w, "BtnRandomStatOff", root, 600, 0);
    stat->_goBtnReset[0] =
        Bind(w, "BtnResetStat", root, 600, -150, stat, &MainScene_PC_CommonStat::BtnResetStat)->gameObject();
    stat->_goBtnReset[1] = OffForm(w, "BtnResetStatOff", root, 600, -150);

    platform::Ref<MainScene_PC_CommonStat> ref(stat);
    main->_screens.talentSetData = [ref] {
        if (auto* t = ref.get()) t->SetData();
    };
}

}  // namespace content::lobby
