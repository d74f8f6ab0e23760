#pragma once
// TutorialManager: the short text steps that guide a new player, in whichever scene it is
// placed. In battle, the tutorial battle's chain (move, attack, relic, relic choice, skill,
// skill prompt, portal), each step started by a condition of the game, and the single steps
// of the first meeting with each NPC; in the lobby, a queue of screen steps shown one at a
// time. Every finished step is saved as done (uploading the progress part) so it never
// shows again.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/tables/RewardRows.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Routine.hpp"
#include "platform/ui/Canvas.hpp"
#include "progress/SaveDataType.hpp"

namespace qm {

class PopupTutorial;

class TutorialManager : public platform::Component {
  public:
    static inline platform::Ref<TutorialManager> _this;
    static constexpr int32_t kLobbyHighlights = 8;

    platform::Ref<platform::GameObject> _goFlag;  // carries a contact relay
    platform::Ref<platform::GameObject> _goIndicator, _goSp, _goExp;
    platform::Ref<platform::GameObject> _goPortal;
    std::vector<platform::Ref<platform::GameObject>> _goHighLight_Main;
    // Its object is the tutorial canvas; while it is on, touches stop at the canvas.
    platform::Ref<platform::GraphicRaycaster> _tutorialCanvaRaycaster;
    platform::Ref<PopupTutorial> _popup_Tutorial;
    std::vector<TutorialData> _listData;

    TUTORIAL_TYPE _eTutorialType = static_cast<TUTORIAL_TYPE>(0);  // the current battle step
    std::vector<TUTORIAL_TYPE> _listTutorialType;                    // the lobby queue
    bool _bPossialbeClick = false;
    bool _bPlay = false;
    int32_t _iDescCount = 0;
    std::function<void()> _actionFinish;
    // The lobby's mode button, shown once the time-attack unlock step is done; installed by the
    // lobby (MainScene_World::OpenModeMenu).
    std::function<void()> _actionOpenModeMenu;
    // The analytics event without parameter ("tutorial_begin", "tutorial_complete"); installed
    // by the layer that owns the analytics service; none set: nothing is sent.
    std::function<void(const std::string&)> _logEvent;

    void Awake() override;
    void OnDestroy() override;

    void SetPopupTutorial(bool bObjActive, bool bEnableRaycaster, int32_t iType, int32_t iPos,
                          const std::string& strDesc);
    void StartBattleTutorial(TUTORIAL_TYPE eType, int32_t iPos);
    void StartBattleTutorial(int32_t eType, int32_t iPos) { StartBattleTutorial(static_cast<TUTORIAL_TYPE>(eType), iPos); }
    void BtnSkip();
    void FinishBattleTutorial(TUTORIAL_TYPE eType);
    void FinishBattleTutorial(int32_t eType) { FinishBattleTutorial(static_cast<TUTORIAL_TYPE>(eType)); }
    void FinishTutorial_Move();
    void SetInGame(bool bStart);

    void StartMainTutorial(TUTORIAL_TYPE eType);
    void ReservationMainTutorial(TUTORIAL_TYPE eType);
    void StartMainTutorial();
    void SetFinishAction(std::function<void()> actionFinish);
    void BtnSkipMain();

    bool IsPlayTutorial() const { return _bPlay; }
    TUTORIAL_TYPE GetCurrentTutorialType() const { return _eTutorialType; }

    // The texts of a step (looked up), empty when the table has no row for it.
    std::vector<std::string> GetDesc(TUTORIAL_TYPE eType) const;

  private:
    void ShowCanvas(bool bShow, bool bRaycaster);
    void HighLightBattle(TUTORIAL_TYPE eType, int32_t iDesc);
    void HighLightMain(TUTORIAL_TYPE eType, int32_t iDesc);
    void HideHighLightMain();
    void StartMain(TUTORIAL_TYPE eType);
    void FinishMain(TUTORIAL_TYPE eType);
    void StartCheck(TUTORIAL_TYPE eType);
    void StartRoutine(platform::Routine routine);
    void Save(TUTORIAL_TYPE eType);

    static platform::Routine IETimer(platform::Ref<TutorialManager> self);
    static platform::Routine IETutorialCheck(platform::Ref<TutorialManager> self, TUTORIAL_TYPE eType);
    static platform::Routine IESkillPrompt(platform::Ref<TutorialManager> self);
};

}  // namespace qm
