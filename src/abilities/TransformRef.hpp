#pragma once
// Transforms are parts of their objects, so a transform kept across frames is held through its
// object's handle.
#include "platform/core/Component.hpp"

namespace qm {

using TransformRef = platform::Ref<platform::GameObject>;

inline platform::Transform* TransformOf(const TransformRef& ref) {
    platform::GameObject* go = ref.get();
    return go ? go->transform() : nullptr;
}

inline TransformRef RefOf(platform::Transform* t) {
    return TransformRef(t ? t->gameObject() : nullptr);
}

}  // namespace qm
