#pragma once
// GameManager: the entry of the battle scene "GameScene". It brings the battle managers up in
// one fixed order, resumes a saved run or enters room 1, records the run's results in the save
// model at its end and saves the touched parts in one request, then returns to the lobby through
// "LoadingScene". It also answers two navigation questions and opens the pause popup when the
// app goes to the background.
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "progress/BattleRunServices.hpp"
#include "progress/SaveDataType.hpp"

namespace platform {
class NavMeshAgent;
}

namespace qm {

class GameManager : public platform::Component, public BattleRunServices {
  public:
    static inline platform::Ref<GameManager> _this;

    platform::Ref<platform::NavMeshAgent> _navagent;  // kept disabled; switched on for one query

    // Hooks of the layers above the battle (the server client's review manager, analytics);
    // none set: nothing is sent.
    using AnalyticsValue = std::variant<int32_t, std::string>;
    std::function<void(const std::string& eventName, const std::string& paramName,
                       const AnalyticsValue& value)>
        _logEvent;
    std::function<void(int32_t iRequestType)> _reviewConditionCheck;

    bool IsSaveFinish() const { return isSaveFinish_; }
    // The server refused the end-of-run save with no retry on offer; the run file is still kept.
    bool IsSaveRefused() const { return isSaveRefused_ && !isSaveFinish_; }
    // Sends the same parts again (the model still holds the run's takings).
    void RetryFinishSave();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    // Counts the run's play time into the run-in-progress record in whole seconds: the scaled
    // time during which a room is being played (from the saved value on a resume).
    void Update() override;

    bool IsEnablePosition(const platform::Vector3& vec3Pos, const platform::Vector3& vec3TargetPos) const;
    platform::Vector3 FindEnablePosition(const platform::Vector3& vec3Pos);
    // The radius applies to this query only: the shared agent gets its own radius back.
    platform::Vector3 FindEnablePosition(const platform::Vector3& vec3Pos, float fRadius);

    void FinishGame(bool bClear, bool bCompulsion);
    void FinishGame_Mode();
    void SaveFinishAction(bool bResult);
    void ReturnMainScene();
    void LoadMainScene();

    // ---- BattleRunServices (what the account model asks of the battle)
    int32_t ChapterNum() override;
    int32_t CurrentStageNo() override;
    bool IsChapterClear() override;
    int32_t CharacterHp() override;
    bool ReviveChance() override;
    float SkillGage() override;
    std::vector<RelicTemper> AcquiredRelics() override;
    std::vector<RelicTemper>* UsedRelics() override;
    float VeteranKiller() override;
    float VeteranSniper() override;
    float RelicGoldRate() override;
    float RelicExpRate() override;
    void SetDropGold(int32_t iAmount) override;
    void SetRelicExpGage(float fRatio) override;
    void SetTimer(float fTime) override;
    void PopupRelicSelect() override;
    void PopupStartRewardTimeAttack() override;
    void LogEvent(const std::string& eventName, const std::string& paramName, int32_t value) override;

  private:
    void SendFinishSave(std::vector<SaveDataType> listType);
    void StartUp();
    void Resume();
    void AddKillTotals();
    platform::Routine IELoadMainScene();

    bool isSaveFinish_ = false;
    bool isSaveRefused_ = false;
    std::vector<SaveDataType> finishSaveParts_;  // what the end-of-run save sends, for a retry
    double playTime_ = 0;
};

}  // namespace qm
