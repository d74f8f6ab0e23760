/*
 * Forwards a behaviour's requests to its World: routines go to the routine runner, delayed calls
 * to the invoke list, and callbacks run through SafeCall. Methods and routines are found by name
 * in the component's own table, which RegisterMethod and RegisterRoutine fill. The World is
 * reached through the game object without a null check, so the component must be attached first.
 */
#include "platform/core/Component.hpp"

#include "platform/core/RoutineRunner.hpp"
#include "platform/core/World.hpp"

namespace platform {

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_->transform(); }
World& Component::world() const { return gameObject_->world(); }
const std::string& Component::name() const { return gameObject_->name(); }


void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    World& w = world();
    w.WakeBehaviour(this);
    // Before Awake, or under an inactive object, only the flag changes and no callback runs from
    // here.
    if (!awoken_ || !gameObject_->activeInHierarchy()) return;
    if (value) {
        w.Activate(this);
    } else if (enableCalled_) {
        // Cleared before the callback, so code running inside OnDisable already sees the enable as
        // closed.
        enableCalled_ = false;
        w.SafeCall(this, "OnDisable", [this] { OnDisable(); });
    }
}

Coroutine Component::StartCoroutine(Routine routine) {
    if (!gameObject_->activeInHierarchy()) {
        LogWarning("routine not started: object \"{}\" is inactive", name());
        return {};
    }
    return world().routines().Start(this, {}, std::move(routine));
}

Coroutine Component::StartCoroutine(std::string_view methodName, MethodArgs args) {
    const MethodTable::Start* start = methods_.FindRoutine(methodName);
    if (!start) {
        LogWarning("no routine \"{}\" on \"{}\"", methodName, name());
        return {};
    }
    if (!gameObject_->activeInHierarchy()) {
        LogWarning("routine \"{}\" not started: object \"{}\" is inactive", methodName, name());
        return {};
    }
    // Built only after the activity check; the result is empty when the arguments do not fit the
    // routine's parameters.
    auto routine = (*start)(args);
    if (!routine) {
        LogDebug("routine \"{}\" on \"{}\": arguments do not fit", methodName, name());
        return {};
    }
    return world().routines().Start(this, methodName, std::move(*routine));
}

void Component::StopCoroutine(std::string_view methodName) { world().routines().Stop(this, methodName); }
void Component::StopCoroutine(const Coroutine& routine) { world().routines().Stop(routine); }
void Component::StopAllCoroutines() { world().routines().StopAll(this); }

void Component::Invoke(std::string_view methodName, float delay) {
    // The rate -1 stands for a single call; InvokeRepeating falls back to it for a rate of zero or
    // less.
    world().invokes().Add(this, std::string(methodName), delay, -1);
}
void Component::InvokeRepeating(std::string_view methodName, float delay, float repeatRate) {
    if (repeatRate <= 0) {
        LogWarning("InvokeRepeating \"{}\": the repeat rate must be positive; calling once", methodName);
        repeatRate = -1;
    }
    world().invokes().Add(this, std::string(methodName), delay, repeatRate);
}
void Component::CancelInvoke() { world().invokes().Cancel(this); }
void Component::CancelInvoke(std::string_view methodName) { world().invokes().Cancel(this, methodName); }
bool Component::IsInvoking() const { return world().invokes().IsInvoking(this); }
bool Component::IsInvoking(std::string_view methodName) const { return world().invokes().IsInvoking(this, methodName); }

bool Component::CallMethod(std::string_view methodName, const MethodArgs& args) {
    // Plain methods are matched first, by name and argument count; only then is the name tried as
    // a routine, where success means a valid handle came back.
    if (const MethodTable::Call* call = methods_.FindCall(methodName, args.count())) {
        // Starts false, so a call that does not run to its end is reported as failed.
        bool ok = false;
        world().SafeCall(this, methodName, [&] { ok = (*call)(args); });
        if (!ok) LogDebug("method \"{}\" on \"{}\": arguments do not fit", methodName, name());
        return ok;
    }
    if (methods_.FindRoutine(methodName)) return StartCoroutine(methodName, args).valid();
    LogWarning("no method \"{}\" on \"{}\"", methodName, name());
    return false;
}

}  // namespace platform
