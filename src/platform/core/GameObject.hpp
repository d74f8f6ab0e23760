#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a transform in a hierarchy and the
// components. Objects are owned by their World; destroy them through the World.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Ref.hpp"
#include "platform/core/Transform.hpp"

namespace platform {

class Component;
class Scene;
class World;

namespace detail {
// Whether T has its own method for a pass. A method T declares where this cannot see it
// counts as one.
#define QM_PASS_OVERRIDDEN(Method)                                                                    \
    template <typename T>                                                                            \
    constexpr bool Overrides##Method() {                                                             \
        if constexpr (requires { &T::Method; })                                                      \
            return !std::is_same_v<decltype(&T::Method), void (Component::*)()>;                     \
        else                                                                                         \
            return true;                                                                             \
    }
QM_PASS_OVERRIDDEN(FixedUpdate)
QM_PASS_OVERRIDDEN(Update)
QM_PASS_OVERRIDDEN(LateUpdate)
#undef QM_PASS_OVERRIDDEN
template <typename T>
constexpr std::uint8_t PassesOf() {
    return static_cast<std::uint8_t>((OverridesFixedUpdate<T>() ? 1 : 0) | (OverridesUpdate<T>() ? 2 : 0) |
                                     (OverridesLateUpdate<T>() ? 4 : 0));
}
}  // namespace detail

class GameObject : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& world() const { return *world_; }
    Scene* scene() const { return scene_; }
    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) {
        layer_ = layer;
        transform_.NotifyWatchers();
    }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    // Queued for destruction at the end of this frame.
    bool destroyQueued() const { return destroyQueued_; }

    // For pools. AdoptIntoPool makes this hierarchy a pool's element: Refs to it made from
    // now on belong to its current life. BeginNewLife starts the next life of the hierarchy
    // (new instance ids; Refs of earlier lives read empty), leaving alone any other pool's
    // element parented below it. See Ref.hpp.
    void AdoptIntoPool();
    void BeginNewLife();
    bool poolElement() const { return poolElement_; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c), detail::PassesOf<T>());
        return raw;
    }

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsGone(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsGone(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object first, in hierarchy order. Without includeInactive the
    // objects below that are inactive are left out with their children; this object itself
    // is always searched, even when it is inactive.
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(this, true, includeInactive, out, false);
        return out;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(this, true, includeInactive, out, true);
        return out.empty() ? nullptr : out.front();
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Transform;
    friend class Component;

    void Attach(std::unique_ptr<Component> c, std::uint8_t passes = 0x7);
    static bool IsGone(const Component* c);
    void OnParentChanged();
    // Recomputes active-in-hierarchy below this object and collects the objects that changed.
    void RefreshActive(bool parentActive, std::vector<GameObject*>& changed);
    void ApplyActiveChanges(const std::vector<GameObject*>& changed, std::vector<Ref<GameObject>>& refs);
    struct ActiveChangeScope;
    void SetSceneRecursive(Scene* scene);
    template <typename F>
    void ForEachOfElement(F&& f);  // this hierarchy, without other pools' elements below
    template <typename T>
    static void CollectInChildren(const GameObject* go, bool isStart, bool includeInactive, std::vector<T*>& out,
                                  bool first) {
        if (!isStart && !includeInactive && !go->activeSelf_) return;
        for (const auto& c : go->components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsGone(c.get())) {
                out.push_back(t);
                if (first) return;
            }
        }
        for (Transform* child : go->transform_.children()) {
            CollectInChildren<T>(child->gameObject(), false, includeInactive, out, first);
            if (first && !out.empty()) return;
        }
    }

    World* world_;
    Scene* scene_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyQueued_ = false;
    bool poolElement_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace platform
