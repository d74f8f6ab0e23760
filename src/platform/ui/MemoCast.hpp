#pragma once
// A cast from a component to a type it may implement, without the cost of a dynamic_cast on
// every call.
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "platform/core/Component.hpp"

namespace platform {

namespace detail {
// dynamic_cast<T*>(c), memoised by the component's own type: where T lies in an object (or
// whether it is one) depends on that type alone, so each type pays the cast once. Events find
// their handlers and raycasts their graphics by such casts, a drag every frame.
template <typename T>
T* MemoCast(Component* c) {
    if (!c) return nullptr;
    // The offset may be negative (T laid out before the component part); kNot: not a T.
    static constexpr std::ptrdiff_t kNot = PTRDIFF_MIN;
    // A small table by the type's address in front of the map of every type met.
    struct Slot {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
    };
    thread_local Slot slots[64];
    thread_local std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
    const std::type_info* type = &typeid(*c);
    Slot& slot = slots[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 63];
    if (slot.type != type) {
        auto it = offsets.find(type);
        if (it == offsets.end()) {
            T* t = dynamic_cast<T*>(c);
            it = offsets.emplace(type, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNot).first;
        }
        slot = {type, it->second};
    }
    return slot.offset == kNot ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + slot.offset);
}
}  // namespace detail

}  // namespace platform
