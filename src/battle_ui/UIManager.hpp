#pragma once
// Seam until the battle interface lands: the HUD calls the enemies make. HP bars are kept in
// a list and reused while inactive.
#include <vector>

#include "battle_ui/CharacterUI.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Image.hpp"

namespace qm {

class UIManager : public platform::Component {
public:
    static inline platform::Ref<UIManager> _this;

    int _iMonsterCount = -1;  // seam bookkeeping: the count last shown
    int _iBossHpBarRefresh = 0;
    bool _bBossHpBar = false;  // shown by the room spawner
    std::vector<platform::Ref<CharacterUI>> _listHpBar;

    void Awake() override { _this = this; }

    CharacterUI* FindUnusedHpBar() {
        for (auto& bar : _listHpBar)
            if (bar && !bar->gameObject()->activeSelf()) return bar.get();
        platform::GameObject* go = world().CreateObject("EnemyHpBar", transform());
        auto* ui = go->AddComponent<CharacterUI>();
        auto* gage = go->AddComponent<GageUI>();
        gage->_imgGage = go->AddComponent<platform::Image>();
        ui->_scrHPGage = gage;
        go->SetActive(false);
        _listHpBar.emplace_back(ui);
        return ui;
    }
    void SetBossHpBar() { ++_iBossHpBarRefresh; }
    void DisableBossHpBar() { _bBossHpBar = false; }
    void SetMonsterCount(int count) { _iMonsterCount = count; }
};

}  // namespace qm
