#pragma once
// Timer: a plain countdown that calls its callback once its time has elapsed, and again on
// every later tick until it is reset.
#include <functional>

namespace qm {

class Timer {
public:
    Timer(float duration, std::function<void()> callback);
    virtual ~Timer() = default;

    // Adds the elapsed seconds; true (after calling the callback) once the time is up.
    virtual bool Tick(float elapsed);
    void Reset() { m_CurrentTime = 0; }
    // A duration of 0 or less becomes 0.1 s.
    void SetTime(float duration);
    void FireEvent();
    float normalizedProgress() const;

    std::function<void()> m_Callback;
    float m_Time = 0.1f;
    float m_CurrentTime = 0;
};

}  // namespace qm
