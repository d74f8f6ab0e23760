#pragma once
// TimeManager: the battle's time scale: pause (0) while a popup or a choice is open, resume,
// and slow motion that runs out in real time (a pause during it freezes its countdown). It
// measures the real duration of every frame and shows the time scale on the HUD's label.
#include <functional>

#include "foundation/core/Manager.hpp"
#include "platform/core/Component.hpp"

namespace platform {
class Text;
}

namespace qm {

class TimeManager : public Manager<TimeManager> {
public:
    float _fStartScale = 1;
    float _fSeconds = 0;
    float _fStartTime = 0;
    float _fOriSpeed = 0;
    float _fSlowTime = 0;
    bool _bPause = false;
    // The battle HUD's time-scale label, wired by the battle interface (may be empty).
    platform::Ref<platform::Text> _textTimeScale;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void Pause();
    void Play();
    void Slow(float fTime, float fSpeed, std::function<void()> actionFinish = {});
    void SlowReturn(float fTime);
    void ReturnOriSpeed();
    void Timer(float fTime, std::function<void()> actionFinish);
    bool IsPause() const { return _bPause; }
    float GetTimeDelta() const { return _fSeconds; }

private:
    void ShowTimeScale();
    float TimeScale() const;
    void SetTimeScale(float scale);
    void EndSlow();
    static platform::Routine IESlow(platform::Ref<TimeManager> self, std::function<void()> actionFinish);
    static platform::Routine IESlowAndSlowReturn(platform::Ref<TimeManager> self, float fTime);
    platform::Routine IETimer(float fTime, std::function<void()> actionFinish);
};

}  // namespace qm
