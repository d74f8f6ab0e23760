#pragma once
// Listener lists of UI controls (a button's click, a field's value change). Listeners run in
// the order they were added; one that throws is logged and the others still run. A listener
// added with an owner stops when the owner is destroyed, so a screen that goes away leaves
// no dangling call behind.
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Ref.hpp"

namespace platform {

template <typename... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener fn) { return Add(nullptr, std::move(fn)); }
    int AddListener(const Object* owner, Listener fn) { return Add(owner, std::move(fn)); }
    // Calls a named method of `target`: with `args` when given, else with the event's own
    // value (a button bound to "BtnLang" with 1, a dropdown bound to "DropdownSelect").
    int AddCall(Component* target, std::string method, MethodArgs args = {}) {
        Ref<Component> ref(target);
        return Add(target, [ref, method = std::move(method), args](Args... values) {
            if (Component* c = ref.get()) c->CallMethod(method, args.count() ? args : ToArgs(values...));
        });
    }
    void RemoveListener(int id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->id == id) {
                entries_.erase(it);
                return;
            }
    }
    void RemoveAllListeners() { entries_.clear(); }
    int listenerCount() const { return static_cast<int>(entries_.size()); }

    void Invoke(Args... args) const {
        // Listeners may add or remove listeners: the call goes over a copy, made in lists kept
        // per nesting level (a listener may invoke the event again), whose entries share the
        // listeners, so an invoke allocates nothing once its lists have grown.
        if (invoking_.size() <= depth_) invoking_.emplace_back();
        std::vector<Entry>& entries = invoking_[depth_++];
        entries.assign(entries_.begin(), entries_.end());
        struct Leave {
            std::vector<Entry>& entries;
            size_t& depth;
            ~Leave() {
                entries.clear();
                --depth;
            }
        } leave{entries, depth_};
        for (size_t i = 0; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            if (e.hasOwner && !e.owner->alive) continue;
            try {
                (*e.fn)(args...);
            } catch (const std::exception& ex) {
                LogMessage(LogLevel::Error, std::string("UI listener threw: ") + ex.what());
            } catch (...) {
                LogMessage(LogLevel::Error, "UI listener threw an unknown exception");
            }
        }
    }

private:
    struct Entry {
        int id;
        bool hasOwner;
        std::shared_ptr<detail::Lifeline> owner;
        std::shared_ptr<const Listener> fn;
    };
    int Add(const Object* owner, Listener fn) {
        entries_.push_back({++nextId_, owner != nullptr, owner ? owner->lifeline() : nullptr,
                            std::make_shared<const Listener>(std::move(fn))});
        return nextId_;
    }
    mutable std::deque<std::vector<Entry>> invoking_;  // by nesting level; a deque keeps them in place
    mutable size_t depth_ = 0;
    template <typename T>
    static MethodArg ToArg(const T& v) {
        using D = std::decay_t<T>;
        if constexpr (std::is_same_v<D, bool>) return MethodArg(v ? 1 : 0);
        else if constexpr (std::is_integral_v<D>) return MethodArg(static_cast<int>(v));
        else if constexpr (std::is_floating_point_v<D>) return MethodArg(static_cast<float>(v));
        else if constexpr (std::is_convertible_v<D, std::string>) return MethodArg(std::string(v));
        else return MethodArg{};
    }
    template <typename... V>
    static MethodArgs ToArgs(const V&... v) {
        MethodArgs out;
        if constexpr (sizeof...(V) >= 1) {
            MethodArg all[] = {ToArg(v)...};
            out.a = all[0];
            if constexpr (sizeof...(V) >= 2) out.b = all[1];
        }
        return out;
    }

    std::vector<Entry> entries_;
    int nextId_ = 0;
};

}  // namespace platform
