#pragma once
// MainScene_PC_CommonStat: the talent tab. Account-wide talents every character shares in battle;
// points come from the account level and the owned characters' level steps and are spent all at
// once by a random allocation, or all returned by a reset for gems. Both save before they show:
// the raised talents are revealed one by one (behind the registry's touch blocker) only after the
// server confirmed the save, and a save the server refuses puts levels and gems back as they were.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Routine.hpp"
#include "platform/ui/Text.hpp"

namespace qm {

class MainScene_PC_CommonStat : public platform::Component {
  public:
    static constexpr int64_t kResetCost = 100;  // gems
    static constexpr float kRevealStep = 0.2f;  // seconds between two raised talents

    // ---- per talent (index = talent number, 0-based)
    std::vector<platform::Ref<platform::Text>> _txtCurrentStatLv, _txtCurrentStat, _txtStatName, _txtStatDesc,
        _txtStatValue;
    std::vector<platform::Ref<platform::GameObject>> _goInfos, _goClickEffects;
    // ---- single parts; the buttons: [0] active form, [1] inactive form
    platform::Ref<platform::Text> _txtPoint;
    platform::Ref<platform::GameObject> _goInfo, _goResetEffect;
    std::array<platform::Ref<platform::GameObject>, 2> _goBtnRandomStat, _goBtnReset;

    // ---- state
    int32_t _iStatCountTotal = 0;  // points not spent
    bool _bStart = false;          // false while an allocation waits for its save
    platform::WaitForSeconds _wait{kRevealStep};
    // An allocation's or a reset's save is on its way: the buttons do nothing until it is
    // settled, so a second tap never allocates or spends twice.
    bool _bSaving = false;

    void OnDisable() override;

    void SetData();
    void BtnRandomStat();
    void BtnResetStat();
    void BtnPlusStat(int32_t iOrder);
    void BtnMinusStat(int32_t iOrder);

    void PointReset();
    void SaveFinishAction_Reset(bool bSuccess);
    void SaveFinishAction_Random(bool bSuccess);
    void TutorialCheck();
    platform::Routine IEClickEffect(std::vector<int32_t> listUp, std::vector<int32_t> listLv);

    // Points not spent: account level + the owned characters' level-step rewards - talent levels.
    // The talent badge lights while one can be spent (from account level 2).
    static int32_t StatPoints();
    // "{0}%" of a talent's effect at a level (Effect_Value x level x 100).
    static std::string EffectText(float fEffectValue, int32_t iLv);

  private:
    void ShowForms(const std::array<platform::Ref<platform::GameObject>, 2>& forms, bool bActive);
    void SetTouchBlock(bool bOn);
    void StopReveal();
    void Trace(const std::string& line);
    platform::Coroutine _coClickEffect;
    bool _bTouchBlockShown = false;
};

}  // namespace qm
