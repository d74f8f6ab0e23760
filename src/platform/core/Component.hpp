#pragma once
// Components: behaviour attached to a scene object. The engine calls, in this order:
// Awake (once, when the object is first active), OnEnable (each time it becomes active and
// enabled), Start (once, before its first Update), FixedUpdate / Update / LateUpdate each
// step or frame while active and enabled, OnDisable, and OnDestroy (at the end of the frame
// of Destroy). Deactivating the object stops its engine routines; disabling only the
// component does not.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Methods.hpp"
#include "platform/core/Ref.hpp"
#include "platform/core/Routine.hpp"

namespace platform {

class GameObject;
class Transform;
class World;
class Collider;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    World& world() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    // Lower values are created first when a scene or template is built.
    virtual int ExecutionOrder() const { return 0; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}

    // Engine routines. Starting runs the body to its first yield at once; an inactive
    // object starts nothing (an empty handle, with a warning).
    Coroutine StartCoroutine(Routine routine);
    Coroutine StartCoroutine(std::string_view methodName, MethodArgs args = {});
    void StopCoroutine(std::string_view methodName);
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();

    // Delayed calls of a named method, in scaled time. A delay <= 0 runs at the next frame.
    void Invoke(std::string_view methodName, float delay);
    void InvokeRepeating(std::string_view methodName, float delay, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view methodName);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view methodName) const;

    // Calls a registered method by name; false (with a debug log) when none fits.
    bool CallMethod(std::string_view methodName, const MethodArgs& args = {});
    const MethodTable& methods() const { return methods_; }

    // What the pointer routing looks for above a graphic (a canvas, a raycaster, a group, a
    // mask), told without a cast.
    enum PointerRole : std::uint8_t {
        kNoPointerRole = 0,
        kCanvasRole = 1,
        kRaycasterRole = 2,
        kGroupRole = 4,
        kMaskRole = 8
    };
    std::uint8_t pointerRole() const { return pointerRole_; }

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;

protected:
    std::uint8_t pointerRole_ = kNoPointerRole;

    template <typename C, typename... P>
    void RegisterMethod(std::string name, void (C::*fn)(P...)) {
        methods_.Add(std::move(name), MethodTable::BindCall(static_cast<C*>(this), fn), static_cast<int>(sizeof...(P)));
    }
    template <typename C, typename... P>
    void RegisterRoutine(std::string name, Routine (C::*fn)(P...)) {
        methods_.AddRoutine(std::move(name), MethodTable::BindRoutine(static_cast<C*>(this), fn));
    }

private:
    friend class GameObject;
    friend class World;

    GameObject* gameObject_ = nullptr;
    MethodTable methods_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    int updateSlot_ = -1;
    // The frame passes (FixedUpdate, Update, LateUpdate) the type has a method for, and this
    // behaviour's slot in each pass's list (-1: none).
    std::uint8_t passes_ = 0x7;
    int passSlot_[3] = {-1, -1, -1};
};

}  // namespace platform

#include "platform/core/GameObject.hpp"

namespace platform {

// Inline: the frame loop asks it of every behaviour in every phase.
inline bool Component::isActiveAndEnabled() const { return enabled_ && alive() && gameObject_->activeInHierarchy(); }

template <typename T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

}  // namespace platform
