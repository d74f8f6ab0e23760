#pragma once
// SceneEffectManager: the battle's white full-screen overlay that fades the picture in and out
// between rooms. Fades count scaled time; a request while a fade runs is dropped.
#include <functional>
#include <vector>

#include "foundation/core/Manager.hpp"
#include "platform/core/Component.hpp"

namespace platform {
class Image;
}

namespace qm {

class SceneEffectManager : public Manager<SceneEffectManager> {
public:
    platform::Ref<platform::Image> _imgWhite;
    float _fStart = 0;  // transparent
    float _fEnd = 1;    // opaque
    bool _bPlaying = false;

    void Awake() override;
    void OnDestroy() override;
    void Start() override;

    // Opaque to clear, then the overlay goes off and actionEnd runs.
    void StartFadeIn(float fFadeTime, std::function<void()> actionEnd = {});
    // Clear to opaque, then each action runs in order; the overlay stays on.
    void StartFadeOut(float fFadeTime, std::vector<std::function<void()>> actionFadeOutEnd = {});

private:
    void Overlay(bool on);
    static platform::Routine IEFadeIn(platform::Ref<SceneEffectManager> self, float fFadeTime,
                                      std::function<void()> actionEnd);
    static platform::Routine IEFadeOut(platform::Ref<SceneEffectManager> self, float fFadeTime,
                                       std::vector<std::function<void()>> actions);
};

}  // namespace qm
