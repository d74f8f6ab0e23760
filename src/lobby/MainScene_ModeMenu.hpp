#pragma once
// MainScene_ModeMenu: the small menu of the world screen's mode button. It lists the normal
// chapters and shows a challenge's button only while that challenge is unlocked for the account
// and one of the server's configuration rows schedules it now. It stays shown behind a
// challenge popup and hides when the middle area changes.
#include <array>
#include <cstdint>

#include "foundation/tables/RewardRows.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/DateTime.hpp"
#include "platform/core/GameObject.hpp"
#include "progress/SaveDataType.hpp"

namespace qm {

class MainScene_ModeMenu : public platform::Component {
  public:
    enum Btn : int32_t { NORMAL = 0, DAILY_DUNGEON = 1, TIME_ATTACK = 2 };
    std::array<platform::Ref<platform::GameObject>, 3> _goModeBtn;

    void OnEnable() override;
    void OnDisable() override;

    void SetData();
    // 0 closes the menu, 1 the daily dungeons, 2 the time attack.
    void BtnSelectedMode(int32_t iMode);
    void BtnExit();
    void DisableObj();

    // The challenge is open: its unlock tutorial done and a row of the type in force at `now`.
    static bool IsOpen(TUTORIAL_TYPE eUnlock, ConfigDataType eRow, const platform::DateTime& now);
};

}  // namespace qm
