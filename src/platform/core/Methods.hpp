#pragma once
// Named methods of a component: what delayed calls, animation events and routines started by
// name reach. A component registers them once (usually in its constructor); a call by an
// unknown name is a no-op with a warning.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "platform/core/Routine.hpp"

namespace platform {

using MethodArg = std::variant<std::monostate, int, float, std::string>;

struct MethodArgs {
    MethodArg a;
    MethodArg b;
    int count() const {
        return std::holds_alternative<std::monostate>(a) ? 0 : std::holds_alternative<std::monostate>(b) ? 1 : 2;
    }
};

namespace detail {
// Converts an event argument to a parameter type: numbers convert to each other, text only
// to text. Nothing when the argument cannot serve.
template <typename T>
std::optional<T> ArgAs(const MethodArg& arg) {
    if constexpr (std::is_same_v<T, std::string>) {
        if (auto* s = std::get_if<std::string>(&arg)) return *s;
        return std::nullopt;
    } else {
        if (auto* i = std::get_if<int>(&arg)) return static_cast<T>(*i);
        if (auto* f = std::get_if<float>(&arg)) return static_cast<T>(*f);
        if (std::holds_alternative<std::monostate>(arg)) return T{};
        return std::nullopt;
    }
}
template <typename T>
using Param = std::remove_cvref_t<T>;

template <typename... P, typename F>
bool ApplyArgs(const MethodArgs& args, F&& f) {
    static_assert(sizeof...(P) <= 2, "named methods take at most two arguments");
    if constexpr (sizeof...(P) == 0) {
        f();
        return true;
    } else if constexpr (sizeof...(P) == 1) {
        using A = Param<std::tuple_element_t<0, std::tuple<P...>>>;
        auto a = ArgAs<A>(args.a);
        if (!a) return false;
        f(std::move(*a));
        return true;
    } else {
        using A = Param<std::tuple_element_t<0, std::tuple<P...>>>;
        using B = Param<std::tuple_element_t<1, std::tuple<P...>>>;
        auto a = ArgAs<A>(args.a);
        auto b = ArgAs<B>(args.b);
        if (!a || !b) return false;
        f(std::move(*a), std::move(*b));
        return true;
    }
}
}  // namespace detail

class MethodTable {
public:
    using Call = std::function<bool(const MethodArgs&)>;          // false: arguments did not fit
    using Start = std::function<std::optional<Routine>(const MethodArgs&)>;

    // `arity`: the method's parameter count, so overloads of one name are told apart.
    void Add(std::string name, Call call, int arity = -1) {
        calls_.push_back({std::move(name), std::move(call), {}, arity});
    }
    void AddRoutine(std::string name, Start start) { calls_.push_back({std::move(name), {}, std::move(start)}); }

    // The overload taking `argCount` arguments when there is one, else the first of the name.
    const Call* FindCall(std::string_view name, int argCount = -1) const {
        const Call* first = nullptr;
        for (const auto& e : calls_) {
            if (e.name != name || !e.call) continue;
            if (argCount < 0 || e.arity == argCount) return &e.call;
            if (!first) first = &e.call;
        }
        return first;
    }
    const Start* FindRoutine(std::string_view name) const {
        for (const auto& e : calls_)
            if (e.name == name && e.start) return &e.start;
        return nullptr;
    }
    bool Has(std::string_view name) const { return FindCall(name) || FindRoutine(name); }

    // Binds `self->fn` for 0, 1 or 2 parameters of int, float or text.
    template <typename C, typename... P>
    static Call BindCall(C* self, void (C::*fn)(P...)) {
        return [self, fn](const MethodArgs& args) {
            return detail::ApplyArgs<P...>(args, [&](auto&&... a) { (self->*fn)(std::forward<decltype(a)>(a)...); });
        };
    }
    template <typename C, typename... P>
    static Start BindRoutine(C* self, Routine (C::*fn)(P...)) {
        return [self, fn](const MethodArgs& args) -> std::optional<Routine> {
            std::optional<Routine> r;
            detail::ApplyArgs<P...>(args, [&](auto&&... a) { r.emplace((self->*fn)(std::forward<decltype(a)>(a)...)); });
            return r;
        };
    }

private:
    struct Entry {
        std::string name;
        Call call;
        Start start;
        int arity = -1;
    };
    std::vector<Entry> calls_;
};

}  // namespace platform
