/*
 * Turns the JSON text of an animation controller into an AnimatorController, checking it as it
 * goes. Parse hands the parsed document to Read, which builds parameters, then clips, then layers,
 * because states look up clips and parameters by name, and transitions look up states and
 * parameters. The names are resolved here to vector indices, so the vectors must keep their order
 * afterwards. The first fault throws BadController through the small field readers, and Parse
 * turns it into an empty result with a message, so a half-built controller never leaves.
 */
#include "platform/anim/AnimatorController.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/io/Json.hpp"

namespace platform {

// Linear search for an exact, case-sensitive match; -1 when there is none. Read also uses it to
// refuse duplicates, so names within a parsed layer are unique.
int AnimatorLayer::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindClip(std::string_view clipName) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == clipName) return static_cast<int>(i);
    return -1;
}

namespace {

// A type of its own, so that Parse can catch content faults without also swallowing other runtime
// errors.
struct BadController : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Being noreturn, it lets functions such as ToArg and ParameterType end in a Fail call without a
// return value after it.
template <typename... Args>
[[noreturn]] void Fail(fmt::format_string<Args...> f, Args&&... args) {
    throw BadController(fmt::format(f, std::forward<Args>(args)...));
}

// A value that is not an object has no members to find, so a stray number in a list of clips is
// reported as a missing "name".
const Json& Field(const Json& j, const char* key, std::string_view where) {
    auto it = j.find(key);
    if (it == j.end()) Fail("{}: missing \"{}\"", where, key);
    return *it;
}

std::string Text(const Json& j, const char* key, std::string_view where) {
    const Json& v = Field(j, key, where);
    // The type test must come first, since get<std::string> on another type throws the JSON
    // library's own error, which lacks the `where` text.
    if (!v.is_string() || v.get<std::string>().empty()) Fail("{}: \"{}\" must be a non-empty text", where, key);
    return v.get<std::string>();
}

// Only an absent key gives the fallback. A key that is present with another type, null included,
// is a fault.
template <typename T>
T Number(const Json& j, const char* key, T fallback, std::string_view where) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number()) Fail("{}: \"{}\" must be a number", where, key);
    return it->get<T>();
}

bool Flag(const Json& j, const char* key, bool fallback, std::string_view where) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_boolean()) Fail("{}: \"{}\" must be true or false", where, key);
    return it->get<bool>();
}

const Json& Array(const Json& j, const char* key, std::string_view where) {
    // Static because the caller iterates over the returned reference after this function has
    // ended; a local empty array would dangle.
    static const Json empty = Json::array();
    auto it = j.find(key);
    if (it == j.end()) return empty;
    if (!it->is_array()) Fail("{}: \"{}\" must be an array", where, key);
    return *it;
}

MethodArg ToArg(const Json& v, std::string_view where) {
    // Whole numbers are tested first because is_number is true for them as well. So 2 becomes an
    // int argument and 2.0 a float one.
    if (v.is_number_integer()) return v.get<int>();
    if (v.is_number()) return v.get<float>();
    if (v.is_string()) return v.get<std::string>();
    // Flags travel as the integers 1 and 0.
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    Fail("{}: an event argument must be a number or a text", where);
}

AnimatorParameterType ParameterType(const std::string& t, std::string_view where) {
    if (t == "float") return AnimatorParameterType::Float;
    if (t == "int") return AnimatorParameterType::Int;
    if (t == "bool") return AnimatorParameterType::Bool;
    if (t == "trigger") return AnimatorParameterType::Trigger;
    Fail("{}: unknown parameter type \"{}\" (float, int, bool or trigger)", where, t);
}

AnimatorConditionMode ConditionMode(const std::string& m, std::string_view where) {
    if (m == "If") return AnimatorConditionMode::If;
    if (m == "IfNot") return AnimatorConditionMode::IfNot;
    if (m == "Greater") return AnimatorConditionMode::Greater;
    if (m == "Less") return AnimatorConditionMode::Less;
    if (m == "Equals") return AnimatorConditionMode::Equals;
    if (m == "NotEqual") return AnimatorConditionMode::NotEqual;
    Fail("{}: unknown condition mode \"{}\"", where, m);
}

AnimatorController Read(const Json& root) {
    if (!root.is_object()) Fail("a controller must be a JSON object");
    AnimatorController c;
    c.name = root.value("name", std::string());

    for (const Json& p : Array(root, "parameters", "controller")) {
        AnimatorParameter par;
        par.name = Text(p, "name", "parameter");
        std::string where = fmt::format("parameter \"{}\"", par.name);
        par.type = ParameterType(Text(p, "type", where), where);
        // Checked before the push below, otherwise the parameter would find itself.
        if (c.FindParameter(par.name) >= 0) Fail("{} is declared twice", where);
        // Without a "default" the parameter keeps the zero or false of its struct.
        if (auto it = p.find("default"); it != p.end()) {
            switch (par.type) {
                case AnimatorParameterType::Float:
                    if (!it->is_number()) Fail("{}: \"default\" must be a number", where);
                    par.defaultFloat = it->get<float>();
                    break;
                case AnimatorParameterType::Int:
                    // Stricter than the float case: 1.0 is refused for an int parameter, while a
                    // float parameter accepts 1.
                    if (!it->is_number_integer()) Fail("{}: \"default\" must be a whole number", where);
                    par.defaultInt = it->get<int>();
                    break;
                case AnimatorParameterType::Bool:
                    if (!it->is_boolean()) Fail("{}: \"default\" must be true or false", where);
                    par.defaultBool = it->get<bool>();
                    break;
                // A trigger has no default to store, so a "default" given for one is ignored,
                // whatever its type.
                case AnimatorParameterType::Trigger:
                    break;
            }
        }
        c.parameters.push_back(std::move(par));
    }

    for (const Json& cj : Array(root, "clips", "controller")) {
        AnimationClip clip;
        clip.name = Text(cj, "name", "clip");
        std::string where = fmt::format("clip \"{}\"", clip.name);
        if (c.FindClip(clip.name) >= 0) Fail("{} is declared twice", where);
        clip.length = Number<float>(cj, "length", 1.0f, where);
        // Written as a negated comparison so that NaN fails too. A positive length also keeps a
        // normalised time, seconds over length, well defined.
        if (!(clip.length > 0) || !std::isfinite(clip.length)) Fail("{}: \"length\" must be above 0", where);
        clip.loop = Flag(cj, "loop", false, where);
        for (const Json& ej : Array(cj, "events", where)) {
            AnimationEvent ev;
            ev.function = Text(ej, "function", where + " event");
            ev.time = Number<float>(ej, "time", 0.0f, where);
            // Both ends are allowed: in a clip of 1 s, events at 0 and at 1 pass, and one at 1.2
            // is refused.
            if (ev.time < 0 || ev.time > clip.length)
                Fail("{}: event \"{}\" at {} s lies outside the clip", where, ev.function, ev.time);
            const Json& args = Array(ej, "args", where);
            if (args.size() > 2) Fail("{}: event \"{}\" takes at most two arguments", where, ev.function);
            if (args.size() > 0) ev.args.a = ToArg(args[0], where);
            if (args.size() > 1) ev.args.b = ToArg(args[1], where);
            clip.events.push_back(std::move(ev));
        }
        // Stable, so events at the same time keep their file order: times 0.5 (A), 0.2 (B), 0.5
        // (C) come out as B, A, C.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        c.clips.push_back(std::move(clip));
    }

    const Json& layers = Array(root, "layers", "controller");
    if (layers.empty()) Fail("a controller needs at least one layer");
    for (const Json& lj : layers) {
        AnimatorLayer layer;
        layer.name = Text(lj, "name", "layer");
        std::string where = fmt::format("layer \"{}\"", layer.name);
        layer.weight = Number<float>(lj, "weight", 1.0f, where);
        for (const Json& sj : Array(lj, "states", where)) {
            AnimatorState st;
            st.name = Text(sj, "name", where + " state");
            std::string swhere = fmt::format("state \"{}\"", st.name);
            // Names need to be unique only within their layer; another layer may use the same one.
            if (layer.FindState(st.name) >= 0) Fail("{}: {} is declared twice", where, swhere);
            std::string clipName = Text(sj, "clip", swhere);
            st.clip = c.FindClip(clipName);
            if (st.clip < 0) Fail("{}: unknown clip \"{}\"", swhere, clipName);
            st.speed = Number<float>(sj, "speed", 1.0f, swhere);
            // An absent, empty or non-text value leaves speedParameter at -1, meaning no
            // multiplier. A name that is given must belong to a float parameter.
            if (auto it = sj.find("speedParameter"); it != sj.end() && it->is_string() && !it->get<std::string>().empty()) {
                st.speedParameter = c.FindParameter(it->get<std::string>());
                if (st.speedParameter < 0 || c.parameters[st.speedParameter].type != AnimatorParameterType::Float)
                    Fail("{}: \"speedParameter\" must name a float parameter", swhere);
            }
            layer.states.push_back(std::move(st));
        }
        // Has to come before the default state is settled: without "defaultState" the index stays
        // 0, which is valid only when there is a first state.
        if (layer.states.empty()) Fail("{} has no states", where);
        if (auto it = lj.find("defaultState"); it != lj.end()) {
            if (!it->is_string()) Fail("{}: \"defaultState\" must be a text", where);
            layer.defaultState = layer.FindState(it->get<std::string>());
            if (layer.defaultState < 0) Fail("{}: unknown default state \"{}\"", where, it->get<std::string>());
        }
        // Collected apart so that any-state transitions end up ahead of the others. File order
        // Idle to Run, Any to Hit, Run to Idle becomes Any to Hit, Idle to Run, Run to Idle.
        std::vector<AnimatorTransition> fromAny, fromState;
        for (const Json& tj : Array(lj, "transitions", where)) {
            AnimatorTransition t;
            std::string fromName = Text(tj, "from", where + " transition");
            std::string toName = Text(tj, "to", where + " transition");
            std::string twhere = fmt::format("{}: transition {} -> {}", where, fromName, toName);
            // "Any" is reserved as a source and maps to -1, the same value FindState gives for an
            // unknown name. That is why the next check also compares the name, not just the index.
            t.from = fromName == "Any" ? -1 : layer.FindState(fromName);
            if (fromName != "Any" && t.from < 0) Fail("{}: unknown state \"{}\"", twhere, fromName);
            t.to = layer.FindState(toName);
            if (t.to < 0) Fail("{}: unknown state \"{}\"", twhere, toName);
            t.hasExitTime = Flag(tj, "hasExitTime", false, twhere);
            t.exitTime = Number<float>(tj, "exitTime", 1.0f, twhere);
            t.canTransitionToSelf = Flag(tj, "canTransitionToSelf", false, twhere);
            for (const Json& cj : Array(tj, "conditions", twhere)) {
                AnimatorCondition cond;
                std::string parName = Text(cj, "parameter", twhere);
                cond.parameter = c.FindParameter(parName);
                if (cond.parameter < 0) Fail("{}: unknown parameter \"{}\"", twhere, parName);
                auto type = c.parameters[cond.parameter].type;
                // An omitted mode means If, which fits only bool and trigger parameters, so a
                // condition on a number has to name its mode.
                std::string mode = cj.contains("mode") ? Text(cj, "mode", twhere) : std::string("If");
                cond.mode = ConditionMode(mode, twhere);
                cond.threshold = Number<float>(cj, "threshold", 0.0f, twhere);
                bool boolish = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
                bool flagMode = cond.mode == AnimatorConditionMode::If || cond.mode == AnimatorConditionMode::IfNot;
                // Flags take If or IfNot, and numbers take the comparisons. An int with If gives
                // false against true and fails, as does a trigger with Greater, true against
                // false.
                if (boolish != flagMode) Fail("{}: mode \"{}\" does not fit parameter \"{}\"", twhere, mode, parName);
                // Floats are refused exact comparison; int parameters may use all four comparing
                // modes.
                if (type == AnimatorParameterType::Float &&
                    (cond.mode == AnimatorConditionMode::Equals || cond.mode == AnimatorConditionMode::NotEqual))
                    Fail("{}: float parameter \"{}\" takes Greater or Less", twhere, parName);
                t.conditions.push_back(cond);
            }
            // With neither, the transition would have nothing to wait for and would hold at once.
            if (t.conditions.empty() && !t.hasExitTime) Fail("{}: needs a condition or an exit time", twhere);
            (t.from < 0 ? fromAny : fromState).push_back(std::move(t));
        }
        layer.transitions = std::move(fromAny);
        layer.transitions.insert(layer.transitions.end(), fromState.begin(), fromState.end());
        c.layers.push_back(std::move(layer));
    }
    return c;
}

}  // namespace

// Reports three kinds of fault in the same way: text that ParseJson refuses, a BadController from
// Read, and the JSON library's own exceptions, such as a root "name" that is not a text. `error`
// may be null, and both handlers test it before writing.
std::optional<AnimatorController> AnimatorController::Parse(std::string_view jsonText, std::string* error) {
    auto j = ParseJson(jsonText, error);
    if (!j) return std::nullopt;
    try {
        return Read(*j);
    } catch (const BadController& e) {
        if (error) *error = e.what();
    } catch (const Json::exception& e) {
        if (error) *error = e.what();
    }
    return std::nullopt;
}

}  // namespace platform
