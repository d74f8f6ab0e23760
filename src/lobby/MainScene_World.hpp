#pragma once
// Seam until the lobby's main screen lands: the one call of the lobby tutorials into the hub.
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/SaveDataType.hpp"

namespace qm {

class MainScene_World : public platform::Component {
  public:
    static inline platform::Ref<MainScene_World> _this;
    platform::Ref<platform::GameObject> _goModeBtn;

    void Awake() override { _this = this; }
    void OnDestroy() override {
        if (_this.get() == this) _this.reset();
    }
    // The mode button shows once the time-attack unlock step is done.
    void OpenModeMenu() {
        const GameDataManager* gdm = GameDataManager::_this.get();
        if (auto* go = _goModeBtn.get()) go->SetActive(gdm && gdm->IsTutorial(TUTORIAL_TYPE::TimeAttack_Unlock));
    }
};

}  // namespace qm
