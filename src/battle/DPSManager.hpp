#pragma once
// DPSManager: the developer damage meter on the battle screen. While it runs it sums the
// player's damage to enemies by kind (weapon bullets, relics, the skill) and the measuring time,
// which starts with the first hit after a start; on a stop each figure moves to its "before"
// label and the current figures go back to 0. The damage rules close it at every battle start
// and report every hit; only a developer panel shows, starts and stops it, so in a normal
// battle every report returns at once.
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Routine.hpp"
#include "platform/ui/Text.hpp"

namespace qm {

class DPSManager : public platform::Component {
public:
    platform::Ref<platform::GameObject> _goParent;
    platform::Ref<platform::Text> _txtDamageTime, _txtDamageTimeBefore;
    platform::Ref<platform::Text> _txtDamage, _txtRelicDamage, _txtSkillDamage;
    platform::Ref<platform::Text> _txtDamageBefore, _txtRelicDamageBefore, _txtSkillDamageBefore;
    float _fDamage = 0;
    float _fRelicDamage = 0;
    float _fSkillDamage = 0;
    float _fDamageTime = 0;
    bool _bDPSStart = false;

    void Open();
    void Close();
    void OpenAndClose();
    bool IsActive() const;
    void DPSStart();
    void DPSStop();
    void AddDamage(float fDamage);
    void AddDamageRelic(float fDamage);
    void AddDamageSkill(float fDamage);

    // A total as the meter writes it (general form of a 32-bit float); a time in whole seconds.
    static std::string DamageText(float fDamage);
    static std::string TimeText(float fSeconds);

    // Which routines are running (one of each at most).
    bool IsTimerRunning() const { return timerRunning_; }

private:
    enum Kind { kBullet, kRelic, kSkill };
    void Add(Kind kind, float fDamage);
    float& Total(Kind kind);
    platform::Text* Label(Kind kind) const;
    platform::Text* LabelBefore(Kind kind) const;
    static platform::Routine IETimer(platform::Ref<DPSManager> self);
    static platform::Routine IEDamageReset(platform::Ref<DPSManager> self, Kind kind);

    bool timerRunning_ = false;
    bool resetRunning_[3] = {false, false, false};
};

}  // namespace qm
