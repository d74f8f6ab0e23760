#pragma once
// The animation controller component of a scene object. It plays a controller's states one
// per layer, moves between them on parameter conditions, and calls the named methods of the
// clips' events on the components of its object as the clip time passes them.
//
// Updated by the World's AnimationSystem after the delayed calls of each frame, with scaled
// time (or unscaled time in UnscaledTime mode), times `speed`. A speed of 0 holds the clips
// and fires no events; conditions are still evaluated. Disabling the component or its
// object and enabling it again restarts the controller from its defaults.
#include <limits>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.hpp"
#include "platform/core/Component.hpp"

namespace platform {

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;  // loops counted in the whole part; grows past 1 when not looping
    float length = 0;          // seconds of the clip
    float speed = 1;
    bool loop = false;
    bool IsName(std::string_view stateName) const { return name == stateName; }
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
public:
    // Play's default time: restart unless the state already plays.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    // A controller from the packaged resources ("Animation/Player"); false (logged) when
    // none could be read, leaving the animator as it was.
    bool SetController(std::string_view resourcePath);
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    // Parameters. An unknown name or a wrong type is a warning and changes nothing.
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    bool IsTriggerSet(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // Enters a state by name on a layer (-1: the first layer that has it) at a normalised
    // time; kKeepTime restarts only a state that is not already playing.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    // Back to the default state of every layer and the default of every parameter.
    void Rebind();

    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s; }
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode m) { updateMode_ = m; }
    bool keepAnimatorStateOnDisable() const { return keepStateOnDisable_; }
    void SetKeepAnimatorStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }

    int layerCount() const { return static_cast<int>(layers_.size()); }
    int GetLayerIndex(std::string_view layerName) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    const std::string& currentStateName(int layer = 0) const;

    // Advances by `dt` seconds before speed; the AnimationSystem calls it each frame.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct LayerState {
        int state = 0;
        double time = 0;          // seconds of the clip since entering the state, not wrapped
        bool fireFromStart = true;  // events at the entry time are still due
        std::uint64_t serial = 0;   // bumped at every entry, so events stop at a state change
        float weight = 1;
        // No transition without exit time held in this state at this version of the
        // parameters: until either changes, only exit-time transitions need a look.
        int quietState = -1;
        std::uint64_t quietVersion = 0;
        bool anyExitTime = false;  // the layer has transitions with an exit time
    };

    int Parameter(std::string_view name, AnimatorParameterType type, const char* what) const;
    void Enter(int layer, int state, float normalizedTime);
    bool ConditionsHold(const AnimatorTransition& t) const;
    void AdvanceLayer(int layer, float dt);
    bool FireEvents(int layer, double from, double to, bool inclusive);
    void Dispatch(const AnimationEvent& e, const std::string& clipName);
    const AnimatorState& StateOf(int layer) const;
    const AnimationClip& ClipOf(int layer) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    std::uint64_t valuesVersion_ = 0;  // bumped at every change of a parameter's value
    std::vector<LayerState> layers_;
    std::uint64_t serials_ = 0;
    float speed_ = 1;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    bool keepStateOnDisable_ = false;
    bool wasDisabled_ = false;
    mutable bool noControllerLogged_ = false;  // said once, not at every set of a parameter
    // Dispatch's copy of the event (a receiver may change the clip) and its receivers, per
    // nesting level, kept so an event allocates nothing; a deque keeps them in place.
    struct Dispatching {
        AnimationEvent event;
        std::vector<Ref<Component>> receivers;
    };
    std::deque<Dispatching> dispatching_;
    size_t dispatchDepth_ = 0;
};

}  // namespace platform
