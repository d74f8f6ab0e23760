/*
 * Runs the layers of an animator controller, each with one current state and a time in that
 * state's clip. Rebind builds values_ and layers_ to match the controller, and other methods index
 * them by the controller's own positions, so they must be rebuilt whenever it changes. While the
 * animator is enabled, AnimationSystem calls Advance each frame: a layer moves its time, fires the
 * events it passed and then takes at most one transition. Events run outside code that may play
 * states or swap the controller, so serial numbers and repeated checks tell the update when to
 * stop.
 */
#include "platform/anim/Animator.hpp"

#include <cmath>
#include <cstring>

#include "platform/anim/AnimationSystem.hpp"
#include "platform/anim/AnimatorControllerLibrary.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"

namespace platform {

namespace {
// Float steps add up slightly short of the times written in the data (0.1 x 3 < 0.3f);
// an event this close to the end of a step belongs to that step.
constexpr double kTimeSlack = 1e-6;

const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}

// Writes a parameter's value; true when its bits changed.
template <typename T>
bool Store(T& slot, T value) {
    // Comparing bits means that storing the same NaN again is no change, while going from 0.0f to
    // -0.0f is one.
    if (std::memcmp(&slot, &value, sizeof(T)) == 0) return false;
    slot = value;
    return true;
}
}  // namespace

// [SECTION] controller and parameters

bool Animator::SetController(std::string_view resourcePath) {
    auto c = world().Get<AnimatorControllerLibrary>().Load(resourcePath);
    // A failed load leaves the present controller and its state untouched.
    if (!c) return false;
    SetController(std::move(c));
    return true;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    noControllerLogged_ = false;
    // The old values and layers are sized for the previous controller and must not be indexed with
    // the new one.
    Rebind();
}

// Gives the index into values_, or -1 for a missing controller, an unknown name or a wrong type;
// setters then do nothing and getters return zero or false. A missing controller is logged once
// until a controller is set again, so calls made every frame do not flood the log.
int Animator::Parameter(std::string_view name, AnimatorParameterType type, const char* what) const {
    if (!controller_) {
        if (!noControllerLogged_) {
            noControllerLogged_ = true;
            LogDebug("{} \"{}\" on \"{}\": no controller", what, name, gameObject() ? this->name() : "?");
        }
        return -1;
    }
    int i = controller_->FindParameter(name);
    if (i < 0) {
        LogWarning("Parameter \"{}\" does not exist in \"{}\" ({})", name, controller_->name, what);
        return -1;
    }
    auto actual = controller_->parameters[i].type;
    // A trigger may be used as a bool, but not the other way round: SetBool works on a trigger,
    // while SetTrigger on a bool only logs a warning.
    bool compatible = actual == type || (type == AnimatorParameterType::Bool && actual == AnimatorParameterType::Trigger);
    if (!compatible) {
        LogWarning("Parameter \"{}\" of \"{}\" is a {}, not a {}", name, controller_->name, TypeName(actual), TypeName(type));
        return -1;
    }
    return i;
}

// Like the other setters, this raises valuesVersion_ only on a real change. Writing the same value
// every frame therefore does not make quiet layers test their transitions again.
void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Parameter(name, AnimatorParameterType::Float, "SetFloat");
        i >= 0 && Store(values_[i].f, value))
        ++valuesVersion_;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (int i = Parameter(name, AnimatorParameterType::Int, "SetInteger");
        i >= 0 && Store(values_[i].i, value))
        ++valuesVersion_;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Parameter(name, AnimatorParameterType::Bool, "SetBool"); i >= 0 && Store(values_[i].b, value))
        ++valuesVersion_;
}
void Animator::SetTrigger(std::string_view name) {
    if (int i = Parameter(name, AnimatorParameterType::Trigger, "SetTrigger");
        i >= 0 && Store(values_[i].b, true))
        ++valuesVersion_;
}
void Animator::ResetTrigger(std::string_view name) {
    if (int i = Parameter(name, AnimatorParameterType::Trigger, "ResetTrigger");
        i >= 0 && Store(values_[i].b, false))
        ++valuesVersion_;
}
float Animator::GetFloat(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? values_[i].f : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? values_[i].i : 0;
}
bool Animator::GetBool(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && values_[i].b;
}
bool Animator::IsTriggerSet(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Trigger, "IsTriggerSet");
    return i >= 0 && values_[i].b;
}
bool Animator::HasParameter(std::string_view name) const { return controller_ && controller_->FindParameter(name) >= 0; }

// [SECTION] states

void Animator::Rebind() {
    // Puts parameters back to their defaults and layers into their default states. Weights given
    // through SetLayerWeight are lost as well, since the layers are built anew.
    ++valuesVersion_;
    values_.clear();
    layers_.clear();
    if (!controller_) return;
    for (const auto& p : controller_->parameters) values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    layers_.resize(controller_->layers.size());
    for (size_t l = 0; l < layers_.size(); ++l) {
        layers_[l].weight = controller_->layers[l].weight;
        // One exit-time transition is enough to keep the layer from being skipped when quiet,
        // because passing time alone can make it due.
        for (const AnimatorTransition& t : controller_->layers[l].transitions)
            layers_[l].anyExitTime |= t.hasExitTime;
        Enter(static_cast<int>(l), controller_->layers[l].defaultState, 0);
    }
}

// Starts a state at a fraction of its clip: 0.5 in a clip of 2 seconds starts at 1 second, and a
// negative value starts at 0.
void Animator::Enter(int layer, int state, float normalizedTime) {
    LayerState& ls = layers_[layer];
    ls.state = state;
    // ClipOf reads the layer's current state, so the state has to be set before this line.
    float len = ClipOf(layer).length;
    ls.time = std::max(0.0f, normalizedTime) * len;
    // Lets the first forward step include an event placed exactly at the start time, which would
    // otherwise be passed over.
    ls.fireFromStart = true;
    // A new number is given even when the same state is entered again, and Rebind does not reset
    // the counter. An update in progress can thus tell that its layer was restarted.
    ls.serial = ++serials_;
}

// A negative layer searches the layers in order and takes the first that has the state. A layer
// out of range counts as state not found, which logs a warning and changes nothing.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!controller_) {
        LogWarning("Animator on \"{}\" has no controller to play \"{}\"", gameObject() ? name() : "?", stateName);
        return;
    }
    int found = -1;
    int state = -1;
    if (layer >= 0) {
        if (layer < layerCount()) {
            state = controller_->layers[layer].FindState(stateName);
            if (state >= 0) found = layer;
        }
    } else {
        for (int l = 0; l < layerCount() && found < 0; ++l) {
            state = controller_->layers[l].FindState(stateName);
            if (state >= 0) found = l;
        }
    }
    if (found < 0) {
        LogWarning("Animator on \"{}\": state \"{}\" could not be found", name(), stateName);
        return;
    }
    // kKeepTime leaves a state that is already current running where it is and starts any other
    // from 0. An explicit time restarts the state even if it is current.
    if (normalizedTime == kKeepTime) {
        if (layers_[found].state == state) return;
        normalizedTime = 0;
    }
    Enter(found, state, normalizedTime);
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    for (int l = 0; l < layerCount(); ++l)
        if (controller_->layers[l].name == layerName) return l;
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < layerCount() ? layers_[layer].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer >= 0 && layer < layerCount()) layers_[layer].weight = weight;
}

// Does no checks: the caller must have a controller and a layer within range.
const AnimatorState& Animator::StateOf(int layer) const {
    return controller_->layers[layer].states[layers_[layer].state];
}

const AnimationClip& Animator::ClipOf(int layer) const { return controller_->clips[StateOf(layer).clip]; }

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (layer < 0 || layer >= layerCount()) return info;
    const AnimatorState& st = StateOf(layer);
    const AnimationClip& clip = ClipOf(layer);
    info.name = st.name;
    info.length = clip.length;
    info.loop = clip.loop;
    info.speed = st.speed;
    // The time is not wrapped at the end of the clip, so 2.5 seconds into a looping clip of 1
    // second gives 2.5: the whole part counts the loops done.
    info.normalizedTime = static_cast<float>(layers_[layer].time / clip.length);
    return info;
}

const std::string& Animator::currentStateName(int layer) const {
    // Static because a reference is returned, which must stay valid after the call.
    static const std::string none;
    return layer >= 0 && layer < layerCount() ? StateOf(layer).name : none;
}

// [SECTION] update

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    // All conditions must hold. A transition without any passes, which leaves the decision to its
    // exit time if it has one.
    for (const auto& c : t.conditions) {
        const Value& v = values_[c.parameter];
        auto type = controller_->parameters[c.parameter].type;
        float x = type == AnimatorParameterType::Float ? v.f : static_cast<float>(v.i);
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = v.b; break;
            case AnimatorConditionMode::IfNot: ok = !v.b; break;
            case AnimatorConditionMode::Greater: ok = x > c.threshold; break;
            case AnimatorConditionMode::Less: ok = x < c.threshold; break;
            // Equality compares integers and rounds the threshold first, so a threshold of 2.9999
            // matches 3.
            case AnimatorConditionMode::Equals: ok = v.i == static_cast<int>(std::lround(c.threshold)); break;
            case AnimatorConditionMode::NotEqual: ok = v.i != static_cast<int>(std::lround(c.threshold)); break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::Advance(float dt) {
    if (!controller_) return;
    for (int l = 0; l < layerCount(); ++l) {
        AdvanceLayer(l, dt);
        // An event may have switched the animator off or replaced its controller.
        if (!isActiveAndEnabled() || !controller_ || l >= layerCount()) return;
    }
}

void Animator::AdvanceLayer(int layer, float dt) {
    const AnimatorState& st = StateOf(layer);
    const AnimationClip& clip = ClipOf(layer);
    // The speeds multiply: with dt 0.1, speed_ 2, state speed 0.5 and a speed parameter of 3, the
    // step is 0.3 seconds. A negative product plays backwards.
    double rate = static_cast<double>(speed_) * st.speed;
    if (st.speedParameter >= 0) rate *= values_[st.speedParameter].f;
    double step = dt * rate;

    LayerState& ls = layers_[layer];
    double from = ls.time;
    std::uint64_t serial = ls.serial;
    if (step > 0) {
        bool inclusive = ls.fireFromStart;
        // Written before the events fire, so that they see the new time and a Play made by one of
        // them is not overwritten afterwards.
        ls.time = from + step;
        ls.fireFromStart = false;
        if (!FireEvents(layer, from, ls.time, inclusive)) return;
    } else if (step < 0) {
        // Backward steps fire no events and stop at the start of the clip.
        ls.time = std::max(0.0, from + step);
    }
    if (layers_[layer].serial != serial) return;

    // One transition per layer and frame, any-state ones first.
    const double len = clip.length;
    const double prevNorm = from / len;
    const double curNorm = layers_[layer].time / len;
    LayerState& now = layers_[layer];
    // Quiet means that this state was already tested with these parameter values and nothing could
    // be taken. Until the state or valuesVersion_ changes, only exit-time transitions need another
    // look.
    const bool quiet = now.quietState == now.state && now.quietVersion == valuesVersion_;
    if (quiet && !now.anyExitTime) return;
    for (const AnimatorTransition& t : controller_->layers[layer].transitions) {
        if (quiet && !t.hasExitTime) continue;  // known not to hold
        int current = layers_[layer].state;
        // A negative from marks an any-state transition. It may lead back into the current state
        // only when canTransitionToSelf is set.
        if (t.from >= 0 && t.from != current) continue;
        if (t.from < 0 && t.to == current && !t.canTransitionToSelf) continue;
        if (t.hasExitTime) {
            bool reached;
            if (clip.loop && t.exitTime < 1) {
                if (step <= 0) continue;
                // In a looping clip an exit time below 1 comes round once per loop, and k picks
                // the first loop in which it lies after prevNorm. With exit time 0.75, a step from
                // 1.5 to 1.8 gives k = 1, and 1.75 is reached. A step from 1.8 to 2.1 gives k = 2,
                // and 2.75 is not.
                double k = std::max(0.0, std::floor(prevNorm - t.exitTime) + 1);
                reached = t.exitTime + k <= curNorm + kTimeSlack;
            } else {
                // Here the exit time stays reached once passed, so the transition can still be
                // taken later, when its conditions come to hold.
                reached = curNorm + kTimeSlack >= t.exitTime;
            }
            if (!reached) continue;
        }
        if (!ConditionsHold(t)) continue;
        // Triggers are used up only by the transition that is taken; one that was tested and
        // refused leaves them set.
        for (const auto& c : t.conditions)
            if (controller_->parameters[c.parameter].type == AnimatorParameterType::Trigger) values_[c.parameter].b = false;
        // The triggers were cleared without Store, so the version is raised by hand to make other
        // layers test their conditions again.
        ++valuesVersion_;
        // The new state starts at 0; what is left of this frame's step is not carried over into
        // it.
        Enter(layer, t.to, 0);
        return;
    }
    // Reached only when no transition was taken, which is what the quiet test at the next update
    // relies on.
    now.quietState = now.state;
    now.quietVersion = valuesVersion_;
}

// Fires the events passed between two times and returns false when one of them changed the layer,
// the controller or the enabled state, so that the caller stops working with its old references.
bool Animator::FireEvents(int layer, double from, double to, bool inclusive) {
    const AnimationClip& clip = ClipOf(layer);
    if (clip.events.empty()) return true;
    const std::uint64_t serial = layers_[layer].serial;
    const double len = clip.length;
    // The start is left out and the end is included, so that neighbouring steps do not both fire
    // an event on their border. For steps 0 to 0.1 and 0.1 to 0.2, an event at 0.1 belongs to the
    // first. The inclusive form is for the first step after Enter.
    auto due = [&](double t) { return (inclusive ? t >= from : t > from + kTimeSlack) && t <= to + kTimeSlack; };
    double firstLoop = 0, lastLoop = 0;
    if (clip.loop) {
        // In a clip of 1 second, a step from 0.9 to 2.1 covers loops 0 to 2. An event at 0.5 is
        // tried at 0.5, 1.5 and 2.5, and only 1.5 is due. A clip that does not loop uses loop 0
        // alone.
        firstLoop = std::floor(from / len);
        lastLoop = std::min(std::floor((to + kTimeSlack) / len), firstLoop + 1000);  // a huge step fires at most 1000 loops
    }
    // An event may replace the controller while its clips are read.
    std::shared_ptr<const AnimatorController> keep;
    for (double k = firstLoop; k <= lastLoop; k += 1) {
        for (const AnimationEvent& e : clip.events) {
            if (!due(e.time + k * len)) continue;
            if (!keep) keep = controller_;
            Dispatch(e, clip.name);
            // The remaining events belong to a state that is no longer playing as it was, so they
            // are dropped.
            if (!isActiveAndEnabled() || !controller_ || layer >= layerCount() || layers_[layer].serial != serial)
                return false;
        }
    }
    return true;
}

void Animator::Dispatch(const AnimationEvent& event, const std::string& clipName) {
    // Each nesting depth has its own entry, so an event dispatched from inside a receiver does not
    // overwrite the list the outer call is still walking. Entries are kept for reuse.
    if (dispatching_.size() <= dispatchDepth_) dispatching_.emplace_back();
    Dispatching& d = dispatching_[dispatchDepth_++];
    struct Leave {
        Dispatching& d;
        size_t& depth;
        // Runs on every way out, including the early return without receivers, so the depth always
        // goes back down.
        ~Leave() {
            d.receivers.clear();
            --depth;
        }
    } leave{d, dispatchDepth_};
    d.event = event;
    const AnimationEvent& e = d.event;
    std::vector<Ref<Component>>& receivers = d.receivers;
    receivers.clear();
    // Receivers are collected before the first call, because a called method may add or remove
    // components. Each Ref is tested again below, in case an earlier receiver destroyed that
    // component.
    for (const auto& c : gameObject()->components())
        if (c->alive() && c->methods().Has(e.function)) receivers.emplace_back(c.get());
    if (receivers.empty()) {
        world().Log(LogLevel::Warning,
                    fmt::format("Animation event \"{}\" of \"{}\" on \"{}\" has no receiver", e.function, clipName, name()));
        return;
    }
    for (auto& r : receivers)
        if (Component* c = r.get()) c->CallMethod(e.function, e.args);
}

// [SECTION] enable and disable

void Animator::OnEnable() {
    // The first enable skips this, so a state or parameter set before it is kept. After a disable
    // the animator starts afresh unless keepStateOnDisable_ is set.
    if (wasDisabled_ && !keepStateOnDisable_) Rebind();
    wasDisabled_ = false;
    world().Get<AnimationSystem>().Add(this);
}

void Animator::OnDisable() {
    wasDisabled_ = true;
    // Looked up in a way that allows for the system being absent, in which case there is no list
    // to leave.
    if (auto* system = world().FindModule<AnimationSystem>()) system->Remove(this);
}

}  // namespace platform
