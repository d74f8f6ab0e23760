#pragma once
// Animation controllers as data: parameters, clips with timed events, and layers of states
// joined by transitions on parameter conditions. Controllers are JSON text assets under
// "Animation/" (format in content/Animation/README.md); they are read once and shared by
// every animator that plays them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Methods.hpp"

namespace platform {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

// A call of a named method on the components of the animated object at `time` seconds of
// the clip, with up to two arguments.
struct AnimationEvent {
    float time = 0;
    std::string function;
    MethodArgs args;
};

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds, > 0
    bool loop = false;
    std::vector<AnimationEvent> events;  // sorted by time
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = -1;  // index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int from = -1;  // state index in the layer; -1 = from any state
    int to = -1;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalised time of the source state
    bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorState {
    std::string name;
    int clip = -1;  // index into the controller's clips
    float speed = 1;
    int speedParameter = -1;  // a float parameter multiplying the speed, or -1
};

struct AnimatorLayer {
    std::string name;
    float weight = 1;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // any-state ones first, then in file order

    int FindState(std::string_view stateName) const;
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorLayer> layers;

    int FindParameter(std::string_view parameterName) const;
    int FindClip(std::string_view clipName) const;

    // Reads a controller; nothing (and a message naming the fault) for malformed text.
    static std::optional<AnimatorController> Parse(std::string_view jsonText, std::string* error = nullptr);
};

}  // namespace platform
